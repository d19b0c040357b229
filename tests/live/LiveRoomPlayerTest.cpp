// A replay played by the real streaming player from the scripted server's HLS fixture (ten
// one-second segments): the bar's maximum and labels, the progress timer on the clock, pausing
// in the background, seeking to the end and the finish, and the progress restarting when the
// room shows again; and a live room on a sliding playlist written as it plays.
#include "LiveRoomScreen.h"

#include "MediaFixtureFiles.h"
#include "core/navigation/BaseNavigationController.h"
#include "live/UserLiveDetailViewController.h"
#include "live/room/PlayerBottomView.h"
#include "platform/foundation/DelayedCalls.h"
#include "platform/foundation/Timer.h"
#include "platform/media/StreamPlayer.h"
#include "platform/services/ApplicationState.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "platform/ui/widgets/Slider.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class LiveRoomPlayerTest : public LiveRoomScreen
{
protected:
    void SetUp() override
    {
        LiveRoomScreen::SetUp();
        server.serveFolder(QStringLiteral("streams/"), MediaFixtureFiles::folder());
    }
    void TearDown() override
    {
        ApplicationState::shared()->resetForTesting();
        LiveRoomScreen::TearDown();
    }
    void openReplay() { open(room(2, { { "vedioPlaybackUrl", server.baseUrl() + QStringLiteral("streams/vod/index.m3u8") } })); }
    bool playing() const { return screen->player() && screen->player()->playbackState() == StreamPlayer::PlaybackState::Playing; }
};

} // namespace

TEST_F(LiveRoomPlayerTest, AReplayShowsItsLengthCountsItsProgressSeeksToTheEndAndFinishes)
{
    openReplay();
    tapView(screen->starBtn());
    ASSERT_TRUE(waitUntil([this] { return playing() && screen->imgView()->isHidden(); }));
    PlayerBottomView* bar = screen->bottomView();
    EXPECT_EQ(bar->progressSlider()->maximumValue(), 10);
    EXPECT_EQ(bar->totalTimeLab()->text(), QStringLiteral("00:10"));
    EXPECT_FALSE(bar->playBtn()->isSelected());
    ASSERT_TRUE(waitUntil([this] { return screen->player()->currentTime() >= 1.0; }));
    advance(1000);
    EXPECT_NE(bar->playTimeLab()->text(), QStringLiteral("//://"));
    EXPECT_GE(bar->progressSlider()->value(), 1);

    // Paused by the user, then sent away and brought back: it plays again.
    tapControl(screen->bottomView()->playBtn());
    ASSERT_TRUE(waitUntil([this] { return screen->player()->playbackState() == StreamPlayer::PlaybackState::Paused; }));
    EXPECT_TRUE(bar->playBtn()->isSelected());
    ApplicationState::shared()->setForTesting(Qt::ApplicationHidden);
    ASSERT_TRUE(screen->player());
    ApplicationState::shared()->setForTesting(Qt::ApplicationActive);
    ASSERT_TRUE(waitUntil([this] { return playing(); }));

    // Dragged to the end, it goes on from one second before it.
    bar->progressSlider()->setValue(10);
    screen->sliderValueChanged();
    EXPECT_NEAR(screen->player()->currentTime(), 9.0, 0.3);
    ASSERT_TRUE(waitUntil([this] { return !screen->player(); }));
    EXPECT_EQ(screen->promptLab()->text(), QStringLiteral("播放结束~"));
    EXPECT_FALSE(screen->imgView()->isHidden());
    EXPECT_FALSE(screen->playTimer());
}

TEST_F(LiveRoomPlayerTest, AReplayStillPlayingCountsAgainWhenTheRoomShowsAgain)
{
    openReplay();
    tapView(screen->starBtn());
    ASSERT_TRUE(waitUntil([this] { return playing(); }));
    ASSERT_TRUE(screen->playTimer());
    auto* over = new ViewController;
    frame->stack(0)->pushViewController(over, false);
    EXPECT_FALSE(screen->playTimer());
    frame->stack(0)->popViewControllerAnimated(false);
    EXPECT_TRUE(screen->playTimer());
}

TEST_F(LiveRoomPlayerTest, ALiveRoomPlaysTheSlidingPlaylistWithoutTimesAndPlaysAgainAfterAPause)
{
    QTemporaryDir liveFolder;
    ASSERT_TRUE(liveFolder.isValid());
    server.serveFolder(QStringLiteral("live/"), liveFolder.path());
    std::unique_ptr<QProcess> generator = MediaFixtureFiles::startLive(liveFolder.path());
    ASSERT_TRUE(generator);
    ASSERT_TRUE(waitUntil([&] {
        QFile playlist(liveFolder.filePath(QStringLiteral("index.m3u8")));
        return playlist.open(QIODevice::ReadOnly) && playlist.readAll().count("#EXTINF") >= 2;
    }));

    open(room(1, { { "vedioUrlHls", server.baseUrl() + QStringLiteral("live/index.m3u8") } }));
    tapView(screen->starBtn());
    ASSERT_TRUE(waitUntil([this] { return playing() && screen->imgView()->isHidden(); }));
    EXPECT_GE(server.requestCount(QStringLiteral("live/index.m3u8")), 1);
    advance(2000);
    PlayerBottomView* bar = screen->bottomView();
    EXPECT_EQ(bar->playTimeLab()->text(), PlayerBottomView::noTimeText());
    EXPECT_EQ(bar->totalTimeLab()->text(), PlayerBottomView::noTimeText());
    EXPECT_FALSE(screen->playTimer());

    // A pause ends the live player (there is nothing to resume); play makes a new one on the edge.
    tapControl(screen->bottomView()->playBtn());
    EXPECT_FALSE(screen->player());
    tapControl(screen->bottomView()->playBtn());
    ASSERT_TRUE(waitUntil([this] { return playing(); }));
    EXPECT_EQ(bar->playTimeLab()->text(), PlayerBottomView::noTimeText());
    MediaFixtureFiles::endLive(*generator);
}
