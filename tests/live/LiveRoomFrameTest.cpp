// The room's frame: what each kind of room shows and plays, the control bar and its timers, the
// player's finish, full screen, the application's state, subscribing and sharing.
#include "LiveRoomScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "live/UserLiveDetailViewController.h"
#include "live/room/PlayerBottomView.h"
#include "platform/foundation/DelayedCalls.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/media/FFmpegStreamPlayer.h"
#include "platform/media/StreamPlayerView.h"
#include "platform/net/image/TestPictures.h"
#include "platform/services/ApplicationState.h"
#include "platform/services/IdleTimer.h"
#include "platform/services/LocalShareService.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "platform/ui/widgets/Slider.h"
#include "support/WaitUntil.h"

namespace {

// Names of the requests the scripted server answers. Tests set replies and count requests by these
// names.
const QString kSubscribe = QStringLiteral("AddLiveSubOrCancel");
const QString kShare = QStringLiteral("UserShare");

// Fixture for the room screen. TearDown resets the application state that tests drive with
// setForTesting, and it does so before the base teardown runs.
class LiveRoomFrameTest : public LiveRoomScreen
{
protected:
    void TearDown() override
    {
        ApplicationState::shared()->resetForTesting();
        LiveRoomScreen::TearDown();
    }
    QString address() const
    {
        auto* player = qobject_cast<FFmpegStreamPlayer*>(screen->player());
        return player ? player->address() : QStringLiteral("<none>");
    }
    // Posts the player's finish notification with the given reason, sent by the screen's current
    // player, as if playback had ended. Callers check the outcome right after the call, with no
    // wait.
    void finish(int reason)
    {
        NotificationCenter::defaultCenter()->postNotification(
            StreamPlayer::playbackDidFinishNotification, screen->player(), { { StreamPlayer::finishReasonKey, reason } });
    }
};

// One room kind: the room's type, state, expiry and two server addresses, and what the screen must
// show and play for them.
struct RoomCase
{
    const char* name;
    int type;
    int state;
    bool expired;
    const char* hls;
    const char* playback;
    const char* address; // "<none>": no player
    const char* badge;
    // The badge's background colour. Every row uses one of the three constants below.
    QColor badgeColour;
    // Whether the play logo (starBtn) shows.
    bool logo;
    const char* prompt; // nullptr: no prompt strip at all
};

class RoomKindTest : public LiveRoomFrameTest, public ::testing::WithParamInterface<RoomCase>
{
};

// Badge colours by state, as the rows use them: upcoming for state 0, live for state 1, and replay
// for states 2 and 3.
const QColor kUpcoming(215, 128, 85);
const QColor kLive(98, 206, 196);
const QColor kReplay(120, 122, 214);

} // namespace

TEST_P(RoomKindTest, ShowsAndPlaysWhatTheRoomHolds)
{
    const RoomCase& c = GetParam();
    // Builds the room object with the row's state, type, expiry and both addresses, and opens it.
    // A type of 1 is the row without video.
    open(room(c.state, { { "type", c.type }, { "isOverdueTime", c.expired }, { "vedioUrlHls", c.hls }, { "vedioPlaybackUrl", c.playback } }));
    EXPECT_EQ(address(), QString::fromUtf8(c.address));
    EXPECT_EQ(screen->statusLab()->text(), QString::fromUtf8(c.badge));
    EXPECT_EQ(screen->statusLab()->backgroundColor(), c.badgeColour);
    EXPECT_EQ(!screen->starBtn()->isHidden(), c.logo);
    // The subscribe button shows only for upcoming rooms, which have state 0.
    EXPECT_EQ(!screen->rssBtn()->isHidden(), c.state == 0);
    // ASSERT and not EXPECT, so the promptLab dereference below never runs when the screen has no
    // strip but the row expects one.
    ASSERT_EQ(screen->promptLab() != nullptr, c.prompt != nullptr);
    if (c.prompt) {
        EXPECT_EQ(screen->promptLab()->text(), QString::fromUtf8(c.prompt));
        View* strip = screen->imgView()->viewWithTag(SuperLiveDetailViewController::kPromptStripTag);
        ASSERT_TRUE(strip);
        // The strip is hidden when the prompt is empty: the live row's "" hides it, and the
        // expired replay's "视频已过期~" shows it.
        EXPECT_EQ(strip->isHidden(), QString::fromUtf8(c.prompt).isEmpty());
    }
    // Nothing plays before the logo is tapped.
    if (screen->player()) {
        // Opening only creates the player. It is not prepared, and the cover stays over it.
        EXPECT_FALSE(screen->player()->isPrepared());
        EXPECT_FALSE(screen->imgView()->isHidden());
    }
    // The info view must be the one found by its tag inside the screen's view.
    EXPECT_EQ(screen->view()->viewWithTag(SuperLiveDetailViewController::kInfoViewTag), screen->infoView());
    // No row sets the city or the start time, so every room that room() builds must give this same
    // text.
    EXPECT_EQ(screen->timeLab()->text(), QStringLiteral("上海 2016-05-01 20:00"));
}

// Replays (states 2 and 3) play the playback address, and a live room plays the HLS address even
// when expired. An expired replay, a type 1 room and an upcoming room get no player. A null, empty
// or non-http address still creates a player, but one whose address is empty.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomKindTest,
    ::testing::Values(RoomCase{ "Live", 0, 1, false, "http://v/live.m3u8", "http://v/r.m3u8", "http://v/live.m3u8", "正在直播", kLive, true, "" },
        RoomCase{ "Replay", 0, 2, false, "http://v/live.m3u8", "http://v/r.m3u8", "http://v/r.m3u8", "回放", kReplay, true, "" },
        RoomCase{ "StateThreeIsAReplay", 0, 3, false, "http://v/live.m3u8", "https://v/r.m3u8", "https://v/r.m3u8", "回放", kReplay, true, "" },
        RoomCase{ "ExpiredReplay", 0, 2, true, "http://v/live.m3u8", "http://v/r.m3u8", "<none>", "回放", kReplay, false, "视频已过期~" },
        RoomCase{ "ExpiredLiveStillPlays", 0, 1, true, "http://v/live.m3u8", "", "http://v/live.m3u8", "正在直播", kLive, true, "" },
        RoomCase{ "WithoutVideo", 1, 1, false, "http://v/live.m3u8", "http://v/r.m3u8", "<none>", "正在直播", kLive, false, nullptr },
        RoomCase{ "Upcoming", 0, 0, false, "http://v/live.m3u8", "http://v/r.m3u8", "<none>", "预告", kUpcoming, false, nullptr },
        RoomCase{ "NullAddress", 0, 1, false, "(null)", "http://v/r.m3u8", "", "正在直播", kLive, true, "" },
        RoomCase{ "EmptyAddress", 0, 2, false, "http://v/live.m3u8", "", "", "回放", kReplay, true, "" },
        RoomCase{ "OtherScheme", 0, 2, false, "http://v/live.m3u8", "file:///etc/passwd", "", "回放", kReplay, true, "" }),
    [](const ::testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

TEST(PlayerBottomViewTest, TimesReadAsMinutesAndSeconds)
{
    // Minutes do not wrap at the hour: 3725 s is 62 min 5 s and gives "62:05", and 6000 s gives
    // "100:00".
    const QList<QPair<qint64, QString>> cases{ { 0, "00:00" }, { 59, "00:59" }, { 60, "01:00" }, { 3725, "62:05" }, { 6000, "100:00" } };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(PlayerBottomView::timeText(seconds), text) << seconds;
}

TEST(PlayerBottomViewTest, TheBarKeepsItsPartsAtTheEdgesOnEveryLayout)
{
    // The bar is built at 375×60 and then laid out again at two widths.
    PlayerBottomView bar(QRectF(0, 0, 375, 60));
    // "//://" is the placeholder shown until any time is known.
    EXPECT_EQ(bar.playTimeLab()->text(), QStringLiteral("//://"));
    EXPECT_EQ(bar.totalTimeLab()->text(), QStringLiteral("//://"));
    // Parts on the right follow the width and parts on the left stay fixed. At 375 the full-screen
    // button is at x 335, the total label at 275, and the slider runs from 110 and is 155 wide.
    for (const double width : { 375.0, 667.0 }) {
        bar.setFrame(QRectF(0, 0, width, 60));
        bar.layoutSubviews();
        EXPECT_EQ(bar.fullBtn()->frame(), QRectF(width - 40, 20, 20, 20));
        EXPECT_EQ(bar.totalTimeLab()->left(), width - 100);
        EXPECT_EQ(bar.playTimeLab()->frame(), QRectF(60, 0, 40, 60));
        EXPECT_EQ(bar.progressSlider()->frame(), QRectF(110, 0, width - 220, 60));
    }
}

TEST_F(LiveRoomFrameTest, TheFinishReasonChoosesThePromptAndTheFinishTearsThePlayerDown)
{
    // Reasons 0 and 2 share the ended prompt, 1 gives the error prompt, and any other reason, such
    // as 7, gives the unknown prompt.
    const QList<QPair<int, QString>> cases{ { 0, "播放结束~" }, { 1, "视频出错~" }, { 2, "播放结束~" }, { 7, "未知错误~" } };
    // A replay, so it already has a player when it opens. Each later pass has to make a new one.
    open(room(2));
    for (const auto& [reason, prompt] : cases) {
        // The button's action itself: this room's stream address refuses, and a real tap's turn of
        // the run loop could let that failure end the player before it is looked at.
        if (!screen->player())
            screen->starBtnClick();
        ASSERT_TRUE(screen->player());
        // Hides the cover so the checks below show that the finish brings it back.
        screen->imgView()->setHidden(true);
        finish(reason);
        EXPECT_EQ(screen->promptLab()->text(), prompt) << reason;
        // A finish drops the player and the progress timer and shows the cover and its prompt
        // strip again.
        EXPECT_FALSE(screen->player());
        EXPECT_FALSE(screen->playTimer());
        EXPECT_FALSE(screen->imgView()->isHidden());
        EXPECT_FALSE(screen->imgView()->viewWithTag(SuperLiveDetailViewController::kPromptStripTag)->isHidden());
    }
}

TEST_F(LiveRoomFrameTest, FullScreenTakesTheWholeScreenAndAFinishLeavesIt)
{
    open(room(2));
    // Keeps the header's frame from before full screen, so the checks after leaving can compare
    // against it.
    const QRectF header = screen->headView()->frame();
    tapControl(screen->bottomView()->fullBtn());
    // Moves the test clock past the transition to full screen.
    advance(500);
    EXPECT_TRUE(screen->isFull());
    EXPECT_TRUE(screen->customNavView()->isHidden());
    const QRectF whole = screen->view()->bounds();
    EXPECT_EQ(screen->headView()->frame(), whole);
    // The turned header is all the window shows: nothing of the room is left around or over it.
    QWidget* shown = screen->view()->window();
    // The header's rectangle, mapped to window coordinates, must equal the whole window.
    EXPECT_EQ(QRect(screen->headView()->mapTo(shown, QPoint(0, 0)), screen->headView()->size()), shown->rect());
    // Samples the window on a 40-pixel grid from (5, 5). Each widget hit must be the header or lie
    // inside it.
    for (int y = 5; y < shown->height(); y += 40) {
        for (int x = 5; x < shown->width(); x += 40) {
            QWidget* top = shown->childAt(x, y);
            // The shared spinner and toasts lie over every screen.
            bool hud = false;
            // Walks up the parents, so that a hit on any child of a HUD counts as the HUD.
            for (QWidget* widget = top; widget; widget = widget->parentWidget())
                hud = hud || qobject_cast<ProgressHUD*>(widget);
            if (hud)
                continue;
            EXPECT_TRUE(top == screen->headView() || screen->headView()->isAncestorOf(top))
                << x << "," << y << ": " << (top ? top->metaObject()->className() : "nothing") << " " << (top ? top->objectName().toStdString() : "");
        }
    }
    // The landscape rectangle is the view's bounds with width and height swapped: 375×667 bounds
    // give 667×375.
    const QRectF landscape(0, 0, whole.height(), whole.width());
    EXPECT_EQ(screen->player()->view()->frame(), landscape);
    EXPECT_EQ(screen->imgView()->frame(), landscape);
    EXPECT_EQ(screen->starBtn()->center(), landscape.center());
    // The bar is 60 high and runs along the landscape rectangle's bottom edge.
    EXPECT_EQ(screen->bottomView()->frame(), QRectF(0, landscape.bottom() - 60, landscape.width(), 60));

    // Drawn turned a quarter round: the control bar runs down the screen's left edge, and a tap
    // where its full-screen button shows reaches it through the turn.
    EXPECT_TRUE(screen->headView()->isTurned());
    // The bar that took the tap stays up in full screen.
    ASSERT_FALSE(screen->bottomView()->isHidden());
    Button* full = screen->bottomView()->fullBtn();
    // Maps the button's centre into the header's content coordinates, then through the turn into
    // the header's own coordinates.
    const QPointF inContent = full->mapTo(screen->headView()->contentView(), QPointF(full->rect().center()));
    const QPointF onScreen = screen->headView()->mapFromContent(inContent);
    // After the turn the button lies within 60 of the left edge and within 60 of the bottom.
    EXPECT_LT(onScreen.x(), 60);
    EXPECT_GT(onScreen.y(), whole.height() - 60);
    QWidget* window = screen->view()->window();
    // A real mouse click at that point, so the test covers hit-testing through the turn and not
    // just a call of the button's action.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, screen->headView()->mapTo(window, onScreen.toPoint()));
    advance(500);
    EXPECT_FALSE(screen->isFull());
    EXPECT_FALSE(screen->headView()->isTurned());
    EXPECT_FALSE(screen->customNavView()->isHidden());
    // Leaving full screen gives the header back the frame saved before it.
    EXPECT_EQ(screen->headView()->frame(), header);

    tapControl(screen->bottomView()->fullBtn());
    advance(500);
    // A finish while in full screen leaves full screen as well.
    finish(0);
    advance(500);
    EXPECT_FALSE(screen->isFull());
    EXPECT_EQ(screen->headView()->frame(), header);
}

TEST_F(LiveRoomFrameTest, TheControlBarShowsOnATapAndHidesItselfFiveSecondsLater)
{
    open(room(2));
    PlayerBottomView* bar = screen->bottomView();
    ASSERT_TRUE(bar);
    // The bar stays hidden until the first tap on the picture.
    EXPECT_TRUE(bar->isHidden());
    tapPicture();
    EXPECT_FALSE(bar->isHidden());
    // Nothing moves in the bar's animation, so it ends at once and the hide timer starts.
    advance(1);
    // The hide timer exists once the show animation ends, 1 ms after the tap.
    ASSERT_TRUE(screen->hidBottomTimer());
    // 1 + 4998 = 4999 ms after the tap the bar still shows. The next millisecond reaches 5000 and
    // hides it.
    advance(4998);
    EXPECT_FALSE(bar->isHidden());
    advance(1);
    EXPECT_TRUE(bar->isHidden());
    // Once hidden, the bar does not come back by itself.
    advance(10000);
    EXPECT_TRUE(bar->isHidden());
    // A tap on a shown bar hides it at once.
    tapPicture();
    // The first tap shows the bar again. The second tap comes while it shows, so it hides the bar
    // and drops the timer.
    advance(1);
    tapPicture();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(screen->hidBottomTimer());
}

TEST_F(LiveRoomFrameTest, ALiveRoomTearsDownOnPauseAndTheBackgroundAndComesBackWhenActive)
{
    // A live room, which gets its player on open.
    open(room(1));
    ASSERT_TRUE(screen->player());
    // Live rooms keep no progress.
    EXPECT_FALSE(screen->playTimer());
    Button* play = screen->bottomView()->playBtn();
    // The buttons' actions themselves, with no turn of the run loop in between: this room's stream
    // address refuses, and a failure arriving between two taps would end the player on its own.
    screen->starBtnClick();
    // Either the player is prepared, or it has already stopped because the address refuses.
    EXPECT_TRUE(screen->player()->isPrepared() || screen->player()->playbackState() == StreamPlayer::PlaybackState::Stopped);
    // Starts from the "playing" look, so the first click takes the pause path.
    play->setSelected(false);
    // Pausing a live room drops the player and marks the button. The next click builds a new
    // player and clears the mark.
    screen->playBtnClick();
    EXPECT_FALSE(screen->player());
    EXPECT_TRUE(play->isSelected());
    screen->playBtnClick();
    ASSERT_TRUE(screen->player());
    EXPECT_FALSE(play->isSelected());
    // Moving the slider in a live room leaves the time label at its placeholder.
    screen->sliderValueChanged();
    EXPECT_EQ(screen->bottomView()->playTimeLab()->text(), QStringLiteral("//://"));

    // Hidden drops the live player. Active builds a new one and keeps the screen from dimming, and
    // Inactive leaves the player in place.
    ApplicationState::shared()->setForTesting(Qt::ApplicationHidden);
    EXPECT_FALSE(screen->player());
    ApplicationState::shared()->setForTesting(Qt::ApplicationActive);
    ASSERT_TRUE(screen->player());
    EXPECT_TRUE(IdleTimer::shared()->isIdleTimerDisabled());
    ApplicationState::shared()->setForTesting(Qt::ApplicationInactive);
    ASSERT_TRUE(screen->player());

    // Leaving the room lets the screen dim again.
    frame->stack(0)->popViewControllerAnimated(false);
    EXPECT_FALSE(IdleTimer::shared()->isIdleTimerDisabled());
}

// The room keeps the screen from dimming from its first appearance, and lets it dim while another
// screen covers it (the application coming back meanwhile included) and once it is left.
TEST_F(LiveRoomFrameTest, TheScreenDoesNotDimWhileTheRoomShows)
{
    // Starts with dimming allowed, so the check below shows that the room turned it off.
    IdleTimer::shared()->setIdleTimerDisabled(false);
    open(room(0));
    // An upcoming room has no player, so keeping the screen lit does not depend on playback.
    ASSERT_FALSE(screen->player());
    EXPECT_TRUE(IdleTimer::shared()->isIdleTimerDisabled());

    // A plain screen pushed over the room lets the screen dim.
    frame->stack(0)->pushViewController(new ViewController, false);
    EXPECT_FALSE(IdleTimer::shared()->isIdleTimerDisabled());
    // The application coming back while the room is covered does not turn dimming off again.
    ApplicationState::shared()->setForTesting(Qt::ApplicationInactive);
    ApplicationState::shared()->setForTesting(Qt::ApplicationActive);
    EXPECT_FALSE(IdleTimer::shared()->isIdleTimerDisabled());
    frame->stack(0)->popViewControllerAnimated(false);
    // Uncovering the room turns dimming off again.
    EXPECT_TRUE(IdleTimer::shared()->isIdleTimerDisabled());

    // Popping the room lets the screen dim.
    frame->stack(0)->popViewControllerAnimated(false);
    EXPECT_FALSE(IdleTimer::shared()->isIdleTimerDisabled());
}

TEST_F(LiveRoomFrameTest, AnEndedReplayDoesNotRestartWhenTheApplicationComesBack)
{
    open(room(2));
    // Reason 1 ends the replay with the error prompt.
    finish(1);
    ASSERT_FALSE(screen->player());
    ApplicationState::shared()->setForTesting(Qt::ApplicationHidden);
    ApplicationState::shared()->setForTesting(Qt::ApplicationActive);
    // Becoming active again creates no new player and keeps the error prompt.
    EXPECT_FALSE(screen->player());
    EXPECT_EQ(screen->promptLab()->text(), QStringLiteral("视频出错~"));
}

// One subscribe row: the starting state, the server's scripted reply, whether the button flips,
// and the toast expected, if any.
struct SubscribeCase
{
    const char* name;
    bool subscribed;
    ScriptedReply reply;
    bool turns;
    const char* toast; // nullptr: none
};

class SubscribeTest : public LiveRoomFrameTest, public ::testing::WithParamInterface<SubscribeCase>
{
};

TEST_P(SubscribeTest, OnlyAConfirmedReplyTurnsTheSubscription)
{
    const SubscribeCase& c = GetParam();
    // Counts the calls of the room's success callback.
    int told = 0;
    // The reply is set before the push, so the first subscribe request already finds it.
    server.setReply(kSubscribe, c.reply);
    push(room(0, { { "isSubscibe", c.subscribed } }));
    screen->setRssLiveSucceed([&told] { ++told; });
    // Waits for the button and then for the network to settle, so the detail request has finished
    // before the state is read.
    ASSERT_TRUE(waitUntil([this] { return screen && screen->rssBtn(); }));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(screen->rssBtn()->isSelected(), c.subscribed);
    tapView(screen->rssBtn());
    // The spinner shows while the request is out.
    EXPECT_TRUE(hudShows());
    ASSERT_TRUE(waitForAnswered(kSubscribe, 1));
    // The request carries the room's id and the session token.
    EXPECT_EQ(server.lastRequest(kSubscribe).params.value("liveInfoId"), QStringLiteral("9"));
    EXPECT_EQ(server.lastRequest(kSubscribe).params.value("se"), QStringLiteral("SESSION-TOKEN"));
    EXPECT_FALSE(hudShowsOnceSettled());
    // In the expired-session row the screen may already be gone.
    if (!screen)
        return; // an expired session took the room away
    // Expected state, flipped only when the row turns: not subscribed with a confirmed reply
    // becomes subscribed.
    const bool now = c.turns ? !c.subscribed : c.subscribed;
    EXPECT_EQ(screen->rssBtn()->isSelected(), now);
    // The model's flag text follows the button: "1" or "0".
    EXPECT_EQ(screen->detailModel()->isSubscibe, c.turns ? QString::number(int(now)) : QString::number(int(c.subscribed)));
    // The callback runs once, and only when the subscription turned.
    EXPECT_EQ(told, c.turns ? 1 : 0);
    if (c.toast) {
        EXPECT_TRUE(toasts().contains(QString::fromUtf8(c.toast)));
    }
}

// A plain envelope confirms. Code 2 refuses, with a toast that depends on the direction. A dropped
// reply gives the network toast, and code 1 is the expired session, for which no toast is checked.
INSTANTIATE_TEST_SUITE_P(Replies, SubscribeTest,
    ::testing::Values(SubscribeCase{ "Subscribes", false, LiveRoomScreen::envelope(QJsonValue()), true, nullptr },
        SubscribeCase{ "Unsubscribes", true, LiveRoomScreen::envelope(QJsonValue()), true, nullptr },
        SubscribeCase{ "RefusedSubscribe", false, LiveRoomScreen::envelope(QJsonValue(), 2, "x"), false, "订阅失败~" },
        SubscribeCase{ "RefusedUnsubscribe", true, LiveRoomScreen::envelope(QJsonValue(), 2, "x"), false, "取消订阅失败~" },
        SubscribeCase{ "TransportFailure", false, LiveRoomScreen::dropped(), false, "网络不太稳定哟~" },
        SubscribeCase{ "ExpiredSession", false, LiveRoomScreen::envelope(QJsonValue(), 1), false, nullptr }),
    [](const ::testing::TestParamInfo<SubscribeCase>& info) { return std::string(info.param.name); });

TEST_F(LiveRoomFrameTest, ASubscribeReplyAfterThePopStillReachesTheOpener)
{
    int told = 0;
    // The reply is delayed 300 ms so that it arrives after the pop.
    server.setReply(kSubscribe, ScriptedReply{ .body = envelope(QJsonValue()).body, .delayMs = 300 });
    open(room(0));
    screen->setRssLiveSucceed([&told] { ++told; });
    tapView(screen->rssBtn());
    ASSERT_TRUE(server.waitForRequests(kSubscribe, 1));
    frame->stack(0)->popViewControllerAnimated(false);
    // The callback still runs once after the room has been popped.
    ASSERT_TRUE(waitUntil([&told] { return told == 1; }));
    EXPECT_FALSE(hudShowsOnceSettled());
}

// The sheet's picture is the room's picture fetched from its address, not the cover as it shows at
// the tap (the placeholder while the cover is on its way); the cover only when the fetch fails.
TEST_F(LiveRoomFrameTest, TheSharedPictureIsFetchedFromTheRoomsAddress)
{
    // The tests use the local share service, which records the sheets it presents.
    auto* share = static_cast<LocalShareService*>(ShareService::shared());
    server.setReply(
        QStringLiteral("room.png"), { .body = TestPictures::encoded(Qt::red, "PNG", QSize(40, 30)), .contentType = "image/png", .delayMs = 300 });
    open(room(0, QJsonObject{ { "img", server.baseUrl() + QStringLiteral("room.png") } }));
    ASSERT_TRUE(waitUntil([this] { return screen->liveShareBtn() && screen->detailModel(); }));
    tapView(screen->liveShareBtn());
    ASSERT_TRUE(waitUntil([&] { return share->presentedSheets().size() == 1; }));
    // Red at (5, 5) shows that the sheet holds the fetched picture and not the placeholder.
    EXPECT_EQ(share->presentedSheets().constLast().image.pixelColor(5, 5), QColor(Qt::red));
    ASSERT_TRUE(share->cancelShareSheet());
    advance(500);

    // An address that gives no picture: the cover as it shows.
    screen->setDetailModel(LiveDetailModel::instanceFromDict(room(0, QJsonObject{ { "img", server.baseUrl() + QStringLiteral("missing.png") } })));
    server.setReply(QStringLiteral("missing.png"), { .body = "no", .contentType = "text/plain", .status = 404 });
    tapView(screen->liveShareBtn());
    ASSERT_TRUE(waitUntil([&] { return share->presentedSheets().size() == 2; }));
    // Without a fetched picture, the sheet carries the cover as it shows.
    EXPECT_EQ(share->presentedSheets().constLast().image, screen->imgView()->image().toImage());
    ASSERT_TRUE(share->cancelShareSheet());
}

TEST_F(LiveRoomFrameTest, SharingNeedsTheDetailAndReportsOnlyACompletedShare)
{
    auto* share = static_cast<LocalShareService*>(ShareService::shared());
    server.setReply(kShare, envelope(QJsonValue()));
    // The detail is delayed 300 ms, so the first tap comes before the room has its detail.
    server.setReply(QStringLiteral("QueryLiveDetail"), ScriptedReply{ .body = envelope(room(2)).body, .delayMs = 300 });
    auto* controller = new UserLiveDetailViewController;
    controller->setLiveID(QStringLiteral("9"));
    // Points the fixture's screen at this controller, so the helpers work before any open().
    screen = controller;
    frame->stack(0)->pushViewController(controller, false);
    ASSERT_TRUE(waitUntil([this] { return screen->liveShareBtn(); }));
    tapView(screen->liveShareBtn());
    // Without the detail, a tap presents no sheet.
    EXPECT_TRUE(share->presentedSheets().isEmpty());
    ASSERT_TRUE(waitUntil([this] { return screen->liveView(); }));

    tapView(screen->liveShareBtn());
    ASSERT_EQ(share->presentedSheets().size(), 1);
    // The default share text for this target is built from the detail's fields.
    EXPECT_TRUE(share->defaultContent().target(ShareContent::kSina).text.startsWith(QStringLiteral("周末见面会「澜叶」")));
    ASSERT_TRUE(share->cancelShareSheet());
    ASSERT_TRUE(waitForIdleNetwork());
    // A cancelled sheet reports nothing to the server.
    EXPECT_EQ(server.requestCount(kShare), 0);

    // The cancelled sheet slides away before the next tap.
    advance(500);
    tapView(screen->liveShareBtn());
    // Choosing a target completes the share, which is reported once with the room's id and type 3.
    ASSERT_TRUE(share->chooseTarget(QStringLiteral("qq")));
    ASSERT_TRUE(waitForAnswered(kShare, 1));
    EXPECT_EQ(server.lastRequest(kShare).params.value("contentId"), QStringLiteral("9"));
    EXPECT_EQ(server.lastRequest(kShare).params.value("type"), QStringLiteral("3"));
    EXPECT_TRUE(toasts().contains(QStringLiteral("分享成功！")));
}
