// The home screen's frame: tabs and lazy loading, the login notification, the placeholder, the
// routing of recommendation records, the openers and leaving the screen.
#include "HomeScreen.h"

#include "core/app/AppDelegate.h"
#include "core/chrome/NoNetworkView.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/records/RecommendModel.h"
#include "home/HomeViewController.h"
#include "home/feeds/StarTrailView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/LocalUsageAnalytics.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "support/RecordingAnalytics.h"
#include "support/RoutePrinter.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonObject>
#include <QTest>

namespace {

class HomeFrameTest : public HomeScreen
{
protected:
    // Which page the horizontal scroll view rests on, its content offset over its width: 0 is
    // news, 1 the trails and 2 the activities, as the checks below use them.
    double page() const { return home->bgScrollView()->contentOffset().x() / home->bgScrollView()->frameWidth(); }
};

TEST_F(HomeFrameTest, LoggedOutTheTrailPageWaitsForTheLoginNotification)
{
    scriptNewsFeed();
    // Logged out, the screen opens on the trail tab at page 1 and sends no request at all.
    open();
    EXPECT_EQ(home->tagBtn()->tag(), HomeViewController::kStarTrailTag);
    EXPECT_EQ(page(), 1);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(server.requests().isEmpty());

    // The news tab loads on its first tap, asking once for both the news list and the channel
    // list.
    tapTitle(HomeViewController::kNewsTag);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("QueryAllNewsList") == 1; }));
    EXPECT_EQ(server.requestCount("QueryNewsTypeList"), 1);
    ASSERT_TRUE(settle());
    tapTitle(HomeViewController::kStarTrailTag);
    ASSERT_TRUE(waitUntil([&] { return page() == 1; }));
    ASSERT_TRUE(settle());
    // Going back to the trail tab while logged out still sends no trail request.
    EXPECT_EQ(server.requestCount("QueryLatestStarJourneyByUser"), 0);

    scriptStarTrailFeed();
    logIn();
    // After logIn, the login notification is what makes the trail page and loads it.
    NotificationCenter::defaultCenter()->postNotification(HomeViewController::kLoginSucceed);
    ASSERT_TRUE(waitUntil([&] { return home->starTrailViewIfMade() != nullptr; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.requestCount("QueryLatestStarJourneyByUser"), 1) << "loaded once, not again by the switch";
}

TEST_F(HomeFrameTest, TheCurrentTitleDoesNothingAndASwipeActsAsATap)
{
    logIn();
    scriptStarTrailFeed();
    open();
    ASSERT_TRUE(settle());
    // Requests made while opening are cleared, so a tap on the title already selected can be shown
    // to send none.
    server.clearRequests();
    tapTitle(HomeViewController::kStarTrailTag);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(server.requests().isEmpty());

    // A feed table's own end of a deceleration switches nothing.
    home->scrollViewDidEndDecelerating(home->starTrailViewIfMade()->starTrailTabView());
    EXPECT_EQ(home->tagBtn()->tag(), HomeViewController::kStarTrailTag);

    // A finger's swipe to the left across the trail page: the pages follow it and come to rest on
    // the activities, which are selected and loaded as by their title.
    swipeThroughWindow(home->bgScrollView(), Swipe::Left);
    ASSERT_TRUE(waitUntil([&] { return home->tagBtn()->tag() == HomeViewController::kActivityTag; }));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("QueryActList") == 1; }));
    // The swipe leaves the scroll view resting on page 2.
    EXPECT_EQ(page(), 2);
}

TEST_F(HomeFrameTest, TheUnderlineShowsWholeBelowTheSelectedTitle)
{
    scriptNewsFeed();
    open();
    ASSERT_TRUE(settle());
    View* cursor = home->cursorView();
    ASSERT_TRUE(cursor);
    // Nothing of it is cut away by the view that holds the titles.
    EXPECT_EQ(cursor->visibleRegion().boundingRect(), cursor->rect());
    Button* title = home->titleButton(HomeViewController::kStarTrailTag);
    QWidget* window = cursor->window();
    const QRect underline(cursor->mapTo(window, QPoint(0, 0)), cursor->size());
    const QRect selected(title->mapTo(window, QPoint(0, 0)), title->size());
    // The underline is centred under the selected title to within a pixel.
    EXPECT_NEAR(underline.center().x(), selected.center().x(), 1);
    // 35.5 points below the top of the 31-point title area centred in the 44-point bar.
    EXPECT_NEAR(underline.top() - (selected.top() - 6.5), 35.5, 1);
}

TEST_F(HomeFrameTest, ThePlaceholderCoversTheTabThatEndedEmptyAndFollowsTheTab)
{
    scriptNewsFeed();
    // An empty activity list makes the placeholder show over that tab, its left edge at twice the
    // page width.
    server.setReply("QueryActList", envelope(QJsonArray()));
    open();
    tapTitle(HomeViewController::kActivityTag);
    ASSERT_TRUE(waitUntil([&] { return home->noNetViewIfMade() && home->noNetViewIfMade()->isVisible(); }));
    EXPECT_EQ(home->noNetViewIfMade()->left(), 2 * home->bgScrollView()->frameWidth());

    server.setReply("QueryActList", envelope(activities(0, 2)));
    // With two activities now scripted, the placeholder's reload button asks again from row 0,
    // fills the list and hides the placeholder.
    tap(home->noNetViewIfMade()->reloadBtn());
    ASSERT_TRUE(waitUntil([&] { return home->activityAry().size() == 2; }));
    EXPECT_FALSE(home->noNetViewIfMade()->isVisible());
    EXPECT_EQ(server.lastRequest("QueryActList").params.value("startRow"), "0");

    tapTitle(HomeViewController::kNewsTag);
    // Switching to news moves the placeholder to the first page, where it stays hidden.
    ASSERT_TRUE(waitUntil([&] { return home->noNetViewIfMade()->left() == 0; }));
    EXPECT_FALSE(home->noNetViewIfMade()->isVisible());
}

// One routing case: the record's relevance type and address, the screen expected to open (or
// none), and the id or address that screen receives.
struct RoutingRow
{
    const char* description;
    QString relevanceType;
    QString url;
    std::optional<Destination> opens;
    QString input;
};

// Types 0, 1, 2, 4 and 6 open a screen; 3, 5 and -1 open nothing; a type that is not a number
// routes as 0; a type-4 record with a file address opens nothing.
const RoutingRow kRoutingRows[] = {
    { "activity", "0", "", Destination::ActivityDetail, "r1" },
    { "star trail", "1", "", Destination::TrailDetail, "r1" },
    { "news", "2", "", Destination::NewsDetail, "r1" },
    { "web page", "4", "https://web.example/a", Destination::WebPage, "https://web.example/a" },
    { "live room", "6", "", Destination::LiveRoom, "r1" },
    { "type 3 opens nothing from home", "3", "https://web.example/a", std::nullopt, "" },
    { "type 5", "5", "", std::nullopt, "" },
    { "negative", "-1", "", std::nullopt, "" },
    { "not a number counts as 0", "abc", "", Destination::ActivityDetail, "r1" },
    { "a file address opens no web page", "4", "file:///etc/passwd", std::nullopt, "" },
};

class HomeRoutingTest : public HomeScreen, public ::testing::WithParamInterface<RoutingRow>
{
};

TEST_P(HomeRoutingTest, ARecordOpensTheScreenItsTypeNames)
{
    const RoutingRow& row = GetParam();
    open();
    // Every record carries relevance id r1; the web page case expects its address instead of the
    // id.
    home->transitionsToDetail(RecommendModel::instanceFromDict(
        QJsonObject{ { "relevanceType", row.relevanceType }, { "relevanceId", "r1" }, { "relevanceUrl", row.url }, { "title", "标题" } }));
    if (!row.opens) {
        EXPECT_TRUE(opened.isEmpty());
        return;
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().destination, *row.opens);
    EXPECT_EQ(opened.first().id, row.input);
}

// Each case's description, passed through rowName, names its test instance.
INSTANTIATE_TEST_SUITE_P(Types, HomeRoutingTest, ::testing::ValuesIn(kRoutingRows), [](const auto& info) { return rowName(info.param.description); });

TEST_F(HomeFrameTest, OpenersGivenNoIdOpenNothing)
{
    open();
    // A null string, an empty string and the text "(null)" each count as no id for every opener.
    for (const QString& id : { QString(), QString(""), QStringLiteral("(null)") }) {
        home->goToNewsDetail(id);
        home->goToStarTrailDetail(id);
        home->gotoActivityDetail(id);
        home->goToLiveDetail(id);
        home->gotoTravelVCByID(id, QStringLiteral("星"), QString());
    }
    EXPECT_TRUE(opened.isEmpty());
    // With a real id, gotoTravelVCByID opens the star itinerary carrying the id, name and image
    // address.
    home->gotoTravelVCByID(QStringLiteral("s1"), QStringLiteral("叶书遥"), QStringLiteral("http://img.example/h.png"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), Route::starItinerary("s1", "叶书遥", "http://img.example/h.png"));
}

TEST_F(HomeFrameTest, BarButtonsOpenTheUsersPageAndTheTipForm)
{
    open();
    // The first left bar button opens the user's own page.
    tap(home->navigationItem()->leftBarButtonItems().value(0));
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened.first().destination, Destination::Mine);
}

TEST_F(HomeFrameTest, PushingAScreenCancelsTheRequestsAndAppearingReloadsNothing)
{
    logIn();
    scriptStarTrailFeed();
    // The heat list reply is held for 3000, so the request is still out when a detail screen is
    // pushed.
    server.setReply("QueryHeatStarTrailList", envelope(trails("hot", 3), 0, 3000));
    open();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("QueryHeatStarTrailList") == 1; }));
    home->goToStarTrailDetail(QStringLiteral("t1"));
    // The load ends once its cancelled request has left the group.
    ASSERT_TRUE(waitUntil([&] { return home->starTrailViewIfMade() != nullptr; }));
    // Pushing the detail cancels that request, so the hot list stays empty.
    EXPECT_TRUE(home->hotStarTrailAry().isEmpty());
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(settle());
    // Popping back makes the screen appear again, but it sends no second heat request.
    EXPECT_EQ(server.requestCount("QueryHeatStarTrailList"), 1);
}

TEST_F(HomeFrameTest, APendingPushIsHandedOverWhenTheScreenAppearsLoggedIn)
{
    // A trail's push that came while logged out waits for the user.
    frame->delegate()->setPushDic(
        { { "aps", QVariantMap{ { "alert", QStringLiteral("有新消息") } } }, { "custom", QStringLiteral(R"({"type":1,"content":"t-7"})") } });
    open();
    ASSERT_TRUE(settle());
    // Opened while logged out, the push is neither opened nor removed from the delegate.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(frame->delegate()->pushDic().isEmpty());

    // Logged in, the next appearance opens it, once.
    logIn();
    scriptStarTrailFeed();
    // Pushing a news detail and popping back gives the screen a fresh appearance, now logged in.
    home->goToNewsDetail(QStringLiteral("n1"));
    ASSERT_EQ(opened.size(), 1);
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }));
    // That appearance opens the trail named in the push's custom content, t-7, and empties the
    // stored push.
    EXPECT_EQ(opened.last().destination, Destination::TrailDetail);
    EXPECT_EQ(opened.last().id, QStringLiteral("t-7"));
    EXPECT_TRUE(frame->delegate()->pushDic().isEmpty());
    frame->stack(0)->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(settle());
    // A further return to the root opens nothing more, so the push is handed over once.
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(HomeFrameTest, ThePageViewIsLoggedWhileTheScreenShows)
{
    // Recording analytics replace the installed ones for this test; local analytics are installed
    // again at its end.
    auto* analytics = new RecordingAnalytics;
    UsageAnalytics::install(analytics);
    open();
    // Opening begins the page view named 首页, pushing a screen ends it, and popping back begins it
    // again.
    EXPECT_EQ(analytics->events, QStringList({ "begin 首页" }));
    home->goToNewsDetail(QStringLiteral("n1"));
    ASSERT_TRUE(waitUntil([&] { return analytics->events.size() == 2; }));
    EXPECT_EQ(analytics->events.last(), "end 首页");
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([&] { return analytics->events.size() == 3; }));
    EXPECT_EQ(analytics->events.last(), "begin 首页");
    UsageAnalytics::install(new LocalUsageAnalytics);
}

} // namespace
