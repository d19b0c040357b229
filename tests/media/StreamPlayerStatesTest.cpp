// The states and notifications of the streaming player as the live room sees them, against the
// scripted server's streams.
#include "PlayerTestFixture.h"
#include "RowName.h"
#include "platform/media/StreamEngineLoader.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

class StreamPlayerStatesTest : public PlayerTestFixture
{
};

struct VodRow
{
    const char* name;
    const char* path;
};

class StreamPlayerVodTest : public PlayerTestFixture, public ::testing::WithParamInterface<VodRow>
{
};

TEST_P(StreamPlayerVodTest, PreparesPlaysPausesAndEndsWithReasonZero)
{
    // The row's path is resolved against the scripted server by streamUrl; the same checks run for
    // an HLS playlist and for a progressive mp4.
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QString::fromLatin1(GetParam().path)));
    EXPECT_FALSE(played->isPrepared());
    played->prepare();
    // prepare only starts loading; the prepared event arrives later, so isPrepared is checked only
    // once it has been posted.
    ASSERT_TRUE(waitForEvent(QStringLiteral("prepared")));
    EXPECT_TRUE(played->isPrepared());
    // The fixture streams last ten seconds at 25 frames a second, so frames are numbered 0 to 249.
    EXPECT_NEAR(played->duration(), 10.0, 0.1);
    EXPECT_TRUE(paints->numbers.empty()) << "nothing is painted before play";

    // play comes after prepared here; PlayBeforePreparedStartsOncePrepared covers the other order.
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("state:playing")));
    EXPECT_TRUE(playingFrameShown) << "playing is posted once the first frame is on screen";
    EXPECT_TRUE(played->isPlaying());
    // At least five paints prove the pictures move before the pause is tested.
    ASSERT_TRUE(waitUntil([&] { return paints->numbers.size() >= 5; }));

    played->pause();
    EXPECT_EQ(played->playbackState(), StreamPlayer::PlaybackState::Paused);
    EXPECT_FALSE(played->isPlaying());
    // The end, without playing all ten seconds.
    played->setCurrentTime(8.5);
    // The seek reports SeekingForward at once, because it goes from the paused position to 8.5 s.
    // Once it lands, the state falls back to Paused rather than Playing, because the player was
    // paused when the seek began.
    EXPECT_EQ(played->playbackState(), StreamPlayer::PlaybackState::SeekingForward);
    ASSERT_TRUE(waitUntil([&] { return played->playbackState() == StreamPlayer::PlaybackState::Paused; }));
    played->play();
    // From 8.5 s only 1.5 s is left, about 38 frames (212 to 249), so five seconds is ample for
    // the end.
    ASSERT_TRUE(waitForEvent(QStringLiteral("finish:0"), 5000));
    EXPECT_EQ(played->playbackState(), StreamPlayer::PlaybackState::Stopped);
    // The whole ordered list of state events: the seek while paused adds seekingForward and a
    // second paused between the two playing states, and the natural end posts stopped before
    // finish:0.
    EXPECT_EQ(stateEvents().join(' ').toStdString(),
        "prepared state:playing state:paused state:seekingForward state:paused state:playing state:stopped finish:0");
    EXPECT_EQ(paints->numbers.back(), 249) << "the last frame is shown";
    // The load events are not state events, so this one is looked for in the full event list.
    EXPECT_TRUE(events.contains(QStringLiteral("load:3"))) << events.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamPlayerVodTest,
    ::testing::Values(VodRow{ "hls", "vod/index.m3u8" }, VodRow{ "mp4 with its index in front", "clip.mp4" }), RowNamed());

// play is called before prepared has been posted; the player holds it and starts once prepared,
// with prepared still first in the events.
TEST_F(StreamPlayerStatesTest, PlayBeforePreparedStartsOncePrepared)
{
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("state:playing")));
    EXPECT_EQ(stateEvents().mid(0, 2).join(' ').toStdString(), "prepared state:playing");
    ASSERT_TRUE(waitUntil([&] { return paints->numbers.size() >= 3; }));
    // Starting from play-before-prepared must not skip ahead: the first painted frame is frame 0.
    EXPECT_EQ(paints->numbers.front(), 0);
}

TEST_F(StreamPlayerStatesTest, AnAddressWithBlanksAndChineseCharactersPlays)
{
    // The stream's path gets a blank and non-ASCII characters by copying clip.mp4 into such a
    // folder, so the address handed to the player must carry them correctly to the server.
    QDir(MediaFixtureFiles::folder()).mkpath(QStringLiteral("回放 一"));
    QFile::copy(MediaFixtureFiles::folder() + QStringLiteral("/clip.mp4"), MediaFixtureFiles::folder() + QStringLiteral("/回放 一/clip.mp4"));
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("回放 一/clip.mp4")));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("state:playing"))) << events.join(' ').toStdString();
}

TEST_F(StreamPlayerStatesTest, StopEndsWithReasonTwoAfterStopped)
{
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("state:playing")));
    // stop posts its events before it returns: the last two are read straight after the call,
    // without waiting.
    played->stop();
    EXPECT_EQ(stateEvents().mid(stateEvents().size() - 2).join(' ').toStdString(), "state:stopped finish:2");
    EXPECT_FALSE(played->isPlaying());
    // Events seen so far; any later event would mean play restarted a stopped player.
    const int count = int(events.size());
    played->play();
    // waitUntil is expected to time out after 300 ms with no new event.
    EXPECT_FALSE(waitUntil([&] { return events.size() > count; }, 300)) << "a stopped player stays stopped";
}

TEST_F(StreamPlayerStatesTest, MiddleSegmentAnswering404IsSkippedAndTheEndGivesZero)
{
    // Only seg8.ts answers 404. By the frame numbers checked below, it holds frames 200 to 224,
    // the ninth second.
    server.setReply(QStringLiteral("streams/vod/seg8.ts"), { .body = "gone", .contentType = "text/plain", .status = 404 });
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    played->prepare();
    ASSERT_TRUE(waitForEvent(QStringLiteral("prepared")));
    // Seeking to 7 s before play keeps the run short: seconds 7 and 8 lead to the missing segment,
    // and 9 follows it.
    played->setCurrentTime(7.0);
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("finish:0"), 6000)) << events.join(' ').toStdString();
    // The missing segment is asked for exactly once: no retry of a 404.
    EXPECT_EQ(server.requestCount(QStringLiteral("streams/vod/seg8.ts")), 1);
    ASSERT_FALSE(paints->numbers.empty());
    EXPECT_EQ(paints->numbers.back(), 249);
    // None of seg8's frames (200 to 224) may be painted, while the frames after it still are, up
    // to 249.
    const bool showedSkipped = std::any_of(paints->numbers.begin(), paints->numbers.end(), [](int n) { return n >= 200 && n < 225; });
    EXPECT_FALSE(showedSkipped);
}

TEST_F(StreamPlayerStatesTest, MissingDecoderEndsWithReasonOne)
{
    // With the engine loader disabled, the player cannot decode, so no prepared event is expected.
    StreamEngineLoader::setDisabledForTesting(true);
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    played->prepare();
    played->play();
    const bool ended = waitForEvent(QStringLiteral("finish:1"));
    // The loader is re-enabled before the ASSERT, since a failing ASSERT returns at once and would
    // leave it disabled for the tests after this one.
    StreamEngineLoader::setDisabledForTesting(false);
    ASSERT_TRUE(ended);
    // The whole event list is just the stop and finish:1: neither prepared nor playing appears.
    EXPECT_EQ(stateEvents().join(' ').toStdString(), "state:stopped finish:1");
}

// ---- streams that cannot be played end with reason 1, never stuck playing

struct FailureRow
{
    const char* name;
    // Scripts the server and answers the address to play.
    std::function<QString(PlayerTestFixture&, TestServer&)> script;
};

class StreamPlayerFailureTest : public PlayerTestFixture, public ::testing::WithParamInterface<FailureRow>
{
public:
    QString url(const QString& path) const { return streamUrl(path); }
};

// Builds an ended HLS playlist of three one-second entries. Only the first is given; seg1.ts and
// seg2.ts stay relative to the playlist's address. For example, playlistNaming("seg0.ts") names
// seg0.ts, seg1.ts, seg2.ts.
QByteArray playlistNaming(const QByteArray& firstSegment)
{
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:1.0,\n" + firstSegment
           + "\n#EXTINF:1.0,\nseg1.ts\n#EXTINF:1.0,\nseg2.ts\n#EXT-X-ENDLIST\n";
}

// The pictures of the fixtures' first second as bare H.264, which FFmpeg would play.
QByteArray rawPictures()
{
    // ffmpeg must be on the PATH: it copies the first video stream of seg0.ts unchanged to stdout
    // in the h264 format.
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), MediaFixtureFiles::folder() + QStringLiteral("/vod/seg0.ts"),
            QStringLiteral("-map"), QStringLiteral("0:v:0"), QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("h264"),
            QStringLiteral("-") });
    // A timeout or non-zero exit adds a non-fatal failure; whatever output was read is still
    // returned.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        ADD_FAILURE() << "ffmpeg: " << ffmpeg.readAllStandardError().toStdString();
    return ffmpeg.readAllStandardOutput();
}

TEST_P(StreamPlayerFailureTest, EndsWithReasonOne)
{
    // Each row scripts the server before the player is made, so the first request already meets
    // the scripted reply.
    const QString address = GetParam().script(*this, server);
    FFmpegStreamPlayer* played = makePlayer(address);
    played->prepare();
    played->play();
    // Each failure must end within eight seconds with finish:1, never having reached
    // state:playing.
    ASSERT_TRUE(waitForEvent(QStringLiteral("finish:1"), 8000)) << events.join(' ').toStdString();
    EXPECT_FALSE(events.contains(QStringLiteral("state:playing")));
    EXPECT_EQ(stateEvents().mid(stateEvents().size() - 2).join(' ').toStdString(), "state:stopped finish:1");
    EXPECT_FALSE(played->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamPlayerFailureTest,
    ::testing::Values(FailureRow{ "playlist answering 404",
                          [](PlayerTestFixture&, TestServer& server) {
                              server.setReply(QStringLiteral("streams/missing.m3u8"), { .body = "no", .contentType = "text/plain", .status = 404 });
                              return server.baseUrl() + QStringLiteral("streams/missing.m3u8");
                          } },
        FailureRow{ "playlist with a text body",
            [](PlayerTestFixture&, TestServer& server) {
                server.setReply(QStringLiteral("streams/text.m3u8"), { .body = "this is not a playlist", .contentType = "text/plain" });
                return server.baseUrl() + QStringLiteral("streams/text.m3u8");
            } },
        FailureRow{ "first segment cut",
            [](PlayerTestFixture&, TestServer& server) {
                // The playlist itself is fine; its first segment's body is cut off partway.
                server.setFileFault(QStringLiteral("streams/vod/seg0.ts"), ScriptedReply::Drop::MidBody);
                return server.baseUrl() + QStringLiteral("streams/vod/index.m3u8");
            } },
        FailureRow{ "playlist whose first segment is a local file",
            [](PlayerTestFixture&, TestServer& server) {
                // A remote playlist names a local file as its first segment; the row expects this
                // to end with reason 1.
                const QString local = MediaFixtureFiles::folder() + QStringLiteral("/vod/seg0.ts");
                server.setReply(QStringLiteral("streams/vod/local.m3u8"),
                    { .body = playlistNaming("file://" + local.toUtf8()), .contentType = "application/vnd.apple.mpegurl" });
                return server.baseUrl() + QStringLiteral("streams/vod/local.m3u8");
            } },
        FailureRow{ "segments that are not video",
            [](PlayerTestFixture&, TestServer& server) {
                // 50000 bytes, each (i * 7919) % 251, so every byte is 0 to 250; for example, i =
                // 1 gives 138. The same bytes serve as all three segments, under a video content
                // type.
                QByteArray junk;
                for (int i = 0; i < 50000; ++i)
                    junk.append(char((i * 7919) % 251));
                for (const char* name : { "junk/seg0.ts", "junk/seg1.ts", "junk/seg2.ts" })
                    server.setReply(QStringLiteral("streams/") + QLatin1String(name), { .body = junk, .contentType = "video/mp2t" });
                server.setReply(
                    QStringLiteral("streams/junk/index.m3u8"), { .body = playlistNaming("seg0.ts"), .contentType = "application/vnd.apple.mpegurl" });
                return server.baseUrl() + QStringLiteral("streams/junk/index.m3u8");
            } },
        FailureRow{ "a format the player does not play (raw H.264)",
            [](PlayerTestFixture&, TestServer& server) {
                server.setReply(QStringLiteral("streams/raw.h264"), { .body = rawPictures(), .contentType = "video/h264" });
                return server.baseUrl() + QStringLiteral("streams/raw.h264");
            } },
        FailureRow{ "file address", [](PlayerTestFixture&, TestServer&) { return MediaFixtureFiles::folder() + QStringLiteral("/clip.mp4"); } },
        FailureRow{ "file scheme",
            [](PlayerTestFixture&, TestServer&) { return QStringLiteral("file://") + MediaFixtureFiles::folder() + QStringLiteral("/clip.mp4"); } },
        FailureRow{ "web address without a host", [](PlayerTestFixture&, TestServer&) { return QStringLiteral("http:///streams/vod/index.m3u8"); } },
        FailureRow{ "pipe scheme", [](PlayerTestFixture&, TestServer&) { return QStringLiteral("pipe:0"); } },
        FailureRow{ "concat scheme",
            [](PlayerTestFixture&, TestServer&) {
                // Two copies of the local clip joined into one concat address.
                return QStringLiteral("concat:") + MediaFixtureFiles::folder() + QStringLiteral("/clip.mp4|") + MediaFixtureFiles::folder()
                       + QStringLiteral("/clip.mp4");
            } },
        FailureRow{ "subfile scheme",
            [](PlayerTestFixture&, TestServer&) {
                // A subfile address with start and end both 0, wrapping the local clip.
                return QStringLiteral("subfile,,start,0,end,0,,:") + MediaFixtureFiles::folder() + QStringLiteral("/clip.mp4");
            } },
        FailureRow{ "data scheme", [](PlayerTestFixture&, TestServer&) { return QStringLiteral("data:video/mp2t;base64,R0lGODlh"); } }),
    RowNamed());

} // namespace
