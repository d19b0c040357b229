// The all-trails list: what the opener's type shows and asks for, paging by row offset through
// the pull-down and pull-up, replies that bring nothing, and the tap that opens a trail.
#include "AllStarTrailScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "trails/detail/TraceDetailViewController.h"
#include "trails/filter/AllStarTrailFilterController.h"
#include "trails/list/AllStarTrailView.h"
#include "trails/list/AllStarTrailViewController.h"

#include "support/LogCapture.h"
#include "support/NetworkManagerTestDoor.h"
#include "support/WaitUntil.h"

#include <QTest>

#include <array>

namespace {

// The action name of the list requests on the scripted server; every request count and
// last-request check in these tests is keyed on it.
const QString kList = QStringLiteral("QueryStarTrailList");

class AllStarTrailListTest : public AllStarTrailScreen
{
public:
    using AllStarTrailScreen::view;

protected:
    // Looked up on each call through `trailList()`, so it reads the controls of whichever screen
    // `screen` points at now.
    RefreshHeader* header() const { return trailList()->refreshHeader(); }
    RefreshFooter* footer() const { return trailList()->refreshFooter(); }

    // Starts a pull-down or a pull-up and waits until both controls are at rest again.
    bool refresh(RefreshComponent* control)
    {
        // Counting first means the wait needs one request beyond those already seen: just after
        // `open` the count is 1, so this waits for a second request.
        const int before = server.requestCount(kList);
        control->beginRefreshing();
        // Seeing the request is not enough, because the reply may not have been taken in yet. Both
        // controls must be idle before the caller reads rows or params, so neither is still moving
        // when the next step starts.
        return server.waitForRequests(kList, before + 1) && waitUntil([this] {
            return header()->state() == RefreshComponent::State::Idle && footer()->state() == RefreshComponent::State::Idle;
        });
    }

    // Reads the `startRow` parameter of the latest list request, or an empty string if that
    // request had none.
    QString lastStartRow() const { return server.lastRequest(kList).params.value(QStringLiteral("startRow")); }
};

} // namespace

TEST_F(AllStarTrailListTest, TheOpenersTypeNamesTheHeaderAndFiltersTheFirstRequest)
{
    struct Case
    {
        QString typeID;
        QString header;
    };
    // The last case leaves the type empty, so `push` never calls setTypeID: the request carries an
    // empty typeId and the header shows the screen's default title.
    const Case cases[] = {
        { QStringLiteral("25"), QStringLiteral("热门星踪") },
        { QStringLiteral("24"), QStringLiteral("今日推荐") },
        { QString(), QStringLiteral("所有星踪") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        // Clearing the requests lets the counts of 1 below belong to this case's opening only, not
        // to the cases before it.
        server.clearRequests();
        open(c.typeID);

        // The map comparison is exact, so any extra or missing parameter fails the case. The first
        // page always asks from row 0 with a page size of 10.
        const QMap<QString, QString> expected{
            { QStringLiteral("typeId"), c.typeID },
            { QStringLiteral("dateId"), QString() },
            { QStringLiteral("cityCode"), QString() },
            { QStringLiteral("provinceCode"), QString() },
            { QStringLiteral("startRow"), QStringLiteral("0") },
            { QStringLiteral("pageSize"), QStringLiteral("10") },
        };
        ASSERT_EQ(server.requestCount(kList), 1);
        EXPECT_EQ(server.lastRequest(kList).params, expected);
        EXPECT_EQ(headerText(), c.header);
        EXPECT_EQ(shownTrailTitles().first(), QStringLiteral("t0"));
        // The filter lists are asked for once at the start; the hot cities follow the provinces.
        EXPECT_EQ(server.requestCount(QStringLiteral("QueryStarTrailDateList")), 1);
        EXPECT_EQ(server.requestCount(QStringLiteral("QueryStarTrailTypeList")), 1);
        EXPECT_EQ(server.lastRequest(QStringLiteral("QueryProvinceLimitList")).params.value(QStringLiteral("type")), QStringLiteral("1"));
        EXPECT_EQ(server.requestCount(QStringLiteral("QueryStarTrailHotCityList")), 1);
        // No filter button is selected and no drop-down is open.
        EXPECT_EQ(panel()->tagBtn(), nullptr);
        EXPECT_TRUE(waitForDropDowns(0, 0, 0));

        // Waits until the QPointer goes null, which proves the screen was destroyed before the
        // next case pushes a new one and counts its requests.
        frame->stack(0)->popToRootViewControllerAnimated(false);
        ASSERT_TRUE(waitUntil([this] { return screen.isNull(); }));
    }
}

// The filters each request asks with are a developer's trace: a debug line, which the application
// prints only when its log level says so.
TEST_F(AllStarTrailListTest, TheRequestsFiltersAreTracedAtTheDebugLevelOnly)
{
    QList<LogCapture::Line> lines;
    {
        LogCapture capture;
        open();
        // The capture's block covers only the opening of the screen, so only the lines it logs are
        // inspected.
        lines = capture.entries();
    }
    QList<QtMsgType> levels;
    for (const LogCapture::Line& line : lines) {
        // Only lines starting with this prefix count. Exactly one request is made, so exactly one
        // such line must appear, and it must be at debug level.
        if (line.message.startsWith(QStringLiteral("self.typeID__")))
            levels << line.type;
    }
    EXPECT_EQ(levels, QList<QtMsgType>{ QtDebugMsg });
}

TEST_F(AllStarTrailListTest, PullUpAsksFromTheRowsHeldAndPullDownStartsOver)
{
    open();
    // The replies are one-shot and are used in order, one per list request. The first page of
    // t0..t9 already came from `open`.
    server.enqueueReply(kList, envelope(trails(QStringLiteral("b"), 10)));
    server.enqueueReply(kList, envelope(trails(QStringLiteral("c"), 10)));
    server.enqueueReply(kList, envelope(trails(QStringLiteral("d"), 3)));

    struct Step
    {
        const char* name;
        bool pullUp;
        QString startRow;
        int rows;
        QString firstTitle;
        QString lastTitle;
    };
    // Traced: ten rows are held, so the first pull-up asks from 10 and appends b0..b9 for 20 rows.
    // The second asks from 20 and ends at c9 with 30 rows. The pull-down asks from 0 and replaces
    // everything with d0..d2.
    const Step steps[] = {
        { "first pull-up", true, QStringLiteral("10"), 20, QStringLiteral("t0"), QStringLiteral("b9") },
        { "second pull-up", true, QStringLiteral("20"), 30, QStringLiteral("t0"), QStringLiteral("c9") },
        { "pull-down", false, QStringLiteral("0"), 3, QStringLiteral("d0"), QStringLiteral("d2") },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The cast is needed because the two branches have different pointer types, RefreshFooter*
        // and RefreshHeader*. Casting one to the shared base gives the conditional one type.
        ASSERT_TRUE(refresh(step.pullUp ? static_cast<RefreshComponent*>(footer()) : header()));
        EXPECT_EQ(lastStartRow(), step.startRow);
        ASSERT_EQ(trailList()->numberOfRowsInSection(0), step.rows);
        EXPECT_EQ(screen->starTrailAry().first().title, step.firstTitle);
        EXPECT_EQ(screen->starTrailAry().last().title, step.lastTitle);
    }
    // Checks the cells on screen as well as the model, since `shownTrailTitles` reads the visible
    // rows.
    EXPECT_EQ(shownTrailTitles().mid(0, 3), QStringList({ "d0", "d1", "d2" }));
}

// The next page starts after the rows held, not a page size further on: a page that came short
// or brought nothing leaves the offset where the rows end.
struct PageAfterCase
{
    std::string name;
    ScriptedReply firstPullUp;
    QString nextStartRow;
    int rowsHeld;
    friend void PrintTo(const PageAfterCase& c, std::ostream* os) { *os << c.name; }
};

class APullUpAfterAPageTest : public AllStarTrailListTest, public ::testing::WithParamInterface<PageAfterCase>
{
};

TEST_P(APullUpAfterAPageTest, AsksFromTheRowsHeld)
{
    open();
    const PageAfterCase& c = GetParam();
    // A standing reply, so it answers the pull-up whatever was queued before it.
    server.setReply(kList, c.firstPullUp);
    ASSERT_TRUE(refresh(footer()));
    EXPECT_EQ(lastStartRow(), QStringLiteral("10"));
    ASSERT_EQ(trailList()->numberOfRowsInSection(0), c.rowsHeld);

    server.setReply(kList, envelope(trails(QStringLiteral("n"), 10)));
    ASSERT_TRUE(refresh(footer()));
    // Traced: a short page of 3 leaves 13 rows, so the next pull-up asks from 13. A refused page
    // (errorcode 2) of 10 and an empty page both add nothing, so the next pull-up asks from 10.
    EXPECT_EQ(lastStartRow(), c.nextStartRow);
    ASSERT_EQ(trailList()->numberOfRowsInSection(0), c.rowsHeld + 10);
    // The row at index `rowsHeld` is the first of the new page, so the page must be appended right
    // after the rows held.
    EXPECT_EQ(screen->starTrailAry().at(c.rowsHeld).title, QStringLiteral("n0"));
}

INSTANTIATE_TEST_SUITE_P(Pages, APullUpAfterAPageTest,
    ::testing::Values(PageAfterCase{ "AShortPage", AllStarTrailScreen::envelope(AllStarTrailScreen::trails(QStringLiteral("s"), 3)), "13", 13 },
        PageAfterCase{ "ARefusedPage", AllStarTrailScreen::envelope(AllStarTrailScreen::trails(QStringLiteral("r"), 10), 2), "10", 10 },
        PageAfterCase{ "AnEmptyPage", AllStarTrailScreen::envelope(QJsonArray()), "10", 10 }),
    [](const ::testing::TestParamInfo<PageAfterCase>& info) { return info.param.name; });

struct EmptyPageCase
{
    std::string name;
    ScriptedReply reply;
    // Empty means the case expects no toast at all, not just no particular one.
    QString toast;
    friend void PrintTo(const EmptyPageCase& c, std::ostream* os) { *os << c.name; }
};

class APageThatBringsNothingTest : public AllStarTrailListTest, public ::testing::WithParamInterface<EmptyPageCase>
{
};

TEST_P(APageThatBringsNothingTest, KeepsTheRowsShown)
{
    open();
    const EmptyPageCase& c = GetParam();
    // Standing rather than one-shot: the client asks again once when a connection drops.
    server.setReply(kList, c.reply);
    // A pull-down over the ten rows from `open`: none of these replies may replace or clear them.
    ASSERT_TRUE(refresh(header()));
    EXPECT_EQ(lastStartRow(), QStringLiteral("0"));
    EXPECT_EQ(trailList()->numberOfRowsInSection(0), 10);
    EXPECT_EQ(shownTrailTitles().first(), QStringLiteral("t0"));
    if (c.toast.isEmpty())
        EXPECT_TRUE(frame->toastTexts().isEmpty());
    else
        EXPECT_TRUE(frame->toastTexts().contains(c.toast));
}

INSTANTIATE_TEST_SUITE_P(Replies, APageThatBringsNothingTest,
    ::testing::Values(EmptyPageCase{ "EmptyPage0", AllStarTrailScreen::envelope(QJsonArray()), {} },
        EmptyPageCase{ "Refused", AllStarTrailScreen::envelope(QJsonArray(), 2), {} },
        // A refused reply may still carry a whole page: it is not shown.
        EmptyPageCase{ "RefusedWithAFullPage", AllStarTrailScreen::envelope(AllStarTrailScreen::trails(QStringLiteral("r"), 10), 2), {} },
        EmptyPageCase{ "PayloadNotAList", AllStarTrailScreen::envelope(QJsonObject()), {} },
        EmptyPageCase{
            "TransportFailure", ScriptedReply{ .body = {}, .drop = ScriptedReply::Drop::BeforeReply }, QStringLiteral("网络不太稳定哟~") }),
    [](const ::testing::TestParamInfo<EmptyPageCase>& info) { return info.param.name; });

// A server that takes the list request and never answers: the transfer time-out ends the wait.
TEST_F(AllStarTrailListTest, AStalledPageStopsTheSpinnerAndSaysTheNetworkIsUnsteady)
{
    open();
    // The 300 ms transfer time-out is far shorter than the 60000 ms delay below, so the time-out
    // always ends the wait first.
    NetworkManagerTestDoor::sharedHttpManager()->setTransferTimeout(300);
    ScriptedReply stalled = envelope(trails(QStringLiteral("late"), 10));
    stalled.delayMs = 60000;
    server.setReply(kList, stalled);
    // Choosing a time condition shows the spinner, unlike a pull, so the spinner's end can be
    // checked too.
    tapView(view()->dateBtn());
    // Three scripted dates at 45 each: the time drop-down stands at 135 once fully open, and the
    // other two stay closed.
    ASSERT_TRUE(waitForDropDowns(3 * 45, 0, 0));
    tapRow(view()->predicateTabView(), 0);
    // Two requests: the first page from `open` and the one the chosen time sent.
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    EXPECT_TRUE(hudShowing());
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains(QStringLiteral("网络不太稳定哟~")); }));
    EXPECT_TRUE(waitForHudGone());
    // No rows are left: the ten rows of the first page are not shown once the new condition's
    // request has failed.
    EXPECT_EQ(trailList()->numberOfRowsInSection(0), 0);
}

// After a pull-up the list holds more than a page; a new condition starts from its first row.
struct NewConditionCase
{
    std::string name;
    std::function<void(AllStarTrailListTest&)> choose;
    QString header;
    friend void PrintTo(const NewConditionCase& c, std::ostream* os) { *os << c.name; }
};

class ANewConditionAfterAPullUpTest : public AllStarTrailListTest, public ::testing::WithParamInterface<NewConditionCase>
{
public:
    // Opens the button's drop-down, waits until it stands at its rows' heights and taps a row.
    void chooseFrom(Button* button, std::array<double, 3> heights, TableView* dropDown, int row)
    {
        tapView(button);
        ASSERT_TRUE(waitForDropDowns(heights[0], heights[1], heights[2]));
        tapRow(dropDown, row);
    }
};

TEST_P(ANewConditionAfterAPullUpTest, AsksForTheFirstPageAndShowsIt)
{
    open();
    // After this pull-up the list holds 20 rows, twice the page size, which is what a new
    // condition must not page on from.
    server.enqueueReply(kList, envelope(trails(QStringLiteral("b"), 10)));
    ASSERT_TRUE(refresh(footer()));
    ASSERT_EQ(lastStartRow(), QStringLiteral("10"));
    ASSERT_EQ(trailList()->numberOfRowsInSection(0), 20);

    // Queued before the choice is made, so it answers the third list request: first page, pull-up,
    // then the new condition.
    server.enqueueReply(kList, envelope(trails(QStringLiteral("n"), 3)));
    GetParam().choose(*this);
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    EXPECT_EQ(lastStartRow(), QStringLiteral("0"));
    // Polls for the rows, because the request being seen does not mean its reply has been shown.
    ASSERT_TRUE(waitUntil([this] { return shownTrailTitles() == QStringList({ "n0", "n1", "n2" }); }));
    EXPECT_EQ(trailList()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(headerText(), GetParam().header);
}

INSTANTIATE_TEST_SUITE_P(Conditions, ANewConditionAfterAPullUpTest,
    ::testing::Values(NewConditionCase{ "Time",
                          [](AllStarTrailListTest& t) {
                              auto& test = static_cast<ANewConditionAfterAPullUpTest&>(t);
                              // Row 2 of the dates picks the third scripted date, whose name the
                              // header must then show.
                              test.chooseFrom(test.view()->dateBtn(), { 3 * 45, 0, 0 }, test.view()->predicateTabView(), 2);
                          },
                          QStringLiteral("未来一周") },
        NewConditionCase{ "Category",
            [](AllStarTrailListTest& t) {
                auto& test = static_cast<ANewConditionAfterAPullUpTest&>(t);
                test.chooseFrom(test.view()->categoryBtn(), { 5 * 45, 0, 0 }, test.view()->predicateTabView(), 0);
            },
            QStringLiteral("商业活动") },
        NewConditionCase{ "City",
            [](AllStarTrailListTest& t) {
                auto& test = static_cast<ANewConditionAfterAPullUpTest&>(t);
                // Row 1 of the city list picks the second scripted hot city, whose name becomes
                // the header.
                test.chooseFrom(test.view()->cityBtn(), { 0, 4 * 45, 4 * 45 }, test.view()->cityTabView(), 1);
            },
            QStringLiteral("上海市") }),
    [](const ::testing::TestParamInfo<NewConditionCase>& info) { return info.param.name; });

TEST_F(AllStarTrailListTest, AnExpiredSessionEndsBothRefreshControlsAndTheSpinnerWithNoFailureNotice)
{
    open();
    QList<RefreshComponent::State> headerStates;
    QList<RefreshComponent::State> footerStates;
    // Every state change is recorded, because only the last state shows how each control ended up.
    QObject::connect(header(), &RefreshComponent::stateChanged, [&](RefreshComponent::State s) { headerStates << s; });
    QObject::connect(footer(), &RefreshComponent::stateChanged, [&](RefreshComponent::State s) { footerStates << s; });

    // A pull-down, a pull-up while it runs, then a time chosen with the spinner showing: the last
    // of the three is answered by an expired session.
    server.enqueueReply(kList, envelope(trails(QStringLiteral("x"), 10), 0, 2000));
    // The pull-down's and pull-up's replies wait 2000 ms, so the expired reply (errorcode 1, 100
    // ms) to the time choice arrives while both are still pending.
    server.enqueueReply(kList, envelope(trails(QStringLiteral("y"), 10), 0, 2000));
    server.enqueueReply(kList, envelope(QJsonArray(), 1, 100));
    header()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    footer()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    tapView(view()->dateBtn());
    ASSERT_TRUE(waitForDropDowns(3 * 45, 0, 0));
    tapRow(view()->predicateTabView(), 0);
    ASSERT_TRUE(server.waitForRequests(kList, 4));
    EXPECT_TRUE(hudShowing());

    // The login stack appearing on the frame is how the expired session shows itself; the checks
    // below run only after it.
    ASSERT_TRUE(waitUntil([this] { return frame->presentedLoginStack() != nullptr; }));
    ASSERT_FALSE(headerStates.isEmpty());
    ASSERT_FALSE(footerStates.isEmpty());
    EXPECT_EQ(headerStates.last(), RefreshComponent::State::Idle);
    EXPECT_EQ(footerStates.last(), RefreshComponent::State::Idle);
    EXPECT_TRUE(waitForHudGone());
    // The session's own notice is what stays; the reply's message is not shown.
    ASSERT_FALSE(frame->toastTexts().isEmpty());
    EXPECT_EQ(frame->toastTexts().last(), QStringLiteral("请重新登录"));
    // The expired page ends what it began and says nothing of its own; the two superseded requests
    // were cancelled and end without a word either.
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(frame->toastTexts().count(QStringLiteral("网络不太稳定哟~")), 0);
    EXPECT_EQ(frame->toastTexts().count(QStringLiteral("请重新登录")), 1);
}

class TappingARowTest : public AllStarTrailListTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(TappingARowTest, OpensThatRowsTrail)
{
    open();
    const int row = GetParam();
    tapRow(trailList(), row);
    // Waits for the detail screen to be on top, since the push follows the tap asynchronously.
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<TraceDetailViewController*>(frame->stack(0)->topViewController()); }));
    auto* detail = qobject_cast<TraceDetailViewController*>(frame->stack(0)->topViewController());
    // `open` scripted ids t0..t9, so row n must open trail "tn".
    EXPECT_EQ(detail->starTrailID(), QStringLiteral("t%1").arg(row));
    EXPECT_FALSE(detail->isSeachIn());
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    // Three controllers on the stack: the root, the list screen and the detail.
    EXPECT_EQ(frame->stack(0)->viewControllers().size(), 3);
    // The tapped row is no longer selected once the detail is pushed.
    EXPECT_FALSE(trailList()->indexPathForSelectedRow().isValid());
}

INSTANTIATE_TEST_SUITE_P(Rows, TappingARowTest, ::testing::Values(0, 2, 9), [](const ::testing::TestParamInfo<int>& info) {
    // Names the row cases First, Last and Row2.
    return info.param == 0 ? std::string("First") : info.param == 9 ? std::string("Last") : "Row" + std::to_string(info.param);
});
