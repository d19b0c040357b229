// The star-trail feed: six requests joined per load, what each reply fills, the completion, the
// sections and the taps.
#include "HomeScreen.h"

#include "platform/ui/ViewController.h"

#include "platform/foundation/NotificationCenter.h"

#include "core/session/LoginInfo.h"

#include "core/chrome/NoNetworkView.h"
#include "core/navigation/BaseNavigationController.h"
#include "home/HomeViewController.h"
#include "home/banner/POILoopScrollView.h"
#include "home/cards/RecommendStarTrailView.h"
#include "home/feeds/StarTrailHeaderView.h"
#include "home/feeds/StarTrailView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/LongestBlock.h"
#include "support/PeakMemory.h"
#include "support/RoutePrinter.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

class HomeStarTrailFeedTest : public HomeScreen
{
protected:
    void SetUp() override
    {
        HomeScreen::SetUp();
        logIn();
    }
    // Opens the screen and waits for its first load to end.
    void openLoaded()
    {
        open();
        ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 6; }));
        ASSERT_TRUE(settle());
    }
    TableView* table() const { return home->starTrailViewIfMade()->starTrailTabView(); }
    // Different replies per position of "QueryRecToApp": position 2 the banner, 6 the stars, 3 the past review.
    // The three requests go out at once and may reach the server in any order.
    void scriptPositions(const QJsonValue& banner, const QJsonValue& hardStars, const QJsonValue& history)
    {
        const QHash<QString, ScriptedReply> byPosition{ { "2", envelope(banner) }, { "6", envelope(hardStars) }, { "3", envelope(history) } };
        server.setResponder("QueryRecToApp",
            [byPosition](const RecordedRequest& request) { return byPosition.value(request.params.value("positionId"), envelope(QJsonArray())); });
    }
};

TEST_F(HomeStarTrailFeedTest, SixRequestsInOrderFillTheWholePage)
{
    scriptStarTrailFeed();
    scriptPositions(recommendations("b", 3), stars(2), recommendations("h", 1));
    openLoaded();
    QStringList actions;
    QStringList positions;
    for (const RecordedRequest& request : server.requests()) {
        actions << request.action;
        if (request.action == "QueryRecToApp")
            positions << request.params.value("positionId");
    }
    EXPECT_EQ(actions, starTrailActions());
    EXPECT_EQ(positions, (QStringList{ "2", "6", "3" }));
    EXPECT_EQ(server.lastRequest("QueryLatestStarJourneyByUser").params.value("se"), "SESSION-TOKEN");
    EXPECT_EQ(server.lastRequest("QueryTodayRecStarTrailList").params.value("pageSize"), "3");
    EXPECT_EQ(server.lastRequest("QueryHeatStarTrailList").params.value("startRow"), "0");

    StarTrailView* page = home->starTrailViewIfMade();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->headScrollerView()->numberOfLoopViews(), 3);
    EXPECT_EQ(page->headScrollerView()->currentTitleLab()->text(), QStringLiteral("b标题0"));
    EXPECT_EQ(page->recStarTrailView()->titleLab()->text(), QStringLiteral("行程late"));
    EXPECT_EQ(home->hardStarAry().size(), 2);
    EXPECT_EQ(home->todaySectionTitle(), QStringLiteral("今日推荐(7)"));
    EXPECT_EQ(table()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table()->numberOfRowsInSection(3), 3);
    EXPECT_FALSE(home->noNetViewIfMade() && home->noNetViewIfMade()->isVisible());
}

TEST_F(HomeStarTrailFeedTest, NothingAtAllShowsThePlaceholderAndBuildsNoPage)
{
    server.setReply("QueryRecToApp", envelope(QJsonArray()));
    server.setReply("QueryLatestStarJourneyByUser", envelope(QJsonValue()));
    server.setReply("QueryTodayRecStarTrailList", envelope(QJsonArray(), 0, 0, { { "count", 0 } }));
    server.setReply("QueryHeatStarTrailList", envelope("not a list"));
    openLoaded();
    ASSERT_TRUE(waitUntil([&] { return home->noNetViewIfMade() && home->noNetViewIfMade()->isVisible(); }));
    EXPECT_EQ(home->starTrailViewIfMade(), nullptr);
    EXPECT_EQ(home->starTrailLoadGroup(), nullptr);
    EXPECT_TRUE(home->todaySatrTrailCount().isEmpty()) << "an empty reply brings no count";
}

namespace {

// A load whose replies bring nothing, the hot list's ending one way or another.
struct EmptyLoadRow
{
    const char* name;
    ScriptedReply hot;
    // The screen is left while the hot list is on its way.
    bool leaves;
    bool noNetworkPage;
    friend void PrintTo(const EmptyLoadRow& row, std::ostream* os) { *os << row.name; }
};

class HomeStarTrailEmptyLoad : public HomeStarTrailFeedTest, public testing::WithParamInterface<EmptyLoadRow>
{
};

const EmptyLoadRow kEmptyLoadRows[] = {
    { "answered empty", HomeScreen::envelope(QJsonArray()), false, true },
    { "a failure the user is told of", ScriptedReply{ .body = "down", .status = 500 }, false, true },
    // The client's 请重新登录 and login screen speak for it.
    { "an expired session", HomeScreen::envelope(QJsonArray(), 1), false, false },
    { "left before the reply", HomeScreen::envelope(QJsonArray(), 0, 3000), true, false },
};

} // namespace

TEST_P(HomeStarTrailEmptyLoad, ShowsTheNoNetworkPageOnlyWhenEveryRequestWasAnswered)
{
    server.setReply("QueryRecToApp", envelope(QJsonArray()));
    server.setReply("QueryLatestStarJourneyByUser", envelope(QJsonValue()));
    server.setReply("QueryTodayRecStarTrailList", envelope(QJsonArray(), 0, 0, { { "count", 0 } }));
    server.setReply("QueryHeatStarTrailList", GetParam().hot);
    open();
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 6; }));
    ASSERT_NE(home->starTrailLoadGroup(), nullptr);
    if (GetParam().leaves)
        home->goToStarTrailDetail(QStringLiteral("t1"));
    // An empty load ends by letting the feed load again on its next showing.
    ASSERT_TRUE(waitUntil([&] { return home->starTrailLoadGroup() == nullptr; }));
    ASSERT_TRUE(settle());
    // Shown on the home screen, whatever covers it now.
    EXPECT_EQ(home->noNetViewIfMade() && !home->noNetViewIfMade()->isHidden(), GetParam().noNetworkPage);
}

INSTANTIATE_TEST_SUITE_P(Endings, HomeStarTrailEmptyLoad, testing::ValuesIn(kEmptyLoadRows), RowNamed());

TEST_F(HomeStarTrailFeedTest, OnlyALatestTripFillsTheCardAndShowsOnlyTheHotHeader)
{
    server.setReply("QueryRecToApp", envelope(QJsonArray()));
    server.setReply("QueryLatestStarJourneyByUser", envelope(trail("late")));
    // A refusal that is not an expiry: an expiry ends the session, and a trip of an ended session
    // is nobody's, whichever reply is read first.
    server.setReply("QueryTodayRecStarTrailList", envelope(QJsonArray(), 2));
    server.setReply("QueryHeatStarTrailList", envelope(QJsonArray()));
    openLoaded();
    ASSERT_TRUE(waitUntil([&] { return home->starTrailViewIfMade() != nullptr; }));
    EXPECT_EQ(home->starTrailViewIfMade()->recStarTrailView()->nameLab()->text(), QStringLiteral("叶书遥"));
    EXPECT_EQ(home->starTrailViewIfMade()->headScrollerView()->numberOfLoopViews(), 0);
    for (int section = 0; section < 3; ++section)
        EXPECT_EQ(table()->rectForHeaderInSection(section).height(), 0) << section;
    EXPECT_EQ(table()->rectForHeaderInSection(3).height(), 41);
    EXPECT_EQ(home->todaySectionTitle(), QStringLiteral("今日推荐"));
}

TEST_F(HomeStarTrailFeedTest, TheLatestTripCardGoesWithItsAccount)
{
    const auto cardName = [this] { return home->starTrailViewIfMade()->recStarTrailView()->nameLab()->text(); };
    logIn(QStringLiteral("S-1"), QStringLiteral("u1"));
    scriptStarTrailFeed();
    openLoaded();
    ASSERT_EQ(cardName(), QStringLiteral("叶书遥"));

    // Logged out, the home shows again: no card of the account before.
    LoginInfo::exitLogin();
    frame->stack(0)->pushViewController(new ViewController, false);
    frame->stack(0)->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([&] { return cardName().isEmpty(); }));

    // Another account logs in while the first account's trip is still on its way: the home's
    // reload shows none of it, nor does the late reply.
    logIn(QStringLiteral("S-1"), QStringLiteral("u1"));
    table()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return cardName() == QStringLiteral("叶书遥"); }));
    ASSERT_TRUE(settle());
    server.setReply("QueryLatestStarJourneyByUser", envelope(trail("late"), 0, 300));
    table()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests("QueryLatestStarJourneyByUser", 3));
    logIn(QStringLiteral("S-2"), QStringLiteral("u2"));
    server.setReply("QueryLatestStarJourneyByUser", envelope(QJsonArray()));
    NotificationCenter::defaultCenter()->postNotification(HomeViewController::kLoginSucceed);
    EXPECT_TRUE(cardName().isEmpty());
    ASSERT_TRUE(server.waitForRequests("QueryLatestStarJourneyByUser", 4));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(cardName().isEmpty());
    EXPECT_FALSE(home->latelySatrTrailModel());
}

TEST_F(HomeStarTrailFeedTest, AnUnusableReplyLeavesTheListItFilledBefore)
{
    scriptStarTrailFeed();
    scriptPositions(recommendations("b", 3), stars(3), recommendations("h", 2));
    openLoaded();
    // Error, empty list and wrong kind: the lists and the count stay.
    scriptPositions(recommendations("x", 1), QJsonArray(), "text");
    server.setReply("QueryTodayRecStarTrailList", envelope(trails("new", 1), 5));
    server.setReply("QueryHeatStarTrailList", envelope(QJsonArray()));
    table()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 12; }));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(waitUntil([&] { return !table()->refreshHeader()->isRefreshing(); }));
    EXPECT_EQ(home->starTrailFocalAry().first().title, QStringLiteral("x标题0"));
    EXPECT_EQ(home->hardStarAry().size(), 3);
    EXPECT_EQ(home->historyStarTrailAry().size(), 2);
    EXPECT_EQ(home->todaySatrTrailAry().first().starTrailInfoID, QStringLiteral("today0"));
    EXPECT_EQ(home->todaySatrTrailCount(), QStringLiteral("7"));
    EXPECT_EQ(home->hotStarTrailAry().size(), 3);
}

TEST_F(HomeStarTrailFeedTest, SectionHeightsAndTheLongerLastHotRow)
{
    scriptStarTrailFeed();
    scriptPositions(recommendations("b", 1), stars(2), recommendations("h", 1));
    openLoaded();
    ASSERT_TRUE(waitUntil([&] { return home->starTrailViewIfMade() != nullptr; }));
    const double w = 375;
    EXPECT_EQ(table()->rectForRowAtIndexPath(IndexPath(0, 0)).height(), 69);
    EXPECT_DOUBLE_EQ(table()->rectForRowAtIndexPath(IndexPath(1, 0)).height(), (w - 42) / 3 + 59);
    EXPECT_DOUBLE_EQ(table()->rectForRowAtIndexPath(IndexPath(2, 0)).height(), (w - 30) * 0.5 * 260 / 344 + 58);
    EXPECT_EQ(table()->rectForRowAtIndexPath(IndexPath(3, 0)).height(), 102);
    EXPECT_EQ(table()->rectForRowAtIndexPath(IndexPath(3, 2)).height(), 112);
    EXPECT_EQ(table()->rectForFooterInSection(0).height(), 10);
    EXPECT_EQ(table()->rectForFooterInSection(3).height(), 0);
}

TEST_F(HomeStarTrailFeedTest, OverlappingLoadsBothEnd)
{
    scriptStarTrailFeed();
    server.setReply("QueryHeatStarTrailList", envelope(trails("hot", 3), 0, 400));
    open();
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 6; }));
    const std::shared_ptr<DispatchGroup> first = home->starTrailLoadGroup();
    home->loadStarTrailData(); // a pull-down while the first load runs
    const std::shared_ptr<DispatchGroup> second = home->starTrailLoadGroup();
    ASSERT_TRUE(waitUntil([&] { return first->isFinished() && second->isFinished(); }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(home->hotStarTrailAry().size(), 3);
}

TEST_F(HomeStarTrailFeedTest, HeaderCardAndPlaceTapsOpenTheirScreens)
{
    scriptStarTrailFeed();
    scriptPositions(recommendations("b", 1), stars(2), recommendations("h", 1, "2"));
    openLoaded();
    ASSERT_TRUE(waitUntil([&] { return home->starTrailViewIfMade() != nullptr; }));
    const auto header = [&](int section) { return static_cast<StarTrailHeaderView*>(home->viewForHeaderInSection(table(), section)); };
    for (int section : { 0, 1, 2, 3 }) {
        StarTrailHeaderView* view = header(section);
        ASSERT_NE(view, nullptr) << section;
        home->sectionBgBtnClick(view->sectionBgBtn());
    }
    EXPECT_TRUE(header(1)->arrowImgView()->isHidden());
    EXPECT_FALSE(header(3)->arrowImgView()->isHidden());
    RecommendStarTrailView* card = home->starTrailViewIfMade()->recStarTrailView();
    frame->stack(0)->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }));
    for (Button* button : { card->moreBtn(), card->starBtn(), card->starTrailBtn() }) {
        const qsizetype before = opened.size();
        tap(button);
        ASSERT_TRUE(waitUntil([&] { return opened.size() == before + 1; }));
        frame->stack(0)->popToRootViewControllerAnimated(false);
        ASSERT_TRUE(waitUntil([&] { return card->isVisible(); }));
    }
    Button outOfRange;
    outOfRange.setTag(102);
    home->hardStarBtnClick(&outOfRange); // only two stars
    outOfRange.setTag(100);
    home->historyStarTrailBtnClick(&outOfRange);
    const QList<Route> expected{ Route::allStarTrails("24"), Route::allStarTrails("25"), Route::allStarTrails(""),
        Route::starItinerary("s9", "叶书遥", ""), Route::trailDetail("late"), Route::newsDetail("h0") };
    EXPECT_EQ(opened, expected);
}

} // namespace

namespace {

// A banner reply of zeros: each an element that is no record, which makes an empty one.
QJsonArray zeros(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(0);
    return list;
}

// A banner of real records, each with its two pictures (none to fetch), as many as come within the
// reply's size limit.
QJsonArray fullBanner(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const QJsonArray pictures{ QJsonObject{ { "type", 1 }, { "height", "960" }, { "imgUrl", "" } },
            QJsonObject{ { "type", 2 }, { "height", "1136" }, { "imgUrl", "" } } };
        list.append(QJsonObject{ { "id", QString::number(i) }, { "image", "" }, { "title", QStringLiteral("b标题%1").arg(i) },
            { "relevanceType", "1" }, { "relevanceId", QStringLiteral("b%1").arg(i) }, { "relevanceUrl", "http://web.example/b" }, { "isJump", 1 },
            { "holdTime", 3 }, { "adImageList", pictures } });
    }
    return list;
}

} // namespace

// A banner of twenty thousand zeros (40 KB) is twenty thousand empty records, and one of 65,000 real
// records (15.3 MB) as long as a reply may be: each is shown by the one or two pictures the banner
// makes for the pages in view, its records made where the reply was read, so the UI thread goes
// on, the memory the screen takes stays small, and the rest of the feed is filled as ever.
TEST_F(HomeStarTrailFeedTest, ALongBannerMakesOnlyThePicturesInViewAndHoldsTheUiThreadNoLonger)
{
    struct Case
    {
        const char* name;
        QJsonArray banner;
        qint64 memoryBound;
    };
    // The real records' reply is read whole, its records made from it beside it.
    const Case cases[] = {
        { "twenty thousand zeros", zeros(20000), 64 * 1024 * 1024 },
        { "records to the size limit", fullBanner(65000), 512 * 1024 * 1024 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        scriptStarTrailFeed();
        scriptPositions(c.banner, stars(2), recommendations("h", 1));
        PeakMemory::Sampled memory;
        open();
        qint64 longest = 0;
        {
            const LongestBlock block([&] { memory.sample(); });
            ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 6; }));
            ASSERT_TRUE(settle());
            // The thread's own time: on a loaded machine its wait for a core is no block of its own.
            longest = block.longestCpuMs();
        }
        memory.sample();
        StarTrailView* page = home->starTrailViewIfMade();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->headScrollerView()->numberOfLoopViews(), c.banner.size());
        EXPECT_LE(page->headScrollerView()->numberOfMadePages(), 2);
        EXPECT_EQ(table()->numberOfRowsInSection(3), 3);
        EXPECT_EQ(home->hardStarAry().size(), 2);
        // The sanitized build runs several times slower than the application: 45-65 ms here for the
        // zeros and 100-130 ms for the records alone, 383 ms beside the whole suite at eight jobs (a
        // picture for each page took seconds; the records made in the reply's callback 700 ms, the
        // values they were read from freed on the UI thread 520-570 ms, alone). What it allows here
        // holds a release build well inside the 100 ms the UI thread's budget allows.
        EXPECT_LT(longest, 500) << "the UI thread was held " << longest << " ms";
        EXPECT_LT(memory.growth(), c.memoryBound) << memory.growth() / (1024 * 1024) << " MB";
    }
}
