// The screens other areas open, each opened as a destination with the inputs its openers give, and
// what arrives: the screen's class, its title, and the first request it sends with those inputs.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <optional>

#include "activities/records/ActDetailModel.h"
#include "app/ApplicationScreens.h"
#include "content/news/records/NewsTypeModel.h"
#include "core/app/GuideView.h"
#include "core/app/MyCustomTabBarController.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Router.h"
#include "core/navigation/ScreenRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/RootLaunch.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

// One opener's case: `name` becomes the test's name through rowName, `screen` is compared with the
// class name Qt reports, and an empty `action` means the screen must send no API request as it
// opens.
struct ContractRow
{
    const char* name;
    // A function rather than a Route, so each route is built when its test runs, after SetUp has
    // registered the screens and logged in, and no Route is built during static initialisation.
    Route (*route)();
    const char* screen;
    QString title;
    QString action;
    // Only the keys listed here are checked on the sent request, each compared as a string; any
    // other parameters it carries are not looked at.
    QVariantMap parameters;
};

// A screen that sets a QLabel as its title view is read through that label; any other screen is
// read through its navigation item's plain title.
QString titleOf(ViewController* screen)
{
    if (auto* label = qobject_cast<QLabel*>(screen->navigationItem()->titleView()))
        return label->text();
    return screen->navigationItem()->title();
}

class ContractTableTest : public ApiTestFixture, public testing::WithParamInterface<ContractRow>
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        // The screens are registered before the frame is built and before any test opens a route,
        // so that Router::open can make every destination in the table.
        registerApplicationScreens();
        frame = std::make_unique<AppFrame>();
        // The token here is the `se` value several rows expect, for example the first trail detail
        // and the tips list.
        logIn(QStringLiteral("SESSION-TOKEN"), QStringLiteral("u1"));
    }
    void TearDown() override
    {
        // The frame and its screens are destroyed before the base fixture tears down, the reverse
        // of the order SetUp built them in.
        frame.reset();
        ApiTestFixture::TearDown();
    }
    std::unique_ptr<AppFrame> frame;
};

// Pairs of rows differ in a single input. Trail detail sends isSeachIn 1 only when opened from
// search results. Followed stars sends an empty otherUserInfoId for one's own list and n-9 for
// another user's. A StarMovieGroup kind other than 2 or 3 (here 0) opens as kind 3, star
// activities.
const ContractRow kRows[] = {
    { "trail detail", [] { return Route::trailDetail("t-1"); }, "TraceDetailViewController", "星踪详情", "QueryStarTrailDetail",
        { { "starTrailInfoId", "t-1" }, { "isSeachIn", "0" }, { "se", "SESSION-TOKEN" } } },
    { "trail detail from search results", [] { return Route::trailDetail("t-2", true); }, "TraceDetailViewController", "星踪详情",
        "QueryStarTrailDetail", { { "starTrailInfoId", "t-2" }, { "isSeachIn", "1" } } },
    { "itinerary", [] { return Route::starItinerary("s-1", "林知夏", "http://h/1.png"); }, "TravelViewController", "林知夏的行程",
        "QueryStarJourneyCalendar", { { "starInfoId", "s-1" } } },
    { "all trails today s picks", [] { return Route::allStarTrails("24"); }, "AllStarTrailViewController", "所有星踪", "QueryStarTrailList",
        { { "typeId", "24" }, { "startRow", "0" } } },
    { "all trails hot", [] { return Route::allStarTrails("25"); }, "AllStarTrailViewController", "所有星踪", "QueryStarTrailList",
        { { "typeId", "25" } } },
    { "all trails unfiltered", [] { return Route::allStarTrails(""); }, "AllStarTrailViewController", "所有星踪", "QueryStarTrailList",
        { { "typeId", "" } } },
    { "tip form", [] { return Route::to(Destination::TipForm); }, "BrokeNewsStarTraceVC", "爆料星踪", {}, {} },
    { "tips list", [] { return Route::to(Destination::TipsList); }, "BrokeListViewController", "星踪爆料", "QueryUserAddStarTrailList",
        { { "se", "SESSION-TOKEN" }, { "startRow", "0" } } },
    { "star directory", [] { return Route::to(Destination::StarDirectory); }, "AllStarViewController", "星星", "QueryAllStarList", {} },
    { "own followed stars", [] { return Route::to(Destination::FollowedStars); }, "MyStarViewController", "我的星星", "QueryUserFocusStarList",
        { { "otherUserInfoId", "" }, { "se", "SESSION-TOKEN" } } },
    { "another user s followed stars", [] { return Route::to(Destination::FollowedStars, "n-9"); }, "MyStarViewController", "TA关注的明星",
        "QueryUserFocusStarList", { { "otherUserInfoId", "n-9" } } },
    { "news detail", [] { return Route::newsDetail("n-1"); }, "NewsDetailViewController", "星闻正文", "QueryNewsDetail",
        { { "newsInfoId", "n-1" } } },
    { "news channel", [] { return Route::newsList("c-3", "娱乐"); }, "NewsViewController", "娱乐", "QueryNewsListByType",
        { { "newsTypeId", "c-3" }, { "startRow", "0" } } },
    { "news channels",
        [] {
            // This opener hands over its channels as records in the route's extras rather than as
            // a parameter: one NewsTypeModel built from a JSON object that holds only newsTypeId.
            Route route = Route::to(Destination::NewsCategories);
            route.extras.records
                = QVariant::fromValue(QList<NewsTypeModel>{ NewsTypeModel::instanceFromDict(QJsonObject{ { "newsTypeId", "c1" } }) });
            return route;
        },
        "NewsCategoryViewController", "更多频道", {}, {} },
    { "comics", [] { return Route::to(Destination::Comics); }, "MireloCartoonVC", "澜叶漫画", "QueryNewsListByType", { { "newsTypeId", "8" } } },
    { "star movie group", [] { return Route::to(Destination::StarMovieGroup, "2"); }, "StarMovieGroupVC", "星影团", "QueryNewsListByType",
        { { "newsTypeId", "5" } } },
    { "star activities", [] { return Route::to(Destination::StarMovieGroup, "3"); }, "StarMovieGroupVC", "明星活动", "QueryNewsListByType",
        { { "newsTypeId", "4" } } },
    { "another kind reads as star activities", [] { return Route::to(Destination::StarMovieGroup, "0"); }, "StarMovieGroupVC", "明星活动",
        "QueryNewsListByType", { { "newsTypeId", "4" } } },
    { "activity detail", [] { return Route::activityDetail("a-1"); }, "ActivityDetailViewController", "活动详情", "QueryActDetail",
        { { "actId", "a-1" } } },
    { "order detail", [] { return Route::actOrderDetail("a-2"); }, "ApplyViewController", "订单详情", "QueryUserJoinActDetail",
        { { "actId", "a-2" }, { "se", "SESSION-TOKEN" } } },
    { "apply form",
        [] {
            // The form receives the activity as a shared model, and its JoinWriteInfo request must
            // carry the model's actInfoId.
            return Route::infoEdit(std::make_shared<ActDetailModel>(ActDetailModel::instanceFromDict(QJsonObject{ { "actInfoId", "a-3" } })));
        },
        "InfoEditViewController", "报名信息", "JoinWriteInfo", { { "actInfoId", "a-3" } } },
    { "settings", [] { return Route::settings("wx", "", "qq"); }, "SetViewController", "设置", {}, {} },
    { "profile editor", [] { return Route::to(Destination::ProfileEditor); }, "EditViewController", "个人资料", {}, {} },
};

// Only SetUp and TearDown are reused from the parameterised fixture; the web page test is a plain
// TEST_F.
class ContractWebPageTest : public ContractTableTest
{
};

// The application's root as the start-up installs it, every area's screens registered, on manual
// time so that the launch advertisement waits.
class ContractRootTest : public ApiTestFixture, protected RootLaunch
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        registerApplicationScreens();
        logIn(QStringLiteral("SESSION-TOKEN"), QStringLiteral("u1"));
        // The flag is set before launchRoot runs.
        UserDefaults::standard().setBool(true, GuideView::firstRunFlagKey());
        launchRoot();
    }
    void TearDown() override
    {
        // In-flight requests are waited for before the root closes, so that no reply arrives after
        // the root is gone.
        waitForIdleNetwork();
        closeRoot();
        ApiTestFixture::TearDown();
    }
    ManualClock clock;
};

// `stackAfterSwipe` is the stack depth expected once the swipe and its transition have ended;
// every row expects the root alone.
struct SwipeRow
{
    const char* name;
    // The screen pushed over the tab's root, if any.
    std::optional<Route> (*pushed)();
    int stackAfterSwipe;
};

class ContractSwipeBackTest : public ApiTestFixture, public testing::WithParamInterface<SwipeRow>
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        registerApplicationScreens();
        logIn(QStringLiteral("SESSION-TOKEN"), QStringLiteral("u1"));
        frame = std::make_unique<AppFrame>();
    }
    void TearDown() override
    {
        // The network is waited on before the frame goes, as in ContractRootTest.
        waitForIdleNetwork();
        frame.reset();
        ApiTestFixture::TearDown();
    }

    // A finger from the window's left edge two thirds across, as a user swipes back.
    void swipeFromTheLeftEdge()
    {
        QWindow* handle = frame->window()->windowHandle();
        // The press starts 4 px from the left edge and ends at x 250, so the drag covers 246 px at
        // a fixed height.
        const QPoint from(4, 400);
        const QPoint to(250, 400);
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        // There are five moves 30 ms apart. For example, i = 1 gives 246 / 5 = 49.2, which rounds
        // to a 49 px step and lands at x 53; i = 5 lands exactly on `to`.
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(handle, from + (to - from) * i / 5, 30);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to, 30);
    }

    ManualClock clock;
    std::unique_ptr<AppFrame> frame;
};

// Pushing any one of these three screens gives a two-screen stack, and a swipe takes it back to
// the root alone.
const SwipeRow kSwipeRows[] = {
    { "the root alone", [] { return std::optional<Route>(); }, 1 },
    { "a trail over the root", [] { return std::optional<Route>(Route::trailDetail("t-1")); }, 1 },
    { "an itinerary over the root", [] { return std::optional<Route>(Route::starItinerary("s-1", "林知夏", "")); }, 1 },
    { "a news page over the root", [] { return std::optional<Route>(Route::newsDetail("n-1")); }, 1 },
};

} // namespace

TEST_P(ContractTableTest, OpensWithTheInputsItIsGiven)
{
    const ContractRow& row = GetParam();
    QPointer<ViewController> screen = Router::open(row.route());
    ASSERT_FALSE(screen.isNull());
    EXPECT_STREQ(screen->metaObject()->className(), row.screen);
    EXPECT_EQ(titleOf(screen), row.title);
    // All requests the opening started must have finished before the server's record is read, or a
    // late request would be missed.
    ASSERT_TRUE(waitForIdleNetwork());
    QStringList actions;
    for (const RecordedRequest& request : server.requests()) {
        // Only requests under the API path count, so picture or page loads by the screen do not
        // change the list of actions.
        if (request.path.startsWith(QLatin1String("/mirelo-war-2.0.0/")))
            actions << request.action;
    }
    if (row.action.isEmpty()) {
        EXPECT_EQ(actions, QStringList()) << "a screen that loads nothing on opening";
        return;
    }
    ASSERT_FALSE(actions.isEmpty());
    // Only the first API action is compared; a screen may send more afterwards.
    EXPECT_EQ(actions.first(), row.action);
    // The parameters are checked on the latest request with the row's action, which is the first
    // one unless the screen repeated that action.
    const RecordedRequest sent = server.lastRequest(row.action);
    for (auto it = row.parameters.cbegin(); it != row.parameters.cend(); ++it)
        EXPECT_EQ(sent.params.value(it.key()), it.value().toString()) << it.key().toStdString();
}

// The shared web page loads the address it is opened with and keeps its title to itself: it hides
// the navigation bar and offers its own buttons.
TEST_F(ContractWebPageTest, LoadsItsAddressUnderNoBar)
{
    // The reply is served at once, whole, with no delay and no drop, so any failure points at the
    // page rather than the server.
    server.setReply(QStringLiteral("contract.html"), ScriptedReply{ .body = "<html><head><title>t</title></head><body>正文</body></html>",
                                                         .contentType = "text/html; charset=utf-8",
                                                         .status = 200,
                                                         .delayMs = 0,
                                                         .drop = ScriptedReply::Drop::None,
                                                         .extraHeaders = {} });
    // The route carries the full address on the scripted server and a title; the test checks the
    // bar is hidden, not the title.
    QPointer<ViewController> screen = Router::open(Route::webPage(server.baseUrl() + QStringLiteral("contract.html"), QStringLiteral("正文")));
    ASSERT_FALSE(screen.isNull());
    EXPECT_STREQ(screen->metaObject()->className(), "WebViewController");
    // The engine starts on first use, which takes a while under the sanitizers.
    EXPECT_TRUE(server.waitForRequests(QStringLiteral("contract.html"), 1, 60000));
    ASSERT_NE(screen->navigationController(), nullptr);
    EXPECT_TRUE(screen->navigationController()->isNavigationBarHidden());
}

// Each row in kRows becomes one test, named from its `name` field.
INSTANTIATE_TEST_SUITE_P(EachOpener, ContractTableTest, testing::ValuesIn(kRows), rowName<ContractRow>);

// The root tab bar makes its three tab roots from their destinations, without inputs, each the root
// of a navigation stack of its own.
TEST_F(ContractRootTest, TheThreeTabRootsEachInAStackOfItsOwn)
{
    // The class names are listed in tab order, so index i is also the tab index.
    const char* roots[] = { "HomeViewController", "SearchViewController", "FindViewController" };
    // Built once the launch's first frame, the advertisement alone, is out.
    ASSERT_TRUE(waitUntil([this] { return tabs->viewControllers().size() == 3; }));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(roots[i]);
        auto* stack = qobject_cast<BaseNavigationController*>(tabs->viewControllers().at(i));
        ASSERT_NE(stack, nullptr);
        // Exactly one screen per stack: a tab root must not open with anything pushed over it.
        ASSERT_EQ(stack->viewControllers().size(), 1);
        EXPECT_STREQ(stack->viewControllers().first()->metaObject()->className(), roots[i]);
    }
    // The first tab is the one selected at launch.
    EXPECT_EQ(tabs->selectedIndex(), 0);
}

// A swipe from the left edge goes back only where a screen is stacked over the root.
TEST_P(ContractSwipeBackTest, GoesBackOnlyOverTheRoot)
{
    const SwipeRow& row = GetParam();
    // The test works on the stack the frame gives for tab 0.
    BaseNavigationController* stack = frame->stack(0);
    ASSERT_NE(stack, nullptr);
    // An empty optional means no push, and the swipe is made over the root alone.
    if (const std::optional<Route> route = row.pushed()) {
        ASSERT_NE(Router::open(*route, stack), nullptr);
        // Time advances on the manual clock until the push animation ends, up to 2000 ms of that
        // clock, so both screens are on the stack before it is counted.
        ASSERT_TRUE(clock.advanceUntil([&] { return !stack->isTransitioning(); }, 2000));
        ASSERT_EQ(stack->viewControllers().size(), 2);
        // The back gesture may begin only when a screen sits above the root; with the root alone
        // it is refused.
        EXPECT_TRUE(stack->gestureRecognizerShouldBegin());
    } else {
        EXPECT_FALSE(stack->gestureRecognizerShouldBegin());
    }
    swipeFromTheLeftEdge();
    // The swipe's transition, if one started, is run out on the manual clock before the stack is
    // counted.
    EXPECT_TRUE(clock.advanceUntil([&] { return !stack->isTransitioning(); }, 2000));
    EXPECT_EQ(stack->viewControllers().size(), row.stackAfterSwipe);
}

INSTANTIATE_TEST_SUITE_P(Stacks, ContractSwipeBackTest, testing::ValuesIn(kSwipeRows), rowName<SwipeRow>);
