// Streams whose bytes without a packet are counted from the last packet or seek, never from the
// start: a stream longer than the bound plays to its end, and a seek made after a stretch of bytes
// without a packet starts a count of its own.
#include "LogCapture.h"
#include "PlayerTestFixture.h"

#include <QProcess>

namespace {

constexpr int kTransportPacket = 188;

// What ffmpeg writes as a transport stream for `arguments` (its input and coding), read from its
// output.
QByteArray ffmpegTransportStream(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{ QStringLiteral("-v"), QStringLiteral("error") } + arguments
                                              + QStringList{ QStringLiteral("-f"), QStringLiteral("mpegts"), QStringLiteral("-") });
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        ADD_FAILURE() << "ffmpeg: " << ffmpeg.readAllStandardError().toStdString();
    return ffmpeg.readAllStandardOutput();
}

// Transport stream packets of the null PID, which a demuxer reads and drops: bytes from which no
// packet comes.
QByteArray nullPackets(qint64 bytes)
{
    QByteArray packet(kTransportPacket, '\xff');
    packet[0] = char(0x47);
    packet[1] = char(0x1f);
    packet[2] = char(0xff);
    packet[3] = char(0x10);
    return packet.repeated(bytes / kTransportPacket);
}

// `stream` with `junk` put in after its tables (the first packets of the program association and
// program map, before the first frame), so that the stream is found at once and its first packet
// only after the junk.
QByteArray withJunkBeforeTheFrames(const QByteArray& stream, const QByteArray& junk)
{
    qsizetype at = 0;
    for (; at + kTransportPacket <= stream.size(); at += kTransportPacket) {
        const int pid = ((quint8(stream[at + 1]) & 0x1f) << 8) | quint8(stream[at + 2]);
        if (pid != 0x0000 && pid != 0x0011 && pid != 0x1000)
            break;
    }
    return stream.left(at) + junk + stream.mid(at);
}

class StreamPlayerLongStreamTest : public PlayerTestFixture
{
};

TEST_F(StreamPlayerLongStreamTest, AStreamOfMoreThanTheBoundPlaysToItsEnd)
{
    // Three seconds of noise coded frame by frame at the finest quantiser: about 21 MB, every
    // frame a packet.
    const QByteArray stream = ffmpegTransportStream({ QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("nullsrc=s=640x360:r=25:d=3,geq=lum='random(1)*255':cb=128:cr=128"), QStringLiteral("-c:v"), QStringLiteral("mpeg2video"),
        QStringLiteral("-q:v"), QStringLiteral("1"), QStringLiteral("-g"), QStringLiteral("1") });
    ASSERT_GT(stream.size(), 17 * 1024 * 1024);
    server.setReply(QStringLiteral("long/noise.ts"), { .body = stream, .contentType = "video/MP2T" });

    LogCapture log;
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("long/noise.ts"));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return finished(); }, 30000)) << events.join(' ').toStdString();
    EXPECT_EQ(stateEvents().mid(stateEvents().size() - 2).join(' ').toStdString(), "state:stopped finish:0")
        << log.lines().filter(QStringLiteral("playback failed")).join('\n').toStdString();
}

TEST_F(StreamPlayerLongStreamTest, ASeekCountsTheBytesWithoutAPacketAfresh)
{
    // One second of sound behind 3 MB without a packet, then a segment of 14 MB without one: the
    // seek back to the start after the end has been read reads 3 MB before its first packet, 17 MB
    // after the last one before it. Sound alone: each of its frames comes out as soon as it is
    // read, where a picture waits for the next one to start (the last one for the end).
    const QByteArray sound = ffmpegTransportStream({ QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("sine=frequency=1000:sample_rate=44100:duration=1"), QStringLiteral("-c:a"), QStringLiteral("mp2"), QStringLiteral("-b:a"),
        QStringLiteral("64k") });
    ASSERT_FALSE(sound.isEmpty());
    server.setReply(QStringLiteral("seek/first.ts"), { .body = withJunkBeforeTheFrames(sound, nullPackets(3 * 1024 * 1024)), .contentType = "video/MP2T" });
    server.setReply(QStringLiteral("seek/junk.ts"), { .body = nullPackets(14 * 1024 * 1024), .contentType = "video/MP2T" });
    server.setReply(QStringLiteral("seek/index.m3u8"),
        { .body = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXTINF:1.0,\nfirst.ts\n#EXTINF:1.0,\njunk.ts\n#EXT-X-ENDLIST\n",
            .contentType = "application/vnd.apple.mpegurl" });

    LogCapture log;
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("seek/index.m3u8"));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("state:playing"))) << events.join(' ').toStdString();
    played->pause();
    // The demuxer has read the junk segment to its end and let it go (one connection a segment).
    ASSERT_TRUE(waitUntil([&] {
        const QList<RecordedRequest> junk = server.requestsFor(QStringLiteral("seek/junk.ts"));
        return !junk.isEmpty() && server.isConnectionClosed(junk.last().connection);
    }, 10000));
    played->setCurrentTime(0);
    ASSERT_TRUE(waitUntil([&] { return played->playbackState() == StreamPlayer::PlaybackState::Paused || finished(); }, 10000));
    played->play();
    ASSERT_TRUE(waitUntil([&] { return finished(); }, 10000)) << events.join(' ').toStdString();
    EXPECT_EQ(stateEvents().mid(stateEvents().size() - 2).join(' ').toStdString(), "state:stopped finish:0")
        << log.lines().filter(QStringLiteral("playback failed")).join('\n').toStdString();
}

} // namespace
