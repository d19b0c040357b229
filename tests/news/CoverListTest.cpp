// The comics and the star movie group lists: paging from the rows held with a pull-down that keeps
// its rows until a first page replaces them, the footer's states, overlapping refreshes, the
// full-size cover addresses and the rows' heights and frames.
#include "NewsScreen.h"

#include "core/navigation/Route.h"
#include "platform/ui/ViewController.h"
#include "support/ScopedScreenFactory.h"
#include "news/lists/MireloCartoonCell.h"
#include "news/lists/MireloCartoonVC.h"
#include "news/lists/StarMovieGroupCell.h"
#include "news/lists/StarMovieGroupVC.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/ScopedScreenFactory.h"
#include "support/ScreenSize.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QTest>

namespace {

// Request name that every list screen here sends. Replies are queued under it and requests are
// counted and read back by it.
const QString kList = QStringLiteral("QueryNewsListByType");
// The ratio is rounded to float before it is widened, so 375 * kRatio is close to 200 but not
// exactly 200. Expected heights must be built from kRatio, not from 200.
constexpr double kRatio = double(8.0f / 15.0f);


// Fixture that opens one cover list screen on the shared frame and reads its rows and table.
class CoverListTest : public NewsScreen
{
protected:
    // Opens a list screen and returns only after its first page has been requested and answered.
    // Later lastParam and request-count checks then refer to this screen alone.
    void open(CoverPageListController* controller, const ScriptedReply& firstPage)
    {
        // Clears recorded requests so that the wait below counts only this screen's first request.
        server.clearRequests();
        // The reply is queued before the push, so the request sent as the screen appears finds its
        // answer.
        enqueue(kList, firstPage);
        // Set before the push so that table() and firstTitle() work as soon as open returns.
        screen = controller;
        push(controller);
        ASSERT_TRUE(server.waitForRequests(kList, 1));
        ASSERT_TRUE(waitForIdleNetwork());
    }
    TableView* table() const { return screen->tableView(); }
    // Returns a null text for an empty list. Steps whose expected first title is {} compare equal
    // against it.
    QString firstTitle() const { return screen->dataArr().isEmpty() ? QString() : screen->dataArr().first().title; }

    // All widths and heights expected below assume this 375-wide screen; for example, the picture
    // is 375 * kRatio high.
    ScreenSize screenSize{ 375, 667 };
    // A QPointer, so it reads as null once the screen has been destroyed rather than dangling.
    QPointer<CoverPageListController> screen;
};

} // namespace

// The steps run in order on one screen, and each expectation depends on the rows the earlier steps
// left. Trace: 20 rows, then +7 = 27 (a short page, so NoMoreData). A failed pull-down keeps 27.
// The next pull-up asks from 27 and adds 20 = 47. The refused and failed pull-ups both ask from 47
// and keep 47. A pull-down of 20 replaces them with 20 rows. An empty pull-down leaves 0.
TEST_F(CoverListTest, PagesFromTheRowsHeldAndNeverSkipsAPage)
{
    enum class Act { PullUp, PullDown };
    using State = RefreshComponent::State;
    // One user action, the reply queued for it, and the state expected afterwards.
    struct Step
    {
        const char* what;
        Act act;
        ScriptedReply reply;
        // Expected startRow parameter of the request the action sends.
        QString startRow;
        int rows;
        QString first;
        // Footer state expected after the reply: NoMoreData after a page shorter than 20 or an
        // empty list, Idle otherwise.
        State footer;
        // An empty text means no toast is checked for this step.
        QString toast;
    };
    const Step steps[] = {
        { "a pull-up asks from the rows held", Act::PullUp, envelope(newsItems("b", 7)), "20", 27, "a0", State::NoMoreData, {} },
        { "a failed pull-down keeps the rows on show and in hand", Act::PullDown, lost(), "0", 27, "a0", State::Idle, "加载失败" },
        { "so the pull-up after it asks from the rows held", Act::PullUp, envelope(newsItems("c", 20)), "27", 47, "a0", State::Idle, {} },
        { "a refused pull-up keeps the rows and tells why", Act::PullUp, envelope(QJsonValue(), 3, 0, "太快了"), "47", 47, "a0", State::Idle,
            "太快了" },
        { "a failed pull-up skips nothing", Act::PullUp, lost(), "47", 47, "a0", State::Idle, "加载失败" },
        { "a pull-down with rows replaces them", Act::PullDown, envelope(newsItems("d", 20)), "0", 20, "d0", State::Idle, {} },
        { "an empty pull-down empties the list and ends the paging", Act::PullDown, envelope(QJsonArray()), "0", 0, {}, State::NoMoreData, {} },
    };
    // A full first page of 20 rows, so the footer starts Idle and the first pull-up asks from row
    // 20.
    open(new MireloCartoonVC, envelope(newsItems("a", 20)));
    EXPECT_EQ(lastParam("startRow"), "0");
    EXPECT_EQ(lastParam("pageSize"), "20");
    // The comic list asks with news type 8.
    EXPECT_EQ(lastParam("newsTypeId"), "8");
    ASSERT_EQ(screen->dataArr().size(), 20);
    EXPECT_EQ(table()->refreshFooter()->state(), State::Idle);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        enqueue(kList, step.reply);
        // The static_cast gives both branches of the conditional a common pointer type, because
        // footer and header are different classes.
        RefreshComponent* control = step.act == Act::PullUp ? static_cast<RefreshComponent*>(table()->refreshFooter()) : table()->refreshHeader();
        // refresh must report success before the checks run; otherwise the remaining checks would
        // read a screen that is still loading.
        ASSERT_TRUE(refresh(table(), control));
        EXPECT_EQ(lastParam("startRow"), step.startRow);
        EXPECT_EQ(screen->dataArr().size(), step.rows);
        // Checks both the rows in hand and the rows on show, so a reply that updates one without
        // the other fails here.
        EXPECT_EQ(table()->numberOfRowsInSection(0), step.rows);
        EXPECT_EQ(firstTitle(), step.first);
        EXPECT_EQ(table()->refreshFooter()->state(), step.footer);
        // Toasts from earlier steps stay in the list, so this checks only that the expected text
        // was shown at some point.
        if (!step.toast.isEmpty()) {
            EXPECT_TRUE(frame->toastTexts().contains(step.toast)) << frame->toastTexts().join(',').toStdString();
        }
    }
}

// The pull-up's late reply must not be applied once a pull-down has answered. Had it been applied,
// the list would hold 5 + 20 = 25 rows instead of the pull-down's 5.
TEST_F(CoverListTest, APullUpPageAnsweredAfterAPullDownIsDropped)
{
    open(new StarMovieGroupVC, envelope(newsItems("a", 20)));
    // Replies are taken in the order queued. This one goes to the pull-up, which is sent first;
    // the 5-row reply goes to the pull-down.
    server.enqueueReply(kList, envelope(newsItems("late", 20), 0, 600));
    server.enqueueReply(kList, envelope(newsItems("d", 5)));
    table()->refreshFooter()->beginRefreshing();
    // Waits for the open request plus the pull-up before starting the pull-down, so the pull-up is
    // surely sent first.
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    table()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    ASSERT_TRUE(waitForIdleNetwork());
    // Request 0 is the first page and request 1 the pull-up, which asked from the 20 rows held.
    EXPECT_EQ(server.requestsFor(kList).at(1).params.value("startRow"), "20");
    ASSERT_EQ(screen->dataArr().size(), 5);
    EXPECT_EQ(firstTitle(), "d0");
    // The pull-down's 5-row page is shorter than 20, so paging ends.
    EXPECT_EQ(table()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);
}

// The kind set on a star movie group screen picks both its title and the newsTypeId it asks with.
// A screen with no kind set behaves as kind 3.
TEST_F(CoverListTest, TheKindNamesTheTitleAndTheNewsType)
{
    struct Case
    {
        std::optional<int> type;
        QString title;
        QString newsTypeId;
    };
    const Case cases[] = { { 2, "星影团", "5" }, { 3, "明星活动", "4" }, { std::nullopt, "明星活动", "4" } };
    for (const Case& c : cases) {
        // Pops back to the root before each case, so only one list screen is on the stack while
        // the next one opens.
        frame->stack(0)->popToRootViewControllerAnimated(false);
        auto* controller = new StarMovieGroupVC;
        // A nullopt case leaves setType uncalled, which checks the default kind.
        if (c.type)
            controller->setType(*c.type);
        open(controller, envelope(newsItems("a", 1)));
        EXPECT_EQ(lastParam("newsTypeId"), c.newsTypeId);
        // qobject_cast gives null if the title view is missing or not a QLabel, which the
        // assertion below turns into a failure.
        auto* title = qobject_cast<QLabel*>(screen->navigationItem()->titleView());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), c.title);
    }
    frame->stack(0)->popToRootViewControllerAnimated(false);
    open(new MireloCartoonVC, envelope(newsItems("a", 1)));
    EXPECT_EQ(qobject_cast<QLabel*>(screen->navigationItem()->titleView())->text(), QStringLiteral("澜叶漫画"));
}

// Both cell classes derive the full-size address the same way. One "_224-160" mark is removed, so
// a doubled mark leaves one behind. An address without the mark, or an empty one, comes back
// unchanged.
TEST(CoverAddressTest, TheFullSizePictureIsTheAddressWithoutTheThumbnailMark)
{
    const std::pair<QString, QString> cases[] = {
        { "http://m.example/c/a_224-160.jpg", "http://m.example/c/a.jpg" },
        { "http://m.example/c/a_224-160_224-160.png", "http://m.example/c/a_224-160.png" },
        { "http://m.example/c/a.jpg", "http://m.example/c/a.jpg" },
        { "", "" },
    };
    for (const auto& [thumbnail, original] : cases) {
        EXPECT_EQ(MireloCartoonCell::getHeadOriginalImgUrl(thumbnail), original);
        EXPECT_EQ(StarMovieGroupCell::getHeadOriginalImgUrl(thumbnail), original);
    }
}

// The comic rows have one fixed height, 375 * kRatio + 46 (about 246), whether or not a row has a
// cover. Tapping a row opens that row's news.
TEST_F(CoverListTest, TheComicsLoadTheFullSizePictureAndEveryRowIs246High)
{
    // The cover is served by the test server, so it can be checked which of the two addresses is
    // actually requested.
    const QString thumbnail = server.baseUrl() + QStringLiteral("c/one_224-160.png");
    open(new MireloCartoonVC, envelope(QJsonArray{ QJsonObject{ { "newsInfoId", "n1" }, { "title", "第一话" }, { "coverImg", thumbnail } },
                                    QJsonObject{ { "newsInfoId", "n2" }, { "title", "第二话" }, { "coverImg", "" } } }));
    // Only the full-size picture is fetched; the thumbnail address itself is never requested.
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("c/one.png"), 1));
    EXPECT_EQ(server.requestCount(QStringLiteral("c/one_224-160.png")), 0);
    for (int row = 0; row < 2; ++row)
        EXPECT_DOUBLE_EQ(table()->rectForRowAtIndexPath(IndexPath(0, row)).height(), 375 * kRatio + 46);
    auto* cell = qobject_cast<MireloCartoonCell*>(table()->cellForRowAtIndexPath(IndexPath(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleLab()->text(), QStringLiteral("第一话"));
    EXPECT_DOUBLE_EQ(cell->imgView()->frameHeight(), 375 * kRatio);

    // Replaces how a news detail screen is made, so the tap's route can be captured without
    // opening a real detail screen.
    std::optional<Route> opened;
    ScopedScreenFactory factory(Destination::NewsDetail, [&opened](const Route& route) {
        opened = route;
        return new ViewController;
    });
    // Row 1 is the second record, so the route must carry its id n2.
    tapRow(table(), 1);
    ASSERT_TRUE(waitUntil([&opened] { return opened.has_value(); }));
    EXPECT_EQ(opened->id, "n2");
}

// Row heights depend on the date line and on whether the row is last. Taking the picture as about
// 200: a row with a date or a place is 272. A row with neither is 25 lower, at 247. The last row
// drops its 10-point gap, giving 262. In every row the title sits at picture + 10 and the date
// line at picture + 37.
TEST_F(CoverListTest, StarMovieGroupRowsTakeTheirHeightsFromTheirDateLine)
{
    const QJsonObject both{ { "newsInfoId", "1" }, { "title", "首映礼" }, { "actBeginTime", "2016-03-04 22:00至22:30" }, { "town", "深圳" } };
    const QJsonObject placeOnly{ { "newsInfoId", "2" }, { "title", "探班" }, { "town", "上海" } };
    const QJsonObject neither{ { "newsInfoId", "3" }, { "title", "花絮" } };
    // The fourth row repeats the first, so any difference in its layout comes only from its being
    // the last row.
    open(new StarMovieGroupVC, envelope(QJsonArray{ both, placeOnly, neither, both }));
    const double picture = 375 * kRatio;
    struct Row
    {
        double height;
        bool gapShown;
        double hairlineTop;
    };
    // With the gap shown, the hairline is 10.5 above the row's bottom and the gap takes the last
    // 10. In the last row the hairline sits 0.5 above the bottom.
    const Row rows[] = {
        { picture + 72, true, picture + 61.5 },
        { picture + 72, true, picture + 61.5 },
        { picture + 47, true, picture + 36.5 },
        { picture + 62, false, picture + 61.5 },
    };
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_DOUBLE_EQ(table()->rectForRowAtIndexPath(IndexPath(0, row)).height(), rows[row].height);
        // Brings the row into view before its cell is fetched. The rows total about 272 + 272 +
        // 247 + 262, well past the 667-high screen.
        table()->scrollToRowAtIndexPath(IndexPath(0, row), TableView::ScrollPosition::None, false);
        auto* cell = qobject_cast<StarMovieGroupCell*>(table()->cellForRowAtIndexPath(IndexPath(0, row)));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(!cell->gapView()->isHidden(), rows[row].gapShown);
        EXPECT_DOUBLE_EQ(cell->separateLine()->top(), rows[row].hairlineTop);
        EXPECT_DOUBLE_EQ(cell->titleLab()->top(), picture + 10);
        EXPECT_DOUBLE_EQ(cell->dateLab()->top(), picture + 37);
        if (rows[row].gapShown) {
            EXPECT_DOUBLE_EQ(cell->gapView()->top(), rows[row].height - 10);
        }
    }
    // A place without a date: the date line's icon and text hidden, the place icon at x 64.
    table()->scrollToRowAtIndexPath(IndexPath(0, 1), TableView::ScrollPosition::None, false);
    auto* placeCell = qobject_cast<StarMovieGroupCell*>(table()->cellForRowAtIndexPath(IndexPath(0, 1)));
    ASSERT_NE(placeCell, nullptr);
    // Row 1 has a town but no actBeginTime, so only the place part of the date line is shown.
    EXPECT_TRUE(placeCell->dateLab()->isHidden());
    EXPECT_TRUE(placeCell->dateImgView()->isHidden());
    EXPECT_FALSE(placeCell->addressLab()->isHidden());
    EXPECT_DOUBLE_EQ(placeCell->addressImgView()->left(), 64);
}
