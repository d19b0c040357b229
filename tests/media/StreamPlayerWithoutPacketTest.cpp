// Streams that send bytes from which no packet ever comes: one picture, then bytes without a
// start code for as long as the player reads, as a transport stream over HTTP, as an endless HLS
// segment or as many finite ones. FFmpeg's parser would gather them all; the player ends with its
// error once it has read its bound, whatever the addresses the bytes came through.
#include "LogCapture.h"
#include "PeakMemory.h"
#include "PlayerTestFixture.h"
#include "RowName.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The most the process may grow by while such a stream is read: the demuxer's 16 MB without a
// packet, FFmpeg's copy of what its parser gathered, and the decoder's look at it; never the
// gigabytes the parser would gather without the bound.
constexpr qint64 kMemoryBound = 160 * 1024 * 1024;
// A sanitized build keeps what is freed in a quarantine of 256 MB before using it again: each of
// the parser's many enlargements on the way to the bound lands there.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kFreedButHeld = 256 * 1024 * 1024;
#else
constexpr qint64 kFreedButHeld = 0;
#endif

// The fixtures' first picture on its own, as ffmpeg writes it in `format` ("h264": the bare
// H.264 bytes; "mpegts": in a transport stream, its PES without a length).
QByteArray firstPicture(const QString& folder, const QString& format)
{
    const QString file = QDir(folder).filePath(QStringLiteral("picture.") + format);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"),
            QDir(MediaFixtureFiles::folder()).filePath(QStringLiteral("vod/seg0.ts")), QStringLiteral("-map"), QStringLiteral("0:v:0"),
            QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"), format, file });
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg: " << ffmpeg.readAllStandardError().toStdString();
        return {};
    }
    QFile made(file);
    return made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
}

// Sixteen transport stream packets that go on with the picture's PES (no new unit starts), their
// payload 0xff throughout, counted on from the picture's last packet: sent over and over, the
// count runs on without a break.
QByteArray pesContinuing(const QByteArray& transportStream)
{
    constexpr int kPacket = 188;
    int pid = -1;
    int lastCount = 0;
    for (qsizetype at = 0; at + kPacket <= transportStream.size(); at += kPacket) {
        const auto byte = [&](int i) { return quint8(transportStream[at + i]); };
        const int packetPid = ((byte(1) & 0x1f) << 8) | byte(2);
        const bool unitStart = byte(1) & 0x40;
        const int headerEnd = (byte(3) & 0x20) ? 5 + byte(4) : 4;
        if (pid < 0 && unitStart && transportStream.mid(at + headerEnd, 4) == QByteArray::fromHex("000001e0"))
            pid = packetPid;
        if (packetPid == pid)
            lastCount = byte(3) & 0x0f;
    }
    if (pid < 0) {
        ADD_FAILURE() << "no picture in the transport stream";
        return {};
    }
    QByteArray packets;
    for (int i = 1; i <= 16; ++i) {
        QByteArray packet(kPacket, '\xff');
        packet[0] = char(0x47);
        packet[1] = char((pid >> 8) & 0x1f);
        packet[2] = char(pid & 0xff);
        packet[3] = char(0x10 | ((lastCount + i) & 0x0f));
        packets += packet;
    }
    return packets;
}

enum class Shape { TransportStream, EndlessSegment, FiniteSegments };

struct WithoutPacketRow
{
    const char* name;
    Shape shape;
};

// Enough finite segments of the picture's PES going on (about 1 MB each) to pass the bound
// together, none alone.
constexpr int kFiniteSegments = 20;
constexpr int kRepeatsPerSegment = 350;

QByteArray playlistOf(const QStringList& segments)
{
    QByteArray text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n";
    for (const QString& segment : segments)
        text += "#EXTINF:10.0,\n" + segment.toUtf8() + "\n";
    return text + "#EXT-X-ENDLIST\n";
}

class StreamPlayerWithoutPacketTest : public PlayerTestFixture, public ::testing::WithParamInterface<WithoutPacketRow>
{
};

TEST_P(StreamPlayerWithoutPacketTest, EndsWithItsErrorOnceItHasReadItsBound)
{
    QTemporaryDir folder;
    const QByteArray picture = firstPicture(folder.path(), QStringLiteral("mpegts"));
    ASSERT_FALSE(picture.isEmpty());
    const QByteArray continuing = pesContinuing(picture);
    ScriptedReply endless{ .body = continuing, .contentType = "video/MP2T" };
    endless.trickle = { 64 * 1024, 1, true, false, picture };
    const ScriptedReply playlist{ .body = {}, .contentType = "application/vnd.apple.mpegurl" };
    QString address = server.baseUrl() + QStringLiteral("hostile/index.m3u8");
    switch (GetParam().shape) {
    case Shape::TransportStream:
        server.setReply(QStringLiteral("hostile/endless.ts"), endless);
        address = server.baseUrl() + QStringLiteral("hostile/endless.ts");
        break;
    case Shape::EndlessSegment:
        server.setReply(QStringLiteral("hostile/endless.ts"), endless);
        server.setReply(QStringLiteral("hostile/index.m3u8"), { .body = playlistOf({ QStringLiteral("endless.ts") }), .contentType = playlist.contentType });
        break;
    case Shape::FiniteSegments: {
        QStringList names;
        for (int i = 0; i < kFiniteSegments; ++i) {
            names << QStringLiteral("part%1.ts").arg(i);
            const QByteArray body = (i == 0 ? picture : QByteArray()) + continuing.repeated(kRepeatsPerSegment);
            server.setReply(QStringLiteral("hostile/") + names.last(), { .body = body, .contentType = "video/MP2T" });
        }
        server.setReply(QStringLiteral("hostile/index.m3u8"), { .body = playlistOf(names), .contentType = playlist.contentType });
        break;
    }
    }

    LogCapture log;
    PeakMemory::Sampled memory;
    QTimer sampling;
    QObject::connect(&sampling, &QTimer::timeout, [&] { memory.sample(); });
    sampling.start(5);
    FFmpegStreamPlayer* played = makePlayer(address);
    played->prepare();
    played->play();
    // Ended by the bytes read, not by a time: at the server's pace the bound is passed within a
    // second, and the parser's gigabytes without it take many.
    EXPECT_TRUE(waitForEvent(QStringLiteral("finish:1"), 60000)) << events.join(' ').toStdString();
    memory.sample();

    EXPECT_EQ(stateEvents().mid(stateEvents().size() - 2).join(' ').toStdString(), "state:stopped finish:1");
    EXPECT_LT(memory.growth(), kMemoryBound + kFreedButHeld) << memory.growth() / (1024 * 1024) << " MB";
    const QString failure = log.lines().filter(QStringLiteral("playback failed")).join('\n');
    EXPECT_TRUE(failure.contains(QStringLiteral("without a packet"))) << failure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamPlayerWithoutPacketTest,
    ::testing::Values(WithoutPacketRow{ "a transport stream over HTTP", Shape::TransportStream },
        WithoutPacketRow{ "an endless HLS segment", Shape::EndlessSegment }, WithoutPacketRow{ "many finite HLS segments", Shape::FiniteSegments }),
    RowNamed());

} // namespace
