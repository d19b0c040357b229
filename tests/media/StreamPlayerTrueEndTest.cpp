// A stream ends as played through only when its last packet was played: a live playlist whose
// reloads bring nothing but bytes, or a stream whose demuxer gives up, ends with the player's
// error (reason 1), never as an end (reason 0).
#include "LogCapture.h"
#include "MachineLoad.h"
#include "PlayerTestFixture.h"
#include "RowName.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

const QByteArray kPlaylist("application/vnd.apple.mpegurl");

class StreamPlayerTrueEndTest : public PlayerTestFixture
{
};

// Two of the fixtures' one-second segments, and 95,000 "EXT-X-MAP" lines no segment uses (2.5
// MB): every reload brings them again and no segment, and FFmpeg keeps each line it parses.
TEST_F(StreamPlayerTrueEndTest, ALivePlaylistWhoseReloadsBringOnlyUnusedLinesEndsWithTheError)
{
    QByteArray playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n";
    for (int segment = 0; segment < 2; ++segment)
        playlist += "#EXTINF:1.0,\n../streams/vod/seg" + QByteArray::number(segment) + ".ts\n";
    playlist += QByteArray("#EXT-X-MAP:URI=\"init.mp4\"\n").repeated(95'000);
    server.setReply(QStringLiteral("maps/live.m3u8"), { .body = playlist, .contentType = kPlaylist });

    LogCapture log;
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("maps/live.m3u8"));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return finished(); }, MachineLoad::scaled(90000))) << events.join(' ').toStdString();

    EXPECT_TRUE(events.contains(QStringLiteral("finish:1"))) << events.join(' ').toStdString();
    EXPECT_FALSE(paints->numbers.empty()) << "its two segments play first";
    // Ended by the bytes of the reloads that brought no packet.
    const QString failure = log.lines().filter(QStringLiteral("playback failed")).join('\n');
    EXPECT_TRUE(failure.contains(QStringLiteral("without a packet"))) << failure.toStdString();
}

// A live playlist of two of the fixtures' segments that cannot be read again: FFmpeg's HLS demuxer
// ends a playlist whose reload fails as if the stream had ended. Refused outright, or no playlist
// at all: neither is the stream's end.
struct ReloadRow
{
    const char* name;
    ScriptedReply reload;
};

class StreamPlayerReloadTest : public PlayerTestFixture, public ::testing::WithParamInterface<ReloadRow>
{
};

TEST_P(StreamPlayerReloadTest, ALivePlaylistThatCannotBeReadAgainEndsWithTheError)
{
    QByteArray playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n";
    for (int segment = 0; segment < 2; ++segment)
        playlist += "#EXTINF:1.0,\n../streams/vod/seg" + QByteArray::number(segment) + ".ts\n";
    auto loads = std::make_shared<int>(0);
    const ScriptedReply reload = GetParam().reload;
    server.setResponder(QStringLiteral("reload/live.m3u8"), [=](const RecordedRequest&) {
        return ++*loads == 1 ? ScriptedReply{ .body = playlist, .contentType = kPlaylist } : reload;
    });

    LogCapture log;
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("reload/live.m3u8"));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return finished(); }, MachineLoad::scaled(60000))) << events.join(' ').toStdString();

    EXPECT_GT(*loads, 1);
    EXPECT_FALSE(paints->numbers.empty()) << "its two segments play first";
    EXPECT_TRUE(events.contains(QStringLiteral("finish:1"))) << events.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Reloads, StreamPlayerReloadTest,
    ::testing::Values(ReloadRow{ "refused", ScriptedReply{ .body = "gone", .status = 404 } },
        ReloadRow{ "not a playlist", ScriptedReply{ .body = "<html>busy</html>", .contentType = "text/html" } }),
    RowNamed());

// Pictures alone, all of whose data is garbled after the packets' headers: not one decodes, and
// the stream never counts as played.
TEST_F(StreamPlayerTrueEndTest, PicturesOfWhichNoneDecodesEndWithTheError)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("clean.ts"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc=s=320x180:r=25:d=1"), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-g"), QStringLiteral("25"), file });
    ASSERT_TRUE(ffmpeg.waitForFinished(MachineLoad::scaled(60000)) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    QByteArray bytes = made.readAll();
    constexpr int kPacket = 188;
    for (qsizetype at = 0; at + kPacket <= bytes.size(); at += kPacket) {
        const int pid = ((uchar(bytes[at + 1]) & 0x1f) << 8) | uchar(bytes[at + 2]);
        if (pid != 0x100)
            continue;
        // Past the header of a packet that starts a picture; past the packet's header otherwise.
        const bool startsUnit = uchar(bytes[at + 1]) & 0x40;
        for (qsizetype byte = at + (startsUnit ? 40 : 4); byte < at + kPacket; ++byte)
            bytes[byte] = char(bytes[byte] ^ 0x5a);
    }
    server.setReply(QStringLiteral("garbled/all.ts"), { .body = bytes, .contentType = "video/MP2T" });

    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("garbled/all.ts"));
    bool pictureShown = false;
    paints->beforePaint = [&] { pictureShown = pictureShown || !played->view()->currentImage().isNull(); };
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return finished(); }, MachineLoad::scaled(60000))) << events.join(' ').toStdString();

    EXPECT_FALSE(pictureShown);
    EXPECT_TRUE(events.contains(QStringLiteral("finish:1"))) << events.join(' ').toStdString();
}

// An MP4 file whose connection is cut halfway (the full length announced, half of it sent): its
// first half plays, and it ends with the error, not as played through.
TEST_F(StreamPlayerTrueEndTest, AFileCutOffMidwayEndsWithTheErrorAfterWhatCame)
{
    QFile fixture(MediaFixtureFiles::folder() + QStringLiteral("/clip.mp4"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    server.setReply(QStringLiteral("cut/clip.mp4"), { .body = fixture.readAll(), .contentType = "video/mp4", .drop = ScriptedReply::Drop::MidBody });

    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("cut/clip.mp4"));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return finished(); }, MachineLoad::scaled(60000))) << events.join(' ').toStdString();

    EXPECT_FALSE(paints->numbers.empty()) << events.join(' ').toStdString();
    EXPECT_TRUE(events.contains(QStringLiteral("finish:1"))) << events.join(' ').toStdString();
}

// One picture of 8192 x 8192 (the largest played) as an MPEG-TS segment, and a master playlist of
// 16 variants naming it: FFmpeg opens every variant and decodes a picture of each to find the
// streams, past the media program's memory. The stream may play or end with the error; it never
// ends as played through without a picture shown.
TEST_F(StreamPlayerTrueEndTest, AMasterOfSixteenVariantsOfTheLargestPicturesNeverEndsAsPlayedWithoutAPicture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("color=c=red:s=8192x8192:r=25:d=0.2"), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
            QStringLiteral("ultrafast"), folder.filePath(QStringLiteral("large.ts")) });
    ASSERT_TRUE(ffmpeg.waitForFinished(MachineLoad::scaled(120000)) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();
    server.serveFolder(QStringLiteral("variants/"), folder.path());
    QByteArray master = "#EXTM3U\n";
    for (int variant = 0; variant < 16; ++variant) {
        const QByteArray name = "v" + QByteArray::number(variant) + ".m3u8";
        master += "#EXT-X-STREAM-INF:BANDWIDTH=" + QByteArray::number(100000 * (variant + 1)) + ",RESOLUTION=8192x8192\n" + name + "\n";
        server.setReply(QStringLiteral("variants/") + QString::fromLatin1(name),
            { .body = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:0.2,\nlarge.ts\n#EXT-X-ENDLIST\n", .contentType = kPlaylist });
    }
    server.setReply(QStringLiteral("variants/master.m3u8"), { .body = master, .contentType = kPlaylist });

    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("variants/master.m3u8"));
    bool pictureShown = false;
    paints->beforePaint = [&] { pictureShown = pictureShown || !played->view()->currentImage().isNull(); };
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return finished(); }, MachineLoad::scaled(120000))) << events.join(' ').toStdString();

    if (events.contains(QStringLiteral("finish:0"))) {
        EXPECT_TRUE(pictureShown) << events.join(' ').toStdString();
    } else {
        EXPECT_TRUE(events.contains(QStringLiteral("finish:1"))) << events.join(' ').toStdString();
    }
}

} // namespace
