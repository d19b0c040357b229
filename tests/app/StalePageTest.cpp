// A paged list keeps a page to the list it was asked for: a pull-down starts a new list, and a
// pull-up page of the list it replaced is dropped when it comes, whatever its offset, ending the
// footer it started. A list that keeps one page on the wire at a time cancels the pull-up's request
// when the pull-down is asked, and a pull-down's when a pull-up is asked (or, on the star page, lets
// a pull-up wait for the page on its way). A page of the size of a full page makes the pull-up ask
// at the same offset as the number of rows the pull-down brings, so that the offset alone cannot
// tell the stale page from a fresh one. One row per list.
#include <gtest/gtest.h>

#include "content/news/records/NewsTypeModel.h"
#include "core/navigation/BaseNavigationController.h"
#include "discover/around/AroundVC.h"
#include "home/HomeViewController.h"
#include "mine/lists/MyActivityViewController.h"
#include "mine/lists/MyStarTraceViewController.h"
#include "news/lists/MireloCartoonVC.h"
#include "news/lists/NewsViewController.h"
#include "news/lists/StarMovieGroupVC.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "search/SearchResultViewController.h"
#include "search/results/SearchResultView.h"
#include "stars/detail/StarDetailView.h"
#include "stars/detail/StarDetailViewController.h"
#include "stars/followed/MyStarViewController.h"
#include "stars/media/StarMediaViewController.h"
#include "support/ApiTestFixture.h"
#include "support/NetworkManagerTestDoor.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <functional>
#include <memory>
#include <ostream>

namespace {

class StalePageTest;

struct PagedList
{
    const char* name;
    QString action;
    // A full page: the footer stays ready for the next.
    int pageSize;
    std::function<ViewController*()> make;
    // Where the list's first page is asked for once the screen shows (null: on showing).
    std::function<void(ViewController*)> start = {};
    std::function<ScrollView*(ViewController*)> list;
    std::function<qsizetype(ViewController*)> rows;
    // The list loads from the start again (null: its pull-down header).
    std::function<void(StalePageTest&, ViewController*)> pullDown = {};
    // The rows stay on show while the pull-down's page is on its way, so a pull-up can be asked then.
    bool rowsStayOnPullDown = true;
    bool root = false;
    // Asking a page cancels the page on its way.
    bool onePageOnTheWire = false;
    // What the screen asks before its list (its record), answered once.
    std::function<void(TestServer&)> script = {};
    // A pull-up waits for the page on its way, and asks nothing meanwhile.
    bool pullUpWaitsForThePageOnItsWay = false;
};

// A failing case names its list.
void PrintTo(const PagedList& list, std::ostream* os) { *os << list.name; }

class StalePageTest : public ApiTestFixture, public ::testing::WithParamInterface<PagedList>
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        ScrollView::setDefaultAnimationTimeScale(0.05);
        frame = std::make_unique<AppFrame>();
        logIn();
        // The screens' other requests (the home feeds' banners and channels, the other lists of a
        // screen) find nothing.
        server.setFallbackReply(page(QString(), 0));
    }
    void TearDown() override
    {
        frame.reset();
        ScrollView::setDefaultAnimationTimeScale(1.0);
        ApiTestFixture::TearDown();
    }

public:
    static ScriptedReply page(const QString& prefix, int count, ReplyGate* gate = nullptr)
    {
        QJsonArray items;
        for (int i = 0; i < count; ++i) {
            const QString id = prefix + QString::number(i);
            items.append(QJsonObject{ { "id", id }, { "title", id }, { "newsInfoId", id }, { "starInfoId", id }, { "actInfoId", id },
                { "starTrailInfoId", id }, { "starName", id } });
        }
        ScriptedReply reply;
        reply.body = QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "message", "" }, { "datastr", items } }).toJson(QJsonDocument::Compact);
        reply.gate = gate;
        return reply;
    }

    void push(ViewController* screen)
    {
        screen->setHidesBottomBarWhenPushed(true);
        frame->stack(0)->pushViewController(screen, false);
    }
    // Shows another screen over the list and comes back to it.
    void coverAndReturn()
    {
        push(new ViewController);
        frame->stack(0)->popViewControllerAnimated(false);
    }

protected:
    const PagedList& list() const { return GetParam(); }
    ScrollView* scroll() const { return list().list(screen); }
    qsizetype rows() const { return list().rows(screen); }

    // Opens the list with a full first page.
    void open()
    {
        server.enqueueReply(list().action, page(QStringLiteral("first"), list().pageSize));
        if (list().script)
            list().script(server);
        ViewController* made = list().make();
        screen = made;
        if (list().root)
            frame->stack(0)->setViewControllers({ made }, false);
        else
            push(made);
        ASSERT_TRUE(waitUntil([&] { return screen && screen->isViewLoaded(); }));
        if (list().start)
            list().start(screen);
        ASSERT_TRUE(waitUntil([&] { return scroll() && rows() == list().pageSize; }));
        ASSERT_TRUE(waitForIdleNetwork());
        ASSERT_TRUE(waitForQueuedCalls());
        ASSERT_TRUE(waitUntil([&] { return !scroll()->refreshFooter()->isRefreshing(); }));
    }
    void pullUp() { scroll()->refreshFooter()->beginRefreshing(); }
    void pullDown()
    {
        if (list().pullDown)
            list().pullDown(*this, screen);
        else
            scroll()->refreshHeader()->beginRefreshing();
    }
    // Asks with `act` and waits until the server holds the request; answers its connection.
    int ask(const std::function<void()>& act)
    {
        const int before = server.requestCount(list().action);
        act();
        if (!server.waitForRequests(list().action, before + 1))
            return -1;
        return server.requestsFor(list().action).at(before).connection;
    }
    // Opens the gate and waits until its reply has been written and delivered (or let go).
    bool answer(ReplyGate& gate, int connection)
    {
        gate.open();
        return waitUntil([&] { return server.repliesWrittenOn(connection) > 0 || server.isConnectionClosed(connection); });
    }
    // The requests on their way while only the later one of two is still unanswered.
    int inFlightBesideTheLater() const { return list().onePageOnTheWire ? 0 : 1; }
    static int inFlight() { return int(NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager()->findChildren<QNetworkReply*>().size()); }
    bool settle() { return waitForIdleNetwork() && waitForQueuedCalls(); }
    void expectEnded()
    {
        EXPECT_FALSE(scroll()->refreshFooter()->isRefreshing());
        if (RefreshHeader* header = scroll()->refreshHeader()) {
            EXPECT_FALSE(header->isRefreshing());
        }
    }

    std::unique_ptr<AppFrame> frame;
    QPointer<ViewController> screen;
};

TEST_P(StalePageTest, APullUpPageAnsweredAfterAPullDownIsDropped)
{
    open();
    ReplyGate late;
    server.enqueueReply(list().action, page(QStringLiteral("late"), list().pageSize, &late));
    const int pullUp = ask([&] { this->pullUp(); });
    ASSERT_GE(pullUp, 0);
    server.enqueueReply(list().action, page(QStringLiteral("new"), list().pageSize));
    ASSERT_GE(ask([&] { pullDown(); }), 0);
    // The pull-down's page is in; the pull-up's is still on its way, unless the pull-down cancelled it.
    ASSERT_TRUE(waitUntil([&] { return inFlight() == inFlightBesideTheLater() && rows() == list().pageSize; }));
    ASSERT_TRUE(waitForQueuedCalls());
    if (list().onePageOnTheWire) {
        EXPECT_TRUE(waitUntil([&] { return server.isConnectionClosed(pullUp); }));
    }

    ASSERT_TRUE(answer(late, pullUp));
    ASSERT_TRUE(settle());
    EXPECT_EQ(rows(), list().pageSize);
    expectEnded();
}

TEST_P(StalePageTest, APullUpAskedWhileThePullDownRunsIsDroppedWhenThePullDownLandsFirst)
{
    if (!list().rowsStayOnPullDown)
        GTEST_SKIP() << "no rows to pull up from while the pull-down runs";
    if (list().pullUpWaitsForThePageOnItsWay)
        GTEST_SKIP() << "a pull-up waits for the pull-down's page";
    open();
    ReplyGate fresh;
    ReplyGate late;
    server.enqueueReply(list().action, page(QStringLiteral("new"), list().pageSize, &fresh));
    const int pullDown = ask([&] { this->pullDown(); });
    ASSERT_GE(pullDown, 0);
    server.enqueueReply(list().action, page(QStringLiteral("late"), list().pageSize, &late));
    const int pullUp = ask([&] { this->pullUp(); });
    ASSERT_GE(pullUp, 0);
    if (list().onePageOnTheWire) {
        EXPECT_TRUE(waitUntil([&] { return server.isConnectionClosed(pullDown); }));
    }

    ASSERT_TRUE(answer(fresh, pullDown));
    ASSERT_TRUE(waitUntil([&] { return inFlight() == 1; }));
    ASSERT_TRUE(waitForQueuedCalls());
    ASSERT_TRUE(answer(late, pullUp));
    ASSERT_TRUE(settle());
    if (list().onePageOnTheWire) {
        // The pull-up cancelled the pull-down: its page continues the rows held.
        EXPECT_EQ(rows(), 2 * list().pageSize);
    } else {
        EXPECT_EQ(rows(), list().pageSize);
    }
    expectEnded();
}

TEST_P(StalePageTest, APullUpAnsweredBeforeThePullDownLeavesThePullDownsRows)
{
    open();
    ReplyGate early;
    ReplyGate fresh;
    server.enqueueReply(list().action, page(QStringLiteral("more"), list().pageSize, &early));
    const int pullUp = ask([&] { this->pullUp(); });
    ASSERT_GE(pullUp, 0);
    server.enqueueReply(list().action, page(QStringLiteral("new"), 3, &fresh));
    const int pullDown = ask([&] { this->pullDown(); });
    ASSERT_GE(pullDown, 0);

    ASSERT_TRUE(answer(early, pullUp));
    ASSERT_TRUE(waitUntil([&] { return inFlight() == 1; }));
    ASSERT_TRUE(waitForQueuedCalls());
    ASSERT_TRUE(answer(fresh, pullDown));
    ASSERT_TRUE(settle());
    EXPECT_EQ(rows(), 3);
    expectEnded();
}

template<typename Screen>
Screen* as(ViewController* screen)
{
    return static_cast<Screen*>(screen);
}

const PagedList kLists[] = {
    { .name = "news_channel",
        .action = "QueryNewsListByType",
        .pageSize = NewsViewController::kPageSize,
        .make =
            [] {
                auto* screen = new NewsViewController;
                screen->setTypeModel(NewsTypeModel::instanceFromDict(QJsonObject{ { "newsTypeId", "3" }, { "newsTypeName", "娱乐" } }));
                return screen;
            },
        .list = [](ViewController* s) -> ScrollView* { return as<NewsViewController>(s)->newsTabView(); },
        .rows = [](ViewController* s) { return as<NewsViewController>(s)->newsAry().size(); } },
    { .name = "comics",
        .action = "QueryNewsListByType",
        .pageSize = CoverPageListController::kPageSize,
        .make = [] { return new MireloCartoonVC; },
        .list = [](ViewController* s) -> ScrollView* { return as<CoverPageListController>(s)->tableView(); },
        .rows = [](ViewController* s) { return as<CoverPageListController>(s)->dataArr().size(); } },
    { .name = "star_movie_group",
        .action = "QueryNewsListByType",
        .pageSize = CoverPageListController::kPageSize,
        .make =
            [] {
                auto* screen = new StarMovieGroupVC;
                screen->setType(2);
                return screen;
            },
        .list = [](ViewController* s) -> ScrollView* { return as<CoverPageListController>(s)->tableView(); },
        .rows = [](ViewController* s) { return as<CoverPageListController>(s)->dataArr().size(); } },
    { .name = "merchandise",
        .action = "QueryHobbyList",
        .pageSize = AroundVC::kPageSize,
        .make = [] { return new AroundVC; },
        .list = [](ViewController* s) -> ScrollView* { return as<AroundVC>(s)->collectionView(); },
        .rows = [](ViewController* s) { return as<AroundVC>(s)->dataArr().size(); },
        .onePageOnTheWire = true },
    { .name = "collected_trails",
        .action = "QueryUserCollectStarTrail",
        .pageSize = MyStarTraceViewController::kPageSize,
        .make = [] { return new MyStarTraceViewController; },
        .list = [](ViewController* s) -> ScrollView* { return as<MyStarTraceViewController>(s)->starTraceTableView(); },
        .rows = [](ViewController* s) { return as<MyStarTraceViewController>(s)->dataArr().size(); },
        .rowsStayOnPullDown = false,
        .onePageOnTheWire = true },
    { .name = "followed_stars",
        .action = "QueryUserFocusStarList",
        .pageSize = MyStarViewController::kPageSize,
        .make = [] { return new MyStarViewController; },
        .list = [](ViewController* s) -> ScrollView* { return as<MyStarViewController>(s)->myStarTableView(); },
        .rows = [](ViewController* s) { return as<MyStarViewController>(s)->myStarArr().size(); },
        // The list starts over each time the screen shows again.
        .pullDown = [](StalePageTest& test, ViewController*) { test.coverAndReturn(); },
        .rowsStayOnPullDown = false,
        .onePageOnTheWire = true },
    { .name = "home_news",
        .action = "QueryAllNewsList",
        .pageSize = 10,
        .make = [] { return new HomeViewController; },
        .start = [](ViewController* s) { as<HomeViewController>(s)->btnClick(as<HomeViewController>(s)->titleButton(HomeViewController::kNewsTag)); },
        .list = [](ViewController* s) -> ScrollView* { return as<HomeViewController>(s)->newsTabViewIfMade(); },
        .rows = [](ViewController* s) { return as<HomeViewController>(s)->newsAry().size(); },
        .root = true },
    { .name = "home_activities",
        .action = "QueryActList",
        .pageSize = 10,
        .make = [] { return new HomeViewController; },
        .start
        = [](ViewController* s) { as<HomeViewController>(s)->btnClick(as<HomeViewController>(s)->titleButton(HomeViewController::kActivityTag)); },
        .list = [](ViewController* s) -> ScrollView* { return as<HomeViewController>(s)->activityTabViewIfMade(); },
        .rows = [](ViewController* s) { return as<HomeViewController>(s)->activityAry().size(); },
        .root = true },
    { .name = "search_results",
        .action = "SearchNewsByKeyword",
        .pageSize = SearchResultViewController::kPageSize,
        .make =
            [] {
                auto* screen = new SearchResultViewController;
                screen->setCurrentKeyWord(QStringLiteral("星"));
                screen->setCurrentSearchTypew(SearchResultViewController::News);
                return screen;
            },
        .list = [](ViewController* s) -> ScrollView* {
            SearchResultView* results = as<SearchResultViewController>(s)->searchResultView();
            return results ? results->searchResultTabView() : nullptr;
        },
        .rows = [](ViewController* s) { return as<SearchResultViewController>(s)->newsAry().size(); },
        .onePageOnTheWire = true },
    { .name = "joined_activities",
        .action = "QueryUserJoinAct",
        .pageSize = MyActivityViewController::kPageSize,
        .make = [] { return new MyActivityViewController; },
        .list = [](ViewController* s) -> ScrollView* { return as<MyActivityViewController>(s)->joinedAtyTabView(); },
        .rows = [](ViewController* s) { return as<MyActivityViewController>(s)->joinDataArr().size(); },
        // A pull-down empties the list at once.
        .rowsStayOnPullDown = false,
        .onePageOnTheWire = true },
    { .name = "collected_activities",
        .action = "QueryUserCollectAct",
        .pageSize = MyActivityViewController::kPageSize,
        .make = [] { return new MyActivityViewController; },
        .list = [](ViewController* s) -> ScrollView* { return as<MyActivityViewController>(s)->collectedAtyTabView(); },
        .rows = [](ViewController* s) { return as<MyActivityViewController>(s)->collectDataArr().size(); },
        .rowsStayOnPullDown = false,
        .onePageOnTheWire = true },
    { .name = "star_page",
        .action = "QueryStarNewsInfos",
        .pageSize = StarDetailViewController::kPageSize,
        .make =
            [] {
                auto* screen = new StarDetailViewController;
                screen->setConcernedStar(ConcernedStarModel::instanceFromDict(QJsonObject{ { "starInfoId", "s1" } }));
                return screen;
            },
        .list = [](ViewController* s) -> ScrollView* {
            StarDetailView* page = as<StarDetailViewController>(s)->starDetailView();
            return page ? page->starTabView() : nullptr;
        },
        .rows = [](ViewController* s) { return as<StarDetailViewController>(s)->tabData(StarDetailViewController::News).count(); },
        .onePageOnTheWire = true,
        .script =
            [](TestServer& server) {
                ScriptedReply star;
                star.body = QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "message", "" },
                                              { "datastr", QJsonObject{ { "starInfoId", "s1" }, { "starName", "叶书遥" } } } })
                                .toJson(QJsonDocument::Compact);
                server.enqueueReply(QStringLiteral("QueryStarInfo"), star);
            },
        .pullUpWaitsForThePageOnItsWay = true },
    { .name = "star_media",
        .action = "QueryStarTrailMultimediaList",
        .pageSize = StarMediaViewController::kPageSize,
        .make =
            [] {
                auto* screen = new StarMediaViewController;
                screen->setResourceID(QStringLiteral("t1"));
                screen->setResourceType(1);
                return screen;
            },
        .list = [](ViewController* s) -> ScrollView* { return as<StarMediaViewController>(s)->starMediaCollectionView(); },
        .rows = [](ViewController* s) { return as<StarMediaViewController>(s)->resourceAry().size(); },
        .onePageOnTheWire = true },
};

INSTANTIATE_TEST_SUITE_P(PagedLists, StalePageTest, ::testing::ValuesIn(kLists), [](const auto& info) { return std::string(info.param.name); });

} // namespace
