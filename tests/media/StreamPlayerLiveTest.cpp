// A live HLS stream: a sliding playlist written in real time by the fixtures tool.
#include "PlayerTestFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Fixture that serves a temporary folder under live/ while a generator process writes its sliding
// playlist into it.
class StreamPlayerLiveTest : public PlayerTestFixture
{
protected:
    void SetUp() override
    {
        PlayerTestFixture::SetUp();
        ASSERT_TRUE(liveFolder.isValid());
        server.serveFolder(QStringLiteral("live/"), liveFolder.path());
        generator = MediaFixtureFiles::startLive(liveFolder.path());
        // Two segments out before the player starts.
        ASSERT_TRUE(waitUntil(
            [&] {
                QFile playlist(liveFolder.filePath(QStringLiteral("index.m3u8")));
                return playlist.open(QIODevice::ReadOnly) && playlist.readAll().count("#EXTINF") >= 2;
            },
            8000));
    }

    // The base TearDown runs before the generator is ended; generator is null if SetUp stopped
    // before starting it.
    void TearDown() override
    {
        PlayerTestFixture::TearDown();
        if (generator)
            MediaFixtureFiles::endLive(*generator);
    }

    QTemporaryDir liveFolder;
    // Handle of the process writing the live folder; endLive is called on it by the test and again
    // in TearDown.
    std::unique_ptr<QProcess> generator;
};

TEST_F(StreamPlayerLiveTest, PlaysTheSlidingPlaylistUntilItsEnd)
{
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("live/index.m3u8"));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("state:playing"), 8000)) << events.join(' ').toStdString();
    EXPECT_EQ(played->duration(), 0.0) << "a live stream has no duration";
    // Four more playlist requests after playback starts show the player keeps reloading the
    // sliding window.
    const int reloadsBefore = server.requestCount(QStringLiteral("live/index.m3u8"));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount(QStringLiteral("live/index.m3u8")) >= reloadsBefore + 4; }, 10000));
    // The painted frame numbers must be at least 50, rising, and spread over more than 50.
    ASSERT_GE(paints->numbers.size(), 50u);
    EXPECT_TRUE(std::is_sorted(paints->numbers.begin(), paints->numbers.end())) << "numbers rise";
    EXPECT_GT(paints->numbers.back() - paints->numbers.front(), 50);
    EXPECT_FALSE(finished());

    // Once the generator ends, the last two state events must be state:stopped then finish:0.
    ASSERT_TRUE(MediaFixtureFiles::endLive(*generator));
    ASSERT_TRUE(waitForEvent(QStringLiteral("finish:0"), 8000)) << events.join(' ').toStdString();
    EXPECT_EQ(stateEvents().mid(stateEvents().size() - 2).join(' ').toStdString(), "state:stopped finish:0");
}

} // namespace
