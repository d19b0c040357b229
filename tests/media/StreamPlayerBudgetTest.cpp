// Streams that declare more than they hold, as a hostile server writes them: a master playlist of
// tens of thousands of variants (FFmpeg's HLS demuxer keeps a playlist record of 10 KB for each
// 21-byte line) and MP4 files a few hundred bytes long whose sample tables declare tens of millions
// of samples (the MP4 demuxer builds its index from the counts, 24 bytes a sample). And servers
// that send nothing, or drip. Each ends with the player's error, the memory held inside the
// demuxer's budget, by a deadline of its own.
#include "LogCapture.h"
#include "PeakMemory.h"
#include "PlayerTestFixture.h"
#include "RowName.h"

#include <QTimer>
#include <QtEndian>

#include <atomic>
#include <chrono>

namespace {

// What the process may grow by while such a stream is refused: the demuxer's 64 MB budget, and
// what the player holds besides; never the gigabytes the declarations ask for.
constexpr qint64 kMemoryBound = 96 * 1024 * 1024;

QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray be16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray box(const char* type, const QByteArray& payload) { return be32(quint32(8 + payload.size())) + QByteArray(type, 4) + payload; }
QByteArray fullBox(const char* type, quint32 versionAndFlags, const QByteArray& payload) { return box(type, be32(versionAndFlags) + payload); }
QByteArray zeros(int count) { return QByteArray(count, '\0'); }

QByteArray unityMatrix()
{
    return be32(0x10000) + be32(0) + be32(0) + be32(0) + be32(0x10000) + be32(0) + be32(0) + be32(0) + be32(0x40000000);
}

// A 16 x 16 MPEG-4 video track of `samples` one-byte samples, all in one chunk, at 25 a second.
QByteArray trackDeclaring(quint32 id, quint32 samples)
{
    const QByteArray tkhd = fullBox("tkhd", 3,
        be32(0) + be32(0) + be32(id) + be32(0) + be32(samples) + zeros(8) + be16(0) + be16(0) + be16(0) + be16(0) + unityMatrix() + be32(16 << 16)
            + be32(16 << 16));
    const QByteArray mdhd = fullBox("mdhd", 0, be32(0) + be32(0) + be32(25) + be32(samples) + be16(0x55c4) + be16(0));
    const QByteArray hdlr = fullBox("hdlr", 0, be32(0) + "vide" + zeros(12) + zeros(1));
    const QByteArray vmhd = fullBox("vmhd", 1, zeros(8));
    const QByteArray dinf = box("dinf", fullBox("dref", 0, be32(1) + fullBox("url ", 1, {})));
    const QByteArray mp4v = box("mp4v",
        zeros(6) + be16(1) + zeros(16) + be16(16) + be16(16) + be32(0x480000) + be32(0x480000) + be32(0) + be16(1) + zeros(32) + be16(24) + be16(0xffff));
    const QByteArray stbl = box("stbl",
        fullBox("stsd", 0, be32(1) + mp4v) + fullBox("stts", 0, be32(1) + be32(samples) + be32(1))
            + fullBox("stsc", 0, be32(1) + be32(1) + be32(samples) + be32(1)) + fullBox("stsz", 0, be32(1) + be32(samples))
            + fullBox("stco", 0, be32(1) + be32(0)));
    return box("trak", tkhd + box("mdia", mdhd + hdlr + box("minf", vmhd + dinf + stbl)));
}

// An MP4 file with one track per count, its index in front of 16 bytes of media data.
QByteArray mp4Declaring(const QList<quint32>& samples)
{
    QByteArray tracks;
    quint32 longest = 0;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        tracks += trackDeclaring(quint32(i + 1), samples[i]);
        longest = std::max(longest, samples[i]);
    }
    const QByteArray mvhd = fullBox("mvhd", 0,
        be32(0) + be32(0) + be32(25) + be32(longest) + be32(0x10000) + be16(0x100) + zeros(10) + unityMatrix() + zeros(24)
            + be32(quint32(samples.size() + 1)));
    return box("ftyp", QByteArray("isom") + be32(512) + "isommp41") + box("moov", mvhd + tracks) + box("mdat", zeros(16));
}

// A master playlist of `variants` lines of 21 bytes, each naming a variant "a".
QByteArray masterOf(int variants) { return "#EXTM3U\n" + QByteArray("#EXT-X-STREAM-INF:\na\n").repeated(variants); }

struct DeclarationRow
{
    const char* name;
    const char* path;
    std::function<QByteArray()> body;
    QByteArray contentType;
};

class StreamPlayerDeclarationTest : public PlayerTestFixture, public ::testing::WithParamInterface<DeclarationRow>
{
};

TEST_P(StreamPlayerDeclarationTest, EndsWithItsErrorWithinTheDemuxersBudget)
{
    const DeclarationRow& row = GetParam();
    const QString path = QStringLiteral("declares/") + QLatin1String(row.path);
    server.setReply(path, { .body = row.body(), .contentType = row.contentType });

    LogCapture log;
    const bool peakKept = PeakMemory::reset();
    const qint64 resident = PeakMemory::statusBytes("VmRSS");
    PeakMemory::Sampled sampled;
    QTimer sampling;
    QObject::connect(&sampling, &QTimer::timeout, [&] { sampled.sample(); });
    sampling.start(5);
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + path);
    played->prepare();
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("finish:1"), 60000)) << events.join(' ').toStdString();
    sampled.sample();

    EXPECT_FALSE(events.contains(QStringLiteral("state:playing")));
    EXPECT_EQ(stateEvents().mid(stateEvents().size() - 2).join(' ').toStdString(), "state:stopped finish:1");
    const qint64 growth = peakKept ? PeakMemory::riseAbove(resident) : sampled.growth();
    EXPECT_LT(growth, kMemoryBound) << growth / (1024 * 1024) << " MB";
    const QString failure = log.lines().filter(QStringLiteral("playback failed")).join('\n');
    EXPECT_TRUE(failure.contains(QStringLiteral("declares"))) << failure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamPlayerDeclarationTest,
    ::testing::Values(DeclarationRow{ "master playlist of 50,000 variants (1 MB)", "master.m3u8", [] { return masterOf(50000); },
                          "application/vnd.apple.mpegurl" },
        DeclarationRow{ "master playlist of 780,000 variants (16 MB)", "master.m3u8", [] { return masterOf(780000); }, "application/vnd.apple.mpegurl" },
        DeclarationRow{ "mp4 of 89 M samples in one chunk", "clip.mp4", [] { return mp4Declaring({ 89'000'000 }); }, "video/mp4" },
        DeclarationRow{ "mp4 of two tracks of 40 M samples", "clip.mp4", [] { return mp4Declaring({ 40'000'000, 40'000'000 }); }, "video/mp4" },
        // Past the budget by a little: an index of 48 MB and its tables.
        DeclarationRow{ "mp4 of 1.1 M samples", "clip.mp4", [] { return mp4Declaring({ 1'100'000 }); }, "video/mp4" }),
    RowNamed());

// The demuxer's clock, moved on by the test; read on the demuxer's thread, after the player may
// be gone.
struct MovedClock
{
    std::atomic<qint64> movedMs{ 0 };
};

struct SilentRow
{
    const char* name;
    ScriptedReply::Trickle trickle;
};

class StreamPlayerDeadlineTest : public PlayerTestFixture, public ::testing::WithParamInterface<SilentRow>
{
};

TEST_P(StreamPlayerDeadlineTest, EndsWithItsErrorThirtySecondsAfterTheLastPacket)
{
    // Never sent (a gate nobody opens), or one byte at a time without end.
    ReplyGate closed;
    ScriptedReply reply{ .body = "#", .contentType = "application/vnd.apple.mpegurl", .trickle = GetParam().trickle };
    if (reply.trickle.bytes == 0)
        reply.gate = &closed;
    server.setReply(QStringLiteral("silent/index.m3u8"), reply);
    auto clock = std::make_shared<MovedClock>();
    StreamPlayerOptions options = roomOptions();
    options.setDemuxerClock([clock] { return std::chrono::steady_clock::now() + std::chrono::milliseconds(clock->movedMs.load()); });

    LogCapture log;
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("silent/index.m3u8"), options);
    played->prepare();
    played->play();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("silent/index.m3u8"), 1));
    clock->movedMs = 29'000;
    EXPECT_FALSE(waitUntil([&] { return finished(); }, 300)) << events.join(' ').toStdString();

    clock->movedMs = 31'000;
    ASSERT_TRUE(waitForEvent(QStringLiteral("finish:1"))) << events.join(' ').toStdString();
    EXPECT_EQ(stateEvents().mid(stateEvents().size() - 2).join(' ').toStdString(), "state:stopped finish:1");
    const QString failure = log.lines().filter(QStringLiteral("playback failed")).join('\n');
    EXPECT_TRUE(failure.contains(QStringLiteral("no packet for 30 s"))) << failure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servers, StreamPlayerDeadlineTest,
    ::testing::Values(SilentRow{ "accepting and never sending", {} }, SilentRow{ "dripping a byte every 20 ms", { 1, 20, true, false } }),
    RowNamed());

} // namespace
