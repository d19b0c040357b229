// A user's activities (joined and collected, side by side) and collected trails page twenty rows
// at a time, each list on its own; rows open their screens, and a row no longer held opens nothing.
#include "MineScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "mine/lists/MyActivityViewController.h"
#include "mine/lists/MyStarTraceViewController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "support/ManualClock.h"
#include "support/RoutePrinter.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

// Action names the scripted server answers for the joined, collected and trail lists.
const QString kJoined = u"QueryUserJoinAct"_s;
const QString kCollected = u"QueryUserCollectAct"_s;
const QString kTrails = u"QueryUserCollectStarTrail"_s;

// `count` rows named from `first` on, activities or trails.
QJsonArray rows(int count, int first = 0, const char* idKey = "actInfoId")
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { QLatin1StringView(idKey), QString::number(first + i) }, { "title", u"第%1"_s.arg(first + i) } });
    return list;
}
QJsonArray trails(int count, int first = 0) { return rows(count, first, "starTrailInfoId"); }

class MyListsTest : public MineScreen
{
protected:
    void SetUp() override
    {
        MineScreen::SetUp();
        logIn(u"S-1"_s, u"10001"_s);
        // These destinations open bare pages from now on, so tapping a row records its route in
        // `opened` instead of showing the real screen.
        recordRoutes({ Destination::ActOrderDetail, Destination::ActivityDetail, Destination::TrailDetail });
    }

    MyActivityViewController* showActivities(int viewType = 0, const QString& userId = {})
    {
        // Counts taken before the push let the waits below work for a second screen in the same
        // test. Both lists are asked for on showing, and the idle wait lets their replies land
        // before the caller checks rows.
        const int joined = server.requestCount(kJoined);
        const int collected = server.requestCount(kCollected);
        auto* screen = new MyActivityViewController;
        screen->setViewType(viewType);
        screen->setUserId(userId);
        push(screen);
        EXPECT_TRUE(server.waitForRequests(kJoined, joined + 1));
        EXPECT_TRUE(server.waitForRequests(kCollected, collected + 1));
        EXPECT_TRUE(waitForIdleNetwork());
        return screen;
    }
    MyStarTraceViewController* showTrails(int viewType = 0, const QString& userId = {})
    {
        const int before = server.requestCount(kTrails);
        auto* screen = new MyStarTraceViewController;
        screen->setViewType(viewType);
        screen->setUserId(userId);
        push(screen);
        EXPECT_TRUE(server.waitForRequests(kTrails, before + 1));
        EXPECT_TRUE(waitForIdleNetwork());
        return screen;
    }
    // Runs `act` and waits for the one request of `action` it sends to be answered.
    void answered(const QString& action, const std::function<void()>& act)
    {
        const int before = server.requestCount(action);
        act();
        ASSERT_TRUE(server.waitForRequests(action, before + 1));
        ASSERT_TRUE(waitForIdleNetwork());
    }
};

QString titleOf(ViewController* screen)
{
    // Gives an empty string when the title view is not a plain label.
    auto* label = qobject_cast<QLabel*>(screen->navigationItem()->titleView());
    return label ? label->text() : QString();
}

} // namespace

TEST_F(MyListsTest, OwnListsSendAnEmptyUserAndAnotherUsersListsSendHisId)
{
    // Own lists (type 0, no user) send an empty userId. Another user's lists send his id, and the
    // titles switch to the TA forms.
    const struct
    {
        int viewType;
        const char* userId;
        const char* sent;
        const char* activities;
        const char* trails;
    } cases[] = { { 0, "", "", "我的活动", "我的星踪" }, { 1, "10002", "10002", "TA的活动", "TA收藏的星踪" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.activities);
        // Cleared each round so lastRequest reflects only this case's screens.
        server.clearRequests();
        // Every first load asks from row 0 with a page size of 20.
        const QMap<QString, QString> sent{ { "se", "S-1" }, { "startRow", "0" }, { "pageSize", "20" }, { "userId", QString::fromUtf8(c.sent) } };
        MyActivityViewController* activities = showActivities(c.viewType, QString::fromUtf8(c.userId));
        EXPECT_EQ(titleOf(activities), QString::fromUtf8(c.activities));
        EXPECT_EQ(server.lastRequest(kJoined).params, sent);
        EXPECT_EQ(server.lastRequest(kCollected).params, sent);
        MyStarTraceViewController* trailsScreen = showTrails(c.viewType, QString::fromUtf8(c.userId));
        EXPECT_EQ(titleOf(trailsScreen), QString::fromUtf8(c.trails));
        EXPECT_EQ(server.lastRequest(kTrails).params, sent);
        // Back to the root so the next case's screens are pushed above it on an otherwise empty
        // stack.
        frame->stack(0)->popToRootViewControllerAnimated(false);
    }
}

TEST_F(MyListsTest, PullUpsAskForRow20Then40AndAPageNotHadIsAskedForAgain)
{
    server.setEnvelope(kTrails, 0, trails(20));
    MyStarTraceViewController* screen = showTrails();
    // A full page of 20 leaves the footer idle, so another pull-up may ask for more.
    EXPECT_EQ(screen->starTraceTableView()->refreshFooter()->state(), RefreshComponent::State::Idle);
    server.setEnvelope(kTrails, 0, trails(20, 20));
    answered(kTrails, [&] { screen->pullUp(); });
    EXPECT_EQ(server.lastRequest(kTrails).params.value("startRow"), u"20"_s);

    // Refused, then failed: the next pull-up asks for row 40 again.
    server.setEnvelope(kTrails, 4, trails(20, 99));
    answered(kTrails, [&] { screen->pullUp(); });
    EXPECT_EQ(server.lastRequest(kTrails).params.value("startRow"), u"40"_s);
    // The refused reply (code 4) shows no toast and adds none of its rows.
    EXPECT_TRUE(frame->toastTexts().isEmpty());
    // A 500 with an empty body counts as failed and shows the 加载失败 toast.
    server.setReply(kTrails, ScriptedReply{ {}, "text/html", 500 });
    answered(kTrails, [&] { screen->pullUp(); });
    EXPECT_TRUE(waitUntil([&] { return frame->toastTexts().contains(u"加载失败"_s); }));
    server.setEnvelope(kTrails, 0, trails(3, 40));
    answered(kTrails, [&] { screen->pullUp(); });
    // Neither the refused nor the failed page moved the start row. 20 + 20 + 3 rows gives 43 with
    // last id 42, and fewer than 20 rows marks no more data.
    EXPECT_EQ(server.lastRequest(kTrails).params.value("startRow"), u"40"_s);
    EXPECT_EQ(screen->dataArr().size(), 43);
    EXPECT_EQ(screen->dataArr().last().starTrailInfoID, u"42"_s);
    EXPECT_EQ(screen->starTraceTableView()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);
}

TEST_F(MyListsTest, TheTwoActivityListsPageAndFailApart)
{
    server.setEnvelope(kJoined, 0, rows(20));
    server.setEnvelope(kCollected, 0, rows(3, 100));
    MyActivityViewController* screen = showActivities();
    EXPECT_EQ(screen->joinDataArr().size(), 20);
    EXPECT_EQ(screen->collectDataArr().size(), 3);
    // Each list sets its own footer: 20 rows leave the joined one idle, and 3 rows mark the
    // collected one as finished.
    EXPECT_EQ(screen->joinedAtyTabView()->refreshFooter()->state(), RefreshComponent::State::Idle);
    EXPECT_EQ(screen->collectedAtyTabView()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);

    server.setEnvelope(kJoined, 0, rows(20, 20));
    // Pulling up only the joined list asks from 20, then from 40. 20 + 20 + 1 gives 41 rows.
    answered(kJoined, [&] { screen->pullUp(MyActivityViewController::Joined); });
    EXPECT_EQ(server.lastRequest(kJoined).params.value("startRow"), u"20"_s);
    server.setEnvelope(kJoined, 0, rows(1, 40));
    answered(kJoined, [&] { screen->pullUp(MyActivityViewController::Joined); });
    EXPECT_EQ(server.lastRequest(kJoined).params.value("startRow"), u"40"_s);
    EXPECT_EQ(screen->joinDataArr().size(), 41);

    // The collected list fails: its own header and footer end, the joined list is untouched.
    server.setReply(kCollected, ScriptedReply{ {}, "text/html", 500 });
    screen->collectedAtyTabView()->refreshHeader()->beginRefreshing();
    EXPECT_TRUE(screen->collectedAtyTabView()->refreshHeader()->isRefreshing());
    // Two requests of the collected list: the first load and this refresh.
    ASSERT_TRUE(server.waitForRequests(kCollected, 2));
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(u"加载失败"_s); }));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_FALSE(screen->collectedAtyTabView()->refreshHeader()->isRefreshing());
    // The failed refresh leaves the collected list empty where it held 3 rows before, while the
    // joined list keeps its 41.
    EXPECT_TRUE(screen->collectDataArr().isEmpty());
    EXPECT_EQ(screen->joinDataArr().size(), 41);
}

TEST_F(MyListsTest, TabsAndSwipesMoveTheIndicatorAndSelectTheirTab)
{
    MyActivityViewController* screen = showActivities();
    const double w = Screen::width();
    EXPECT_TRUE(screen->tabButton(MyActivityViewController::Joined)->isSelected());
    // The manual clock drives the animations, so the indicator is checked after 300 ms of
    // simulated time rather than after real waits.
    ManualClock clock;
    tapThroughWindow(screen->tabButton(MyActivityViewController::Collected));
    clock.advance(300);
    // The indicator sits 10 in from the left of its tab's half: 10 for joined and width/2 + 10 for
    // collected. On a 375-wide screen that is 197.5.
    EXPECT_EQ(screen->indicator()->left(), w / 2 + 10);
    EXPECT_FALSE(screen->tabButton(MyActivityViewController::Joined)->isSelected());

    ScrollView* pages = screen->bgScrollView();
    const auto resting = [pages] { return !pages->isMoving() && !pages->isDragging(); };
    swipeThroughWindow(pages, Swipe::Right);
    // Waits in simulated time, for up to 2000 ms, until the pager neither moves nor is dragged.
    ASSERT_TRUE(clock.advanceUntil(resting, 2000));
    clock.advance(300);
    EXPECT_EQ(screen->indicator()->left(), 10);
    EXPECT_EQ(screen->selectedTab(), screen->tabButton(MyActivityViewController::Joined));

    // A table coming to rest changes nothing; the pager on the right half selects "收藏的活动".
    screen->scrollViewDidEndDecelerating(screen->collectedAtyTabView());
    // Only the pager coming to rest picks a tab; a table's deceleration ending must leave joined
    // selected.
    EXPECT_EQ(screen->selectedTab(), screen->tabButton(MyActivityViewController::Joined));
    swipeThroughWindow(pages, Swipe::Left);
    ASSERT_TRUE(clock.advanceUntil(resting, 2000));
    clock.advance(300);
    EXPECT_EQ(screen->selectedTab()->currentTitle(), u"收藏的活动"_s);
    EXPECT_EQ(screen->indicator()->left(), w / 2 + 10);
}

TEST_F(MyListsTest, EachRowKindOpensItsScreen)
{
    // Ids 7, 8 and 9 tell the rows apart in the routes checked at the end.
    server.setEnvelope(kJoined, 0, rows(1, 7));
    server.setEnvelope(kCollected, 0, rows(1, 8));
    server.setEnvelope(kTrails, 0, trails(1, 9));
    MyActivityViewController* own = showActivities();
    // An own joined activity opens its order, and backTo returns to the list before the next tap.
    tapRowThroughWindow(own->joinedAtyTabView(), IndexPath(0, 0));
    backTo(own);
    showPage(own->tabButton(MyActivityViewController::Collected), own->bgScrollView(), 1);
    tapRowThroughWindow(own->collectedAtyTabView(), IndexPath(0, 0));
    // Tapping in the collected table leaves no row selected in the joined one.
    EXPECT_TRUE(own->joinedAtyTabView()->indexPathsForSelectedRows().isEmpty());
    // Another user's joined activity opens the activity, not an order of the logged-in user.
    MyActivityViewController* his = showActivities(1, u"10002"_s);
    tapRowThroughWindow(his->joinedAtyTabView(), IndexPath(0, 0));
    MyStarTraceViewController* trailsScreen = showTrails();
    TableView* table = trailsScreen->starTraceTableView();
    tapRowThroughWindow(table, IndexPath(0, 0));
    // A trail row stays selected after opening its screen.
    EXPECT_EQ(table->indexPathsForSelectedRows(), (QList<IndexPath>{ IndexPath(0, 0) }));
    // The routes are listed in the order of the taps: own joined, own collected, the other user's
    // joined, then the trail.
    EXPECT_EQ(opened,
        (QList<Route>{ Route::actOrderDetail(u"7"_s), Route::activityDetail(u"8"_s), Route::activityDetail(u"7"_s), Route::trailDetail(u"9"_s) }));
}

TEST_F(MyListsTest, APullDownEmptiesTheTableAtOnceAndARowTappedMeanwhileOpensNothing)
{
    server.setEnvelope(kJoined, 0, rows(2));
    server.setEnvelope(kTrails, 0, trails(2));
    MyActivityViewController* activities = showActivities();
    MyStarTraceViewController* trailsScreen = showTrails();

    // An empty page answered after 300 ms, so the checks below run while it is still on its way.
    server.setReply(kTrails, ScriptedReply{ R"({"errorcode":0,"datastr":[]})", "text/html", 200, 300 });
    // Taken before the pull-down, while the second row still exists.
    const QPoint trailRow = rowCentreInTable(trailsScreen->starTraceTableView(), IndexPath(0, 1));
    trailsScreen->pullDown();
    // The table is emptied at once, before the reply arrives.
    EXPECT_EQ(trailsScreen->starTraceTableView()->numberOfRowsInSection(0), 0);
    // The tap lands where a row used to be; with no row there, nothing opens.
    tapThroughWindow(trailsScreen->starTraceTableView(), trailRow);
    ASSERT_TRUE(server.waitForRequests(kTrails, 2));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(trailsScreen->dataArr().isEmpty());
    // An empty page marks the list as having no more data.
    EXPECT_EQ(trailsScreen->starTraceTableView()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);

    backTo(activities);
    server.setReply(kJoined, ScriptedReply{ R"({"errorcode":0,"datastr":[]})", "text/html", 200, 300 });
    const QPoint activityRow = rowCentreInTable(activities->joinedAtyTabView(), IndexPath(0, 0));
    activities->pullDown(MyActivityViewController::Joined);
    EXPECT_EQ(activities->joinedAtyTabView()->numberOfRowsInSection(0), 0);
    tapThroughWindow(activities->joinedAtyTabView(), activityRow);
    ASSERT_TRUE(server.waitForRequests(kJoined, 2));
    ASSERT_TRUE(waitForIdleNetwork());
    // A pull-down asks from row 0 again.
    EXPECT_EQ(server.lastRequest(kJoined).params.value("startRow"), u"0"_s);
    // Neither tap opened any screen.
    EXPECT_TRUE(opened.isEmpty());
}
