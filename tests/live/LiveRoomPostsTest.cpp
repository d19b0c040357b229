// The room's detail and posts: the no-network view and its reload, the live poll chain (anchors,
// order, pull-up, errors and failures, an expired session), ended rooms paged by row offset, the
// recommended trail's row, and what leaving the room stops.
#include "LiveRoomScreen.h"

#include "core/chrome/NoNetworkView.h"
#include "core/navigation/BaseNavigationController.h"
#include "live/UserLiveDetailViewController.h"
#include "platform/foundation/DelayedCalls.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/ScopedScreenFactory.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

namespace {

// Names of the requests the scripted server answers, used to set replies and count requests.
const QString kDetail = QStringLiteral("QueryLiveDetail");
const QString kRefresh = QStringLiteral("QueryLiveImageTextListRefresh");
const QString kPage = QStringLiteral("QueryLiveImageTextListPage");
const QString kEnded = QStringLiteral("QueryLiveImageTextList");
const QString kTrail = QStringLiteral("QueryStarTrailDetail");

class LiveRoomPostsTest : public LiveRoomScreen
{
protected:
    // The pull-up footer of the posts table.
    RefreshFooter* footer() const { return screen->liveTabView()->refreshFooter(); }
    bool emptyLabelShows() const { return !screen->emptyLab()->isHidden(); }
    // A live poll sends either a refresh or a page request, so both are counted as polls.
    int polls() const { return server.requestCount(kRefresh) + server.requestCount(kPage); }
};

} // namespace

TEST_F(LiveRoomPostsTest, AFailedDetailShowsTheNoNetworkViewWhoseReloadAsksAgain)
{
    // Pushes the room without waiting for its detail.
    push(room(0));
    // Before the request arrives: a refusal first.
    server.setReply(kDetail, envelope(QJsonValue(), 3, QStringLiteral("没有")));
    ASSERT_TRUE(waitForAnswered(kDetail, 1));
    // A refused detail shows the no-network view, with no live view behind it.
    ASSERT_TRUE(screen->noNetView());
    EXPECT_FALSE(screen->noNetView()->isHidden());
    EXPECT_FALSE(hudShowsOnceSettled());
    EXPECT_FALSE(screen->liveView());

    // Once the spinner has faded out, the reload shows it again.
    advance(1000);
    // A dropped reply, a transport failure, also keeps the no-network view.
    server.setReply(kDetail, dropped());
    tapThroughWindow(screen->noNetView()->reloadBtn());
    EXPECT_TRUE(hudShows());
    ASSERT_TRUE(waitForAnswered(kDetail, 2));
    EXPECT_FALSE(screen->noNetView()->isHidden());
    EXPECT_FALSE(hudShowsOnceSettled());

    advance(1000);
    server.setReply(kDetail, envelope(room(0)));
    // Counts the requests asked so far rather than assuming two, since a dropped request may be
    // sent again.
    const int asked = server.requestCount(kDetail);
    tapThroughWindow(screen->noNetView()->reloadBtn());
    ASSERT_TRUE(waitForAnswered(kDetail, asked + 1));
    EXPECT_TRUE(screen->noNetView()->isHidden());
    ASSERT_TRUE(screen->liveView());
    // An upcoming room loads no posts and ends its spinner with the detail.
    EXPECT_FALSE(hudShowsOnceSettled());
    // An upcoming room shows its waiting text in the empty label.
    EXPECT_EQ(screen->emptyLab()->text(), QStringLiteral("敬请期待~"));
    EXPECT_TRUE(emptyLabelShows());
    // Ten seconds pass with no poll and no ended-room request.
    advance(10000);
    EXPECT_EQ(polls() + server.requestCount(kEnded), 0);
}

TEST_F(LiveRoomPostsTest, ARoomOfAnUnknownStateEndsItsSpinnerWithTheDetail)
{
    // State 5 belongs to no known kind of room.
    open(room(5));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_FALSE(hudShowsOnceSettled());
    EXPECT_EQ(screen->emptyLab()->text(), QStringLiteral("暂无图文直播数据~"));
    // The label gets its general empty text but stays hidden.
    EXPECT_FALSE(emptyLabelShows());
}

TEST_F(LiveRoomPostsTest, LivePollsRefreshFromTheNewestPostAndPutNewerPostsOnTop)
{
    // Replies queued for the same name are served in order: posts 5 and 6 first, then 7 and 8.
    server.enqueueReply(kRefresh, envelope(posts(2, 5)));
    server.enqueueReply(kRefresh, envelope(posts(2, 7)));
    open(room(1));
    ASSERT_TRUE(waitForAnswered(kRefresh, 1));
    // The first refresh is anchored at 0, asks for 10 posts, and names room 9.
    EXPECT_EQ(server.lastRequest(kRefresh).params.value("imageTextId"), QStringLiteral("0"));
    EXPECT_EQ(server.lastRequest(kRefresh).params.value("pageSize"), QStringLiteral("10"));
    EXPECT_EQ(server.lastRequest(kRefresh).params.value("liveInfoId"), QStringLiteral("9"));
    EXPECT_EQ(postIDs(), QStringList({ "5", "6" }));
    EXPECT_FALSE(emptyLabelShows());

    // At 2999 ms no second poll has gone out and no spinner shows. The next millisecond reaches
    // 3000 and sends it.
    advance(2999);
    EXPECT_FALSE(hudShows());
    EXPECT_EQ(server.requestCount(kRefresh), 1);
    advance(1);
    ASSERT_TRUE(waitForAnswered(kRefresh, 2));
    // The next refresh is anchored at the newest post held, id 5, which is the top row.
    EXPECT_EQ(server.lastRequest(kRefresh).params.value("imageTextId"), QStringLiteral("5"));
    // A refresh answer goes above what is held, in the order received.
    EXPECT_EQ(postIDs(), QStringList({ "7", "8", "5", "6" }));
    EXPECT_EQ(screen->liveTabView()->numberOfRowsInSection(0), 4);
}

TEST_F(LiveRoomPostsTest, PullUpMakesTheNextPollAPageRequestFromTheOldestPost)
{
    server.enqueueReply(kRefresh, envelope(posts(2, 5)));
    // The page reply holds posts 1 to 3.
    server.enqueueReply(kPage, envelope(posts(3, 1)));
    open(room(1));
    ASSERT_TRUE(waitForAnswered(kRefresh, 1));

    // A pull-up only marks the next poll as a page request; no request goes out until the poll
    // timer fires.
    footer()->beginRefreshing();
    ASSERT_TRUE(waitUntil([this] { return !screen->isRefresh(); }));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kPage), 0);
    advance(3000);
    ASSERT_TRUE(waitForAnswered(kPage, 1));
    // A page is anchored at the oldest post held, id 6, and its answer goes below the rows held.
    EXPECT_EQ(server.lastRequest(kPage).params.value("imageTextId"), QStringLiteral("6"));
    EXPECT_EQ(postIDs(), QStringList({ "5", "6", "1", "2", "3" }));
    // isRefresh is true again after the page, so the following poll refreshes.
    EXPECT_TRUE(screen->isRefresh());
    // A short page that holds posts leaves the footer ready.
    EXPECT_EQ(footer()->state(), RefreshComponent::State::Idle);

    // The next poll refreshes again; an empty page ends paging.
    advance(3000);
    ASSERT_TRUE(waitForAnswered(kRefresh, 2));
    footer()->beginRefreshing();
    ASSERT_TRUE(waitUntil([this] { return !screen->isRefresh(); }));
    advance(3000);
    ASSERT_TRUE(waitForAnswered(kPage, 2));
    // An empty page sets the footer to no more data.
    EXPECT_EQ(footer()->state(), RefreshComponent::State::NoMoreData);
}

TEST_F(LiveRoomPostsTest, ErrorRepliesPollOnQuietlyAndATransportFailureToastsAndWaitsAMinute)
{
    // An error reply with code 4.
    server.setReply(kRefresh, envelope(QJsonValue(), 4, QStringLiteral("忙")));
    open(room(1));
    ASSERT_TRUE(waitForAnswered(kRefresh, 1));
    advance(3000);
    ASSERT_TRUE(waitForAnswered(kRefresh, 2));
    // Error replies poll on every 3 s, with no toast.
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_TRUE(emptyLabelShows());

    server.setReply(kRefresh, dropped());
    advance(3000);
    ASSERT_TRUE(waitForAnswered(kRefresh, 3));
    // A transport failure toasts once.
    EXPECT_EQ(toasts(), QStringList({ QStringLiteral("网络不太稳定哟~") }));
    EXPECT_TRUE(emptyLabelShows());
    // The network stack may send a dropped request once more by itself: count from here.
    const int asked = server.requestCount(kRefresh);
    // After a failure the next poll waits 60000 ms: at 59999 nothing has gone out, and one more
    // millisecond sends it.
    advance(59999);
    EXPECT_EQ(server.requestCount(kRefresh), asked);
    server.setReply(kRefresh, envelope(posts(1)));
    advance(1);
    ASSERT_TRUE(waitForAnswered(kRefresh, asked + 1));
    EXPECT_EQ(postIDs(), QStringList({ "1" }));
}

TEST_F(LiveRoomPostsTest, AnExpiredSessionOnAPollSchedulesNoFurtherPoll)
{
    open(room(1));
    ASSERT_TRUE(waitForAnswered(kRefresh, 1));
    // From here the refresh replies come with code 1, the expired session.
    server.setEnvelope(kRefresh, 1);
    advance(3000);
    ASSERT_TRUE(waitForAnswered(kRefresh, 2));
    // No poll is left pending. The screen may already be gone, so null is passed then.
    EXPECT_EQ(Dispatch::pendingCount(screen ? screen.data() : nullptr, UserLiveDetailViewController::livePollOperation()), 0);
    advance(120000);
    EXPECT_EQ(server.requestCount(kRefresh), 2);
}

// Sizes of the first and second ended-room pages, and whether paging ends after the second.
struct EndedCase
{
    const char* name;
    int firstPage;
    int secondPage;
    bool endsAfterSecond;
};

class EndedRoomTest : public LiveRoomPostsTest, public ::testing::WithParamInterface<EndedCase>
{
};

TEST_P(EndedRoomTest, PagesByRowOffsetAndEndsOnAShortPage)
{
    const EndedCase& c = GetParam();
    server.enqueueReply(kEnded, envelope(posts(c.firstPage, 1)));
    // The second page's ids start at 100, so they do not overlap the first page's.
    server.enqueueReply(kEnded, envelope(posts(c.secondPage, 100)));
    open(room(2));
    ASSERT_TRUE(waitForAnswered(kEnded, 1));
    // Ended rooms page by row offset: the first request asks from row 0.
    EXPECT_EQ(server.lastRequest(kEnded).params.value("startRow"), QStringLiteral("0"));
    EXPECT_EQ(server.lastRequest(kEnded).params.value("pageSize"), QStringLiteral("10"));
    EXPECT_FALSE(hudShowsOnceSettled());
    ASSERT_EQ(footer()->state(), RefreshComponent::State::Idle);

    footer()->beginRefreshing();
    ASSERT_TRUE(waitForAnswered(kEnded, 2));
    // The second request starts at the number of rows held, 10.
    EXPECT_EQ(server.lastRequest(kEnded).params.value("startRow"), QString::number(c.firstPage));
    EXPECT_EQ(screen->imgTextAry().size(), c.firstPage + c.secondPage);
    // A page shorter than 10 (9 or 0) ends paging, and a full page of 10 leaves the footer ready.
    EXPECT_EQ(footer()->state() == RefreshComponent::State::NoMoreData, c.endsAfterSecond);
    // Ended rooms are never polled.
    advance(120000);
    EXPECT_EQ(server.requestCount(kEnded), 2);
    EXPECT_EQ(polls(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, EndedRoomTest,
    ::testing::Values(EndedCase{ "NineEnds", 10, 9, true }, EndedCase{ "TenGoesOn", 10, 10, false }, EndedCase{ "NoneEnds", 10, 0, true }),
    [](const ::testing::TestParamInfo<EndedCase>& info) { return std::string(info.param.name); });

TEST_F(LiveRoomPostsTest, AnEndedRoomToastsAnErrorReplyAndAFailureWithoutAskingAgain)
{
    // An error reply with code 6 toasts its own message and ends paging.
    server.enqueueReply(kEnded, envelope(QJsonValue(), 6, QStringLiteral("图文已下线")));
    open(room(2));
    ASSERT_TRUE(waitForAnswered(kEnded, 1));
    EXPECT_EQ(toasts(), QStringList({ QStringLiteral("图文已下线") }));
    EXPECT_EQ(footer()->state(), RefreshComponent::State::NoMoreData);
    EXPECT_TRUE(emptyLabelShows());

    advance(3000);
    server.setReply(kEnded, dropped());
    // Clears the end state so the footer can start refreshing again.
    footer()->resetNoMoreData();
    footer()->beginRefreshing();
    ASSERT_TRUE(waitForAnswered(kEnded, 2));
    EXPECT_EQ(toasts(), QStringList({ QStringLiteral("网络不太稳定哟~") }));
    // A failure stops the footer refreshing.
    EXPECT_FALSE(footer()->isRefreshing());
    const int asked = server.requestCount(kEnded);
    advance(120000);
    // Nothing is asked again after the failure.
    EXPECT_EQ(server.requestCount(kEnded), asked);
}

TEST_F(LiveRoomPostsTest, TheRecommendedTrailLeadsTheListAndOpensItsDetail)
{
    QStringList opened;
    // For this test, opening a trail detail records the route's id instead of showing the screen.
    ScopedScreenFactory trail(Destination::TrailDetail, [&opened](const Route& route) {
        opened << route.id;
        return new ViewController;
    });
    server.setReply(kTrail, envelope(QJsonObject{ { "starTrailInfoId", "77" }, { "title", "机场街拍" }, { "imgCover", "" } }));
    // The posts answer comes after the trail's.
    server.setReply(kRefresh, ScriptedReply{ .body = envelope(QJsonArray()).body, .delayMs = 400 });
    open(room(1, { { "starTrailInfoId", "77" } }));
    // The trail request names the room's trail id, with isSeachIn "0".
    ASSERT_TRUE(waitForAnswered(kTrail, 1));
    ASSERT_TRUE(waitForAnswered(kRefresh, 1));
    EXPECT_EQ(server.lastRequest(kTrail).params.value("starTrailInfoId"), QStringLiteral("77"));
    EXPECT_EQ(server.lastRequest(kTrail).params.value("isSeachIn"), QStringLiteral("0"));
    // With an empty posts answer, the table holds only the trail's row.
    ASSERT_TRUE(screen->recStarTrail().has_value());
    EXPECT_EQ(screen->liveTabView()->numberOfRowsInSection(0), 1);
    // The empty posts answer shows the label again behind the trail's row.
    EXPECT_TRUE(emptyLabelShows());

    server.setReply(kRefresh, envelope(posts(1)));
    advance(3000);
    ASSERT_TRUE(waitForAnswered(kRefresh, 2));
    ASSERT_EQ(screen->liveTabView()->numberOfRowsInSection(0), 2);
    // Row 1 is a post, so tapping it opens no trail.
    tapRow(screen->liveTabView(), 1);
    // Lets queued calls run, so a late open would show up in the check below.
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_TRUE(opened.isEmpty());
    // Row 0 is the trail, and tapping it opens the detail for id 77.
    tapRow(screen->liveTabView(), 0);
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList({ "77" }));
}

TEST_F(LiveRoomPostsTest, PoppingTheRoomEndsPollingAndAScreenPushedOverItDoesNot)
{
    server.setReply(kRefresh, envelope(posts(1)));
    open(room(1));
    ASSERT_TRUE(waitForAnswered(kRefresh, 1));

    // Covered by another screen the room polls on.
    auto* over = new ViewController;
    // A screen pushed over the room.
    frame->stack(0)->pushViewController(over, false);
    advance(3000);
    ASSERT_TRUE(waitForAnswered(kRefresh, 2));
    frame->stack(0)->popViewControllerAnimated(false);
    // Uncovering the room leaves it running.
    EXPECT_FALSE(screen->isStopped());

    // A poll under way when the room goes is cancelled, and nothing more is asked.
    server.setReply(kRefresh, ScriptedReply{ .body = envelope(posts(1)).body, .delayMs = 300 });
    advance(3000);
    ASSERT_TRUE(server.waitForRequests(kRefresh, 3));
    // Held by a QPointer because the pop may delete the controller.
    const QPointer<UserLiveDetailViewController> room = screen;
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitForIdleNetwork());
    if (room) {
        EXPECT_TRUE(room->isStopped());
        EXPECT_EQ(Dispatch::pendingCount(room.data()), 0);
    }
    advance(120000);
    // No poll follows the pop.
    EXPECT_EQ(server.requestCount(kRefresh), 3);
}

TEST_F(LiveRoomPostsTest, LeavingWhileTheDetailLoadsTakesTheSpinnerAlong)
{
    // The detail is delayed 2 s, so the pop comes while it loads.
    server.setReply(kDetail, ScriptedReply{ .body = envelope(room(1)).body, .delayMs = 2000 });
    auto* controller = new UserLiveDetailViewController;
    controller->setLiveID(QStringLiteral("9"));
    frame->stack(0)->pushViewController(controller, false);
    ASSERT_TRUE(server.waitForRequests(kDetail, 1));
    EXPECT_TRUE(hudShows());
    frame->stack(0)->popViewControllerAnimated(false);
    // The spinner goes with the room.
    EXPECT_FALSE(hudShowsOnceSettled());
    ASSERT_TRUE(waitForIdleNetwork());
    // The detail never reached the room, so no poll was sent.
    EXPECT_EQ(polls(), 0);
}
