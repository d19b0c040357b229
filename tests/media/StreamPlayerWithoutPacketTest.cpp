// Streams that send bytes from which no packet ever comes: one picture, then bytes without a
// start code for as long as the player reads, raw over HTTP or as an endless HLS segment. FFmpeg's
// parser would gather them all; the player ends with its error once it has read its bound.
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

// Bytes that hold no start code (00 00 01): 0xff throughout.
QByteArray noStartCode() { return QByteArray(64 * 1024, '\xff'); }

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

struct WithoutPacketRow
{
    const char* name;
    bool hls;
};

class StreamPlayerWithoutPacketTest : public PlayerTestFixture, public ::testing::WithParamInterface<WithoutPacketRow>
{
};

TEST_P(StreamPlayerWithoutPacketTest, EndsWithItsErrorOnceItHasReadItsBound)
{
    QTemporaryDir folder;
    ScriptedReply endless{ .body = {}, .contentType = "video/MP2T" };
    QString address;
    if (GetParam().hls) {
        const QByteArray picture = firstPicture(folder.path(), QStringLiteral("mpegts"));
        ASSERT_FALSE(picture.isEmpty());
        endless.body = pesContinuing(picture);
        endless.trickle = { 64 * 1024, 1, true, false, picture };
        server.setReply(QStringLiteral("hostile/endless.ts"), endless);
        server.setReply(QStringLiteral("hostile/index.m3u8"),
            { .body = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:10.0,\nendless.ts\n#EXT-X-ENDLIST\n",
                .contentType = "application/vnd.apple.mpegurl" });
        address = server.baseUrl() + QStringLiteral("hostile/index.m3u8");
    } else {
        const QByteArray picture = firstPicture(folder.path(), QStringLiteral("h264"));
        ASSERT_FALSE(picture.isEmpty());
        endless.body = noStartCode();
        endless.contentType = "video/h264";
        endless.trickle = { 64 * 1024, 1, true, false, picture };
        server.setReply(QStringLiteral("hostile/endless.h264"), endless);
        address = server.baseUrl() + QStringLiteral("hostile/endless.h264");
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
    ::testing::Values(WithoutPacketRow{ "raw over HTTP", false }, WithoutPacketRow{ "an endless HLS segment", true }), RowNamed());

} // namespace
