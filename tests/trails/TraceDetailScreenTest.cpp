// The trail detail screen on real widgets offscreen against the scripted server: the detail and
// its follow-up lists, the no-network page, collecting, sharing, analytics and the openings.
#include "TraceDetailScreen.h"

#include "content/activities/cells/CorrelationActivityCell.h"
#include "content/news/cells/NewsCell.h"
#include "content/stars/records/HighlightsModel.h"
#include "content/stars/records/StarModel.h"
#include "content/trails/cells/StarTrailCell.h"
#include "core/app/AppDelegate.h"
#include "core/chrome/NoNetworkView.h"
#include "core/comments/DetailCommentFlow.h"
#include "core/comments/DetailHeaderSectionView.h"
#include "core/comments/EditToolbar.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Route.h"
#include "core/share/ShareProcedure.h"
#include "platform/services/LocalShareService.h"
#include "platform/services/LocalUsageAnalytics.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/RecordingAnalytics.h"
#include "support/ReplyGate.h"
#include "support/RowName.h"
#include "support/ScopedScreenFactory.h"
#include "support/Spinner.h"
#include "support/WaitUntil.h"
#include "trails/TrailScreens.h"
#include "trails/detail/TraceDetailView.h"
#include "trails/detail/TraceDetailViewController.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The static_cast assumes the shared share service is a LocalShareService; the sharing test calls
// its recording and sheet-driving methods.
LocalShareService* localShare() { return static_cast<LocalShareService*>(ShareService::shared()); }

// Records the page events the screen marks.
} // namespace

// Empty on purpose, so the single-screen tests get their own suite name.
class TraceDetailScreenTest : public TraceDetailScreen
{
};

TEST_F(TraceDetailScreenTest, ATrailOpensWithEverySectionFilledAndStacked)
{
    // Installed before the screen opens, so the page-begin event is recorded.
    auto* analytics = new RecordingAnalytics;
    UsageAnalytics::install(analytics);
    openWithEverySection();
    TraceDetailView* v = view();
    ASSERT_NE(v, nullptr);

    const RecordedRequest detail = server.lastRequest(QStringLiteral("QueryStarTrailDetail"));
    EXPECT_EQ(detail.params.value("starTrailInfoId"), "t1");
    // "0" because push() defaults to not coming from search.
    EXPECT_EQ(detail.params.value("isSeachIn"), "0");
    // The session token logged in by SetUp.
    EXPECT_EQ(detail.params.value("se"), "SESSION-TOKEN");
    EXPECT_EQ(server.lastRequest(QStringLiteral("QueryAcessStarInfos")).params.value("type"), "0");
    // The news list asks for only 2 items, while highlights and comments ask for pages of 10.
    EXPECT_EQ(server.lastRequest(QStringLiteral("QueryStarTrailOfNewsById")).params.value("pageSize"), "2");
    EXPECT_EQ(server.lastRequest(QStringLiteral("QueryStarTrailMultimediaList")).params.value("starTrailInfo"), "t1");
    // The highlights request names its trail with "starTrailInfo", and comments with "actId".
    EXPECT_EQ(server.lastRequest(QStringLiteral("QueryStarTrailMultimediaList")).params.value("pageSize"), "10");
    const RecordedRequest comments = server.lastRequest(QStringLiteral("QueryUserQueByActId"));
    // The first comment page starts at row 0.
    EXPECT_EQ(comments.params.value("startRow"), "0");
    EXPECT_EQ(comments.params.value("pageSize"), "10");
    EXPECT_EQ(comments.params.value("type"), "1");
    EXPECT_EQ(comments.params.value("actId"), "t1");

    // The title arrives as "叶书遥<br<br/>/>机场接机"; both break tags must be gone from the label.
    EXPECT_EQ(v->titleLab()->text(), "叶书遥机场接机");
    EXPECT_EQ(v->attentionNumLab()->text(), "5人想追");
    EXPECT_EQ(v->dateLab()->text(), "2026-05-01 19:30");
    // Province, city and address are joined with no separator.
    EXPECT_EQ(v->locationLab()->text(), "广东省广州市白云机场");
    EXPECT_EQ(v->brokeUserNameLab()->text(), "小叶");
    EXPECT_EQ(v->rewardsLab()->text(), "已奖励20积分");
    // A `<br/>` in the synopsis becomes a line break.
    EXPECT_EQ(v->aboutLab()->text(), "第一行\n第二行");
    EXPECT_EQ(v->performerNumLab()->text(), "3人");
    EXPECT_FALSE(v->performerNumLab()->isHidden());
    EXPECT_TRUE(v->noPerformerLab()->isHidden());
    EXPECT_EQ(v->starCollectionView()->numberOfItemsInSection(0), 3);
    // A 41-high header plus 41 per channel: for 2 channels, 41 + 82 = 123.
    EXPECT_EQ(v->joinWayTabView()->frameHeight(), 41 + 2 * 41);
    EXPECT_EQ(v->relatedNewsTabView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(v->highlightsBgView()->frameHeight(), TraceDetailView::kHighlightsHeight);
    // One recommended trail row is 102 high, under the 41 header.
    EXPECT_EQ(v->recStarTrailTabView()->frameHeight(), 41 + 102);
    // One recommended activity row is 100 high, under the 41 header.
    EXPECT_EQ(v->recActivityTabView()->frameHeight(), 41 + 100);
    EXPECT_EQ(screen->commentFlow()->commentAry().size(), 10);
    EXPECT_FALSE(v->editToolbar()->attentionBtn()->isSelected());
    EXPECT_EQ(v->editToolbar()->attentionCountLab()->text(), "5");
    EXPECT_TRUE(chainHolds());
    // While the screen shows, only the begin event is recorded.
    EXPECT_EQ(analytics->events, QStringList({ "begin 星踪详情页" }));

    // Popping the screen records the end event.
    frame->stack(0)->popViewControllerAnimated(false);
    EXPECT_EQ(analytics->events, QStringList({ "begin 星踪详情页", "end 星踪详情页" }));
    // Puts a local analytics service back for the following tests.
    UsageAnalytics::install(new LocalUsageAnalytics);
}

TEST_F(TraceDetailScreenTest, OpenedFromSearchResultsTheDetailRequestSaysSo)
{
    scriptEverySection();
    push(QStringLiteral("t1"), true);
    ASSERT_TRUE(waitForFollowUps());
    // The search flag of push reaches the detail request as "1".
    EXPECT_EQ(server.lastRequest(QStringLiteral("QueryStarTrailDetail")).params.value("isSeachIn"), "1");
}

TEST_F(TraceDetailScreenTest, ARefusedDetailShowsTheNoNetworkPageAndItsButtonLoadsAgain)
{
    scriptEverySection();
    // Enqueued, so only the first detail request is refused; the reload gets the standing detail
    // from scriptEverySection.
    server.enqueueReply(QStringLiteral("QueryStarTrailDetail"), envelope(QJsonValue(), 3, 0, QStringLiteral("星踪不存在")));
    push();
    ASSERT_TRUE(waitUntil([this] { return screen && screen->noNetView() && screen->noNetView()->isVisible(); }));
    EXPECT_EQ(view(), nullptr);
    // A refusal shows the server's message as a toast.
    EXPECT_EQ(frame->toastTexts(), QStringList({ "星踪不存在" }));
    // No follow-up goes out for a refused detail.
    EXPECT_EQ(server.requestCount(QStringLiteral("QueryAcessStarInfos")), 0);

    tapView(screen->noNetView()->reloadBtn());
    ASSERT_TRUE(waitForFollowUps());
    // One refused request and one reload.
    EXPECT_EQ(server.requestCount(QStringLiteral("QueryStarTrailDetail")), 2);
    EXPECT_TRUE(screen->noNetView()->isHidden());
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(view()->isVisible());
    EXPECT_EQ(view()->titleLab()->text(), "叶书遥机场接机");
}

TEST_F(TraceDetailScreenTest, ADetailLostOnTheWayShowsTheNoNetworkPageWithoutAToast)
{
    scriptEverySection();
    ScriptedReply dropped;
    // The connection closes before any reply is written.
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    // Standing: the client asks once more on a connection that closed unanswered.
    server.setReply(QStringLiteral("QueryStarTrailDetail"), dropped);
    push();
    ASSERT_TRUE(waitUntil([this] { return screen && screen->noNetView() && screen->noNetView()->isVisible(); }));
    // Unlike a refusal, a lost detail shows no toast.
    EXPECT_TRUE(frame->toastTexts().isEmpty());
    EXPECT_EQ(view(), nullptr);
}

// Until the detail has come the screen shows its background under the spinner, and after a failed
// load the no-network page: none of the trail's content (its blocks, comment list, toolbar or input
// bar), though the content view may be built while the detail is on its way.
TEST_F(TraceDetailScreenTest, BeforeTheDetailComesOnlyTheSpinnerShows)
{
    scriptEverySection();
    // The gate holds the detail reply back until open() is called.
    ReplyGate gate;
    ScriptedReply held = envelope(detail());
    held.gate = &gate;
    server.setReply(QStringLiteral("QueryStarTrailDetail"), held);
    push();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryStarTrailDetail"), 1));
    // Lets the screen run the work it posted after sending the request, so the checks below see
    // its settled state.
    ASSERT_TRUE(waitForQueuedCalls());
    ASSERT_TRUE(screen->isViewLoaded() && screen->view()->isVisible());
    EXPECT_TRUE(spinnerShowing(frame->window()));
    // A content view may already exist here; only a visible one would count.
    EXPECT_FALSE(contentShows());
    EXPECT_TRUE(!screen->noNetView() || screen->noNetView()->isHidden());

    // Releases the held detail; the follow-ups then go out and complete.
    gate.open();
    ASSERT_TRUE(waitForFollowUps());
    EXPECT_TRUE(contentShows());
}

struct FailedDetailRow
{
    // Used by RowNamed to name each instance.
    const char* name;
    // A function, so each run builds its own reply.
    std::function<ScriptedReply()> reply;
};

class TraceFailedDetailTest : public TraceDetailScreen, public testing::WithParamInterface<FailedDetailRow>
{
};

TEST_P(TraceFailedDetailTest, ShowsTheNoNetworkPageAndNoContent)
{
    scriptEverySection();
    // Standing: the client asks once more on a connection that closed unanswered.
    server.setReply(QStringLiteral("QueryStarTrailDetail"), GetParam().reply());
    push();
    ASSERT_TRUE(waitUntil([this] { return screen && screen->noNetView() && screen->noNetView()->isVisible(); }));
    // Waits out any retry before checking that the spinner is gone.
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(waitForHudGone());
    EXPECT_FALSE(contentShows());
}

const FailedDetailRow kFailedDetails[] = {
    { "refused", [] { return TraceDetailScreen::envelope(QJsonValue(), 3, 0, QStringLiteral("星踪不存在")); } },
    { "lost",
        [] {
            ScriptedReply dropped;
            dropped.drop = ScriptedReply::Drop::BeforeReply;
            return dropped;
        } },
    { "server error page",
        [] {
            // An HTTP 500 whose body is HTML rather than the JSON envelope.
            ScriptedReply page;
            page.status = 500;
            page.body = "<html><body>500 Internal Server Error</body></html>";
            return page;
        } },
};

INSTANTIATE_TEST_SUITE_P(Failures, TraceFailedDetailTest, testing::ValuesIn(kFailedDetails), RowNamed());

TEST_F(TraceDetailScreenTest, AnExpiredSessionOnTheDetailLeavesTheScreenAsItIs)
{
    scriptEverySection();
    // Errorcode 1 with an expired-login message; the test checks only that no content is built and
    // no follow-up is asked for.
    server.enqueueReply(QStringLiteral("QueryStarTrailDetail"), envelope(QJsonValue(), 1, 0, QStringLiteral("登录已过期")));
    push();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryStarTrailDetail"), 1));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(server.requestCount(QStringLiteral("QueryAcessStarInfos")), 0);
}

// ---- The follow-up replies in different orders, each failing alone ------------------------------

struct FollowUpRow
{
    // Used by RowNamed to name each instance.
    const char* name;
    // The delay of each follow-up's reply, in the order of followUpActions().
    QList<int> delays;
    // The follow-up that fails (refused with errorcode 2 or dropped), or none.
    const char* failing;
    // When true the failing action's connection closes before its reply; when false it answers
    // errorcode 2 with "出错了".
    bool dropped;
};

class TraceFollowUpTest : public TraceDetailScreen, public testing::WithParamInterface<FollowUpRow>
{
};

// Delays are in milliseconds, in followUpActions() order. In "in reverse order", performers wait
// 300 ms and comments 0, so replies arrive last-asked first.
const FollowUpRow kFollowUps[] = {
    { "in the order asked", { 0, 0, 0, 0, 0, 0, 0 }, nullptr, false },
    { "in reverse order", { 300, 250, 200, 150, 100, 50, 0 }, nullptr, false },
    { "comments and highlights first", { 200, 150, 250, 100, 300, 0, 0 }, nullptr, false },
    { "performers refused", { 0, 100, 0, 100, 0, 100, 0 }, "QueryAcessStarInfos", false },
    { "performers lost", { 100, 0, 0, 0, 0, 0, 0 }, "QueryAcessStarInfos", true },
    { "channels refused", { 0, 0, 0, 0, 0, 0, 0 }, "QueryStarTrailChannelList", false },
    { "channels lost last", { 0, 300, 0, 0, 0, 0, 0 }, "QueryStarTrailChannelList", true },
    { "news refused", { 0, 0, 0, 0, 0, 0, 0 }, "QueryStarTrailOfNewsById", false },
    { "news lost", { 0, 0, 0, 0, 0, 0, 0 }, "QueryStarTrailOfNewsById", true },
    { "recommended trail refused", { 0, 0, 0, 0, 0, 0, 0 }, "QueryRecStarTrailList", false },
    { "recommended trail lost first", { 100, 100, 100, 0, 100, 100, 100 }, "QueryRecStarTrailList", true },
    { "recommended activity refused", { 0, 0, 0, 0, 0, 0, 0 }, "QueryActByStarTrailId", false },
    { "recommended activity lost", { 0, 0, 0, 0, 200, 0, 0 }, "QueryActByStarTrailId", true },
    { "highlights refused", { 0, 0, 0, 0, 0, 0, 0 }, "QueryStarTrailMultimediaList", false },
    { "highlights lost", { 0, 0, 0, 0, 0, 0, 0 }, "QueryStarTrailMultimediaList", true },
    { "comments refused", { 0, 0, 0, 0, 0, 0, 200 }, "QueryUserQueByActId", false },
    { "comments lost", { 0, 0, 0, 0, 0, 0, 0 }, "QueryUserQueByActId", true },
};

TEST_P(TraceFollowUpTest, EachReplyFillsOnlyItsOwnBlockAndTheStackFollows)
{
    const FollowUpRow& row = GetParam();
    scriptEverySection();
    const QStringList& actions = followUpActions();
    // Index i pairs each action with its delay and, below, with its standing payload, so both
    // lists must keep followUpActions() order.
    for (int i = 0; i < actions.size(); ++i) {
        const QString& action = actions.at(i);
        ScriptedReply reply;
        if (row.failing && action == QLatin1String(row.failing)) {
            // The failing action's reply keeps its row delay, so a failure can arrive before or
            // after the others.
            reply = envelope(QJsonValue(), 2, row.delays.at(i), QStringLiteral("出错了"));
            if (row.dropped)
                reply.drop = ScriptedReply::Drop::BeforeReply;
        } else {
            // The standing reply, delayed.
            const QJsonValue data = i == 0   ? QJsonValue(performers(3))
                                    : i == 1 ? QJsonValue(joinWays(2))
                                    : i == 2 ? QJsonValue(news(2))
                                    : i == 3 ? QJsonValue(recTrail())
                                    : i == 4 ? QJsonValue(recActivity())
                                    : i == 5 ? QJsonValue(highlights(4))
                                             : QJsonValue(comments(QStringLiteral("c"), 10));
            // Enqueued replies answer one request; a second one falls back to the standing reply
            // from scriptEverySection.
            reply = envelope(data, 0, row.delays.at(i));
        }
        // A lost reply stands: the client asks once more on a connection that closed unanswered.
        if (row.failing && action == QLatin1String(row.failing) && row.dropped)
            server.setReply(action, reply);
        else
            server.enqueueReply(action, reply);
    }
    push();
    ASSERT_TRUE(waitForFollowUps());
    TraceDetailView* v = view();
    ASSERT_NE(v, nullptr);
    // Compares by name; a row with no failing action fails nothing.
    auto failed = [&row](const char* action) { return row.failing && QLatin1String(row.failing) == QLatin1String(action); };

    // A failed performer list leaves the strip empty, shows the no-performer label and hides the
    // count.
    EXPECT_EQ(screen->performerAry().size(), failed("QueryAcessStarInfos") ? 0 : 3);
    EXPECT_EQ(v->noPerformerLab()->isHidden(), !failed("QueryAcessStarInfos"));
    EXPECT_EQ(v->performerNumLab()->isHidden(), failed("QueryAcessStarInfos"));
    // A failed list collapses its table to height 0, which the chain check then requires to add no
    // gap.
    EXPECT_EQ(v->joinWayTabView()->frameHeight(), failed("QueryStarTrailChannelList") ? 0 : 41 + 2 * 41);
    EXPECT_EQ(v->relatedNewsTabView()->numberOfRowsInSection(0), failed("QueryStarTrailOfNewsById") ? 0 : 2);
    EXPECT_EQ(v->recStarTrailTabView()->frameHeight(), failed("QueryRecStarTrailList") ? 0 : 41 + 102);
    EXPECT_EQ(v->recActivityTabView()->frameHeight(), failed("QueryActByStarTrailId") ? 0 : 41 + 100);
    // A lost highlights reply changes nothing: the block keeps the height it was made with.
    const bool highlightsRefused = failed("QueryStarTrailMultimediaList") && !row.dropped;
    EXPECT_EQ(v->highlightsBgView()->frameHeight(), highlightsRefused ? 0 : TraceDetailView::kHighlightsHeight);
    // A failed comment list leaves the comment array empty.
    EXPECT_EQ(screen->commentFlow()->commentAry().size(), failed("QueryUserQueByActId") ? 0 : 10);
    EXPECT_TRUE(chainHolds());
    // Only a failed comment list shows a toast: a fixed network text when lost, and the server's
    // message when refused.
    const QStringList toasts = failed("QueryUserQueByActId") ? QStringList({ row.dropped ? "网络不太稳定哟~" : "出错了" }) : QStringList();
    EXPECT_EQ(frame->toastTexts(), toasts);
}

INSTANTIATE_TEST_SUITE_P(Orders, TraceFollowUpTest, testing::ValuesIn(kFollowUps), RowNamed());

// ---- Collecting ---------------------------------------------------------------------------------

struct CollectRow
{
    const char* name;
    // Undefined leaves the count out of the detail entirely.
    QJsonValue collectCount;
    // A number or a text, to check both forms are read.
    QJsonValue isCollect;
    // The expected text of both count labels after the tap.
    const char* countAfter;
    bool selectedAfter;
};

class TraceCollectTest : public TraceDetailScreen, public testing::WithParamInterface<CollectRow>
{
};

// For example, "uncollect at 5" starts at 5 and collected, so a tap gives "4" and an unselected
// button. A negative count collects to "1", and uncollecting at 0, with no count or with a text
// "0" stays "0".
const CollectRow kCollects[] = {
    { "collect at 5", 5, 0, "6", true },
    { "uncollect at 5", 5, 1, "4", false },
    { "uncollect at 1", 1, 1, "0", false },
    { "uncollect at 0 stays 0", 0, 1, "0", false },
    { "uncollect without a count stays 0", QJsonValue(QJsonValue::Undefined), 1, "0", false },
    { "uncollect at a text 0", "0", "1", "0", false },
    { "collect at 0", 0, 0, "1", true },
    { "collect at a negative count", -3, 0, "1", true },
};

TEST_P(TraceCollectTest, TheCountAndTheButtonFollowTheToggle)
{
    const CollectRow& row = GetParam();
    scriptEverySection();
    QJsonObject trail = detail();
    // Removed first, so the undefined row has no collectCount key at all.
    trail.remove("collectCount");
    if (!row.collectCount.isUndefined())
        trail.insert("collectCount", row.collectCount);
    trail.insert("isCollect", row.isCollect);
    server.setReply(QStringLiteral("QueryStarTrailDetail"), envelope(trail));
    // A success with null data.
    server.setReply(QStringLiteral("AddOrCancelCollect"), envelope(QJsonValue()));
    push();
    ASSERT_TRUE(waitForFollowUps());

    tapView(view()->editToolbar()->attentionBtn());
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("AddOrCancelCollect"), 1));
    ASSERT_TRUE(waitForIdleNetwork());
    const RecordedRequest collect = server.lastRequest(QStringLiteral("AddOrCancelCollect"));
    // The logged-in id from SetUp, destination type 1 for a trail, and the trail's id.
    EXPECT_EQ(collect.params.value("userId"), "me");
    EXPECT_EQ(collect.params.value("destType"), "1");
    EXPECT_EQ(collect.params.value("destId"), "t1");
    EXPECT_EQ(view()->editToolbar()->attentionCountLab()->text(), row.countAfter);
    // The head's label follows the same count as the toolbar's.
    EXPECT_EQ(view()->attentionNumLab()->text(), QStringLiteral("%1人想追").arg(row.countAfter));
    EXPECT_EQ(view()->editToolbar()->attentionBtn()->isSelected(), row.selectedAfter);
}

INSTANTIATE_TEST_SUITE_P(Counts, TraceCollectTest, testing::ValuesIn(kCollects), RowNamed());

TEST_F(TraceDetailScreenTest, ARefusedOrLostCollectChangesNothing)
{
    openWithEverySection();
    ScriptedReply lost;
    lost.drop = ScriptedReply::Drop::BeforeReply;
    // A refusal with errorcode 2, then a dropped connection.
    const ScriptedReply endings[] = { envelope(QJsonValue(), 2), lost };
    for (int i = 1; i <= 2; ++i) {
        server.setReply(QStringLiteral("AddOrCancelCollect"), endings[i - 1]);
        tapView(view()->editToolbar()->attentionBtn());
        // The request count is cumulative, so round i waits for the i-th collect request.
        ASSERT_TRUE(server.waitForRequests(QStringLiteral("AddOrCancelCollect"), i));
        ASSERT_TRUE(waitForIdleNetwork());
        EXPECT_TRUE(waitForHudGone());
        EXPECT_EQ(view()->editToolbar()->attentionCountLab()->text(), "5");
        EXPECT_FALSE(view()->editToolbar()->attentionBtn()->isSelected());
        // Neither ending may flip the model's flag or the count.
        EXPECT_EQ(screen->detailModel()->isCollect, "0");
    }
}

// ---- Sharing ------------------------------------------------------------------------------------

TEST(TraceShareTitleTest, NamesThePerformersOrFallsBackToTheTitle)
{
    StarModel a;
    a.starName = QStringLiteral("甲");
    StarModel b;
    b.starName = QStringLiteral("乙");
    // Performer names are joined with "、" inside the quoted phrase, followed by the trail title.
    EXPECT_EQ(TraceDetailViewController::shareTitle({ a, b }, QStringLiteral("T")), "我分享了“甲、乙”的最新行程“T”");
    EXPECT_EQ(TraceDetailViewController::shareTitle({ a }, QStringLiteral("T")), "我分享了“甲”的最新行程“T”");
    // With no performers the title is used alone.
    EXPECT_EQ(TraceDetailViewController::shareTitle({}, QStringLiteral("T")), "T");
}

TEST_F(TraceDetailScreenTest, ACompletedShareIsReportedAndACancelledOneIsNot)
{
    // Clears sheets recorded by earlier tests so the count below starts at 0.
    localShare()->reset();
    openWithEverySection();
    server.setReply(QStringLiteral("UserShare"), envelope(QJsonValue()));

    tapView(view()->editToolbar()->shareBtn());
    const QList<ShareSheetRequest> sheets = localShare()->presentedSheets();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets[0].text.startsWith("「澜叶」APP每日实时更新全球明星星踪"));
    // Built from the three performers and the cleaned title.
    EXPECT_EQ(sheets[0].content.title(), "我分享了“星0、星1、星2”的最新行程“叶书遥机场接机”");
    // The share URL from the detail.
    EXPECT_EQ(sheets[0].content.urlResource(), "http://share.example/t/t1");
    EXPECT_FALSE(sheets[0].image.isNull());
    ASSERT_TRUE(localShare()->cancelShareSheet());
    ASSERT_TRUE(waitUntil([] { return localShare()->shownShareSheet() == nullptr; }));
    ASSERT_TRUE(waitForIdleNetwork());
    // A cancelled sheet reports nothing to the server.
    EXPECT_EQ(server.requestCount(QStringLiteral("UserShare")), 0);

    tapView(view()->editToolbar()->shareBtn());
    // Choosing a target completes the share, which is then reported with the trail id and type
    // "1".
    ASSERT_TRUE(localShare()->chooseTarget(QStringLiteral("wxsession")));
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserShare"), 1));
    const RecordedRequest report = server.lastRequest(QStringLiteral("UserShare"));
    EXPECT_EQ(report.params.value("contentId"), "t1");
    EXPECT_EQ(report.params.value("type"), "1");
    EXPECT_TRUE(frame->toastTexts().contains(ShareProcedure::succeededText()));
    // Leaves the service empty for later tests.
    localShare()->reset();
}

// ---- The lists below the screen ------------------------------------------------------------------

// A list in the head that the opened screen leaves below its bottom edge, and the texts its rows
// show once the user has scrolled to them.
struct BelowTheScreenRow
{
    const char* name;
    // Picks the scrolling list to check from the opened view.
    std::function<ScrollView*(TraceDetailView*)> list;
    // The texts of the list's visible cells, compared with `expected`.
    std::function<QStringList(ScrollView*)> shown;
    QStringList expected;
};

// Casts to TableView, so it is only used for lists that are tables; texts come in visible-cell
// order.
QStringList rowTexts(ScrollView* list, const std::function<QString(TableViewCell*)>& text)
{
    QStringList texts;
    for (TableViewCell* cell : static_cast<TableView*>(list)->visibleCells())
        texts << text(cell);
    return texts;
}

const BelowTheScreenRow kBelowTheScreen[] = {
    { "the related news", [](TraceDetailView* v) -> ScrollView* { return v->relatedNewsTabView(); },
        [](ScrollView* list) { return rowTexts(list, [](TableViewCell* c) { return qobject_cast<NewsCell*>(c)->titleLab()->text(); }); },
        { "资讯0", "资讯1" } },
    { "the highlights", [](TraceDetailView* v) -> ScrollView* { return v->highlightsCollectionView(); },
        [](ScrollView* list) {
            QStringList items;
            // Reports item indices, since highlight cells show no text.
            for (CollectionViewCell* cell : static_cast<CollectionView*>(list)->visibleCells())
                items << QString::number(static_cast<CollectionView*>(list)->indexPathForCell(cell).row);
            // Sorted, so the comparison does not depend on the order the collection hands back its
            // visible cells.
            items.sort();
            return items;
        },
        { "0", "1", "2", "3" } },
    { "the recommended trail", [](TraceDetailView* v) -> ScrollView* { return v->recStarTrailTabView(); },
        [](ScrollView* list) { return rowTexts(list, [](TableViewCell* c) { return qobject_cast<StarTrailCell*>(c)->titleLab()->text(); }); },
        { "推荐的星踪" } },
    { "the recommended activity", [](TraceDetailView* v) -> ScrollView* { return v->recActivityTabView(); },
        [](ScrollView* list) {
            return rowTexts(list, [](TableViewCell* c) { return qobject_cast<CorrelationActivityCell*>(c)->titleLab()->text(); });
        },
        { "见面会" } },
};

class TraceBelowTheScreenTest : public TraceDetailScreen, public testing::WithParamInterface<BelowTheScreenRow>
{
};

TEST_P(TraceBelowTheScreenTest, ItsRowsAreMadeWhenTheUserScrollsToThem)
{
    openWithEverySection();
    TraceDetailView* v = view();
    ScrollView* list = GetParam().list(v);
    TableView* comments = v->commentTabView();
    // The list's top in the comment table's coordinates, since the head scrolls inside that table.
    const double top = list->mapTo(comments, QPoint(0, 0)).y();
    // Starting below the table's visible height means no row of the list should have a cell yet.
    ASSERT_GT(top, comments->frameHeight()) << "the list starts on the screen";
    EXPECT_TRUE(GetParam().shown(list).isEmpty());

    // Scrolling to 20 above the list's top brings its rows on screen.
    comments->setContentOffset(QPointF(0, top - 20));
    EXPECT_EQ(GetParam().shown(list), GetParam().expected);
    EXPECT_TRUE(chainHolds());

    // Back at the top, the rows give their cells back as the comments' rows do.
    comments->setContentOffset(QPointF(0, 0));
    // After scrolling back, the list must have released its cells.
    EXPECT_TRUE(GetParam().shown(list).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lists, TraceBelowTheScreenTest, testing::ValuesIn(kBelowTheScreen), RowNamed());

// ---- Openings -----------------------------------------------------------------------------------

struct OpeningRow
{
    const char* name;
    // Gets the fixture as its base type; the lambdas cast it back to call the tap helpers.
    std::function<void(TraceDetailScreen*, TraceDetailView*)> tap;
    Destination destination;
    std::function<void(const Route&)> check;
};

// Makes the protected tap helpers callable from the row lambdas; the casts there hold because the
// test passes itself.
class TraceOpeningTest : public TraceDetailScreen, public testing::WithParamInterface<OpeningRow>
{
public:
    void tapViewOf(QWidget* widget) { tapView(widget); }
    void tapRowOf(TableView* table, int row) { tapRow(table, row); }
    void tapItemOf(CollectionView* collection, int item) { tapItem(collection, item); }
};

const OpeningRow kOpenings[] = {
    { "the location bar opens the map",
        [](TraceDetailScreen* t, TraceDetailView* v) { static_cast<TraceOpeningTest*>(t)->tapViewOf(v->locationBtn()); }, Destination::Map,
        [](const Route& route) {
            EXPECT_EQ(route.extras.title, "星踪地址");
            EXPECT_EQ(route.extras.address, "白云机场");
            // The expected coordinates are the float-rounded values, so the map is expected to
            // receive coordinates that went through a float.
            EXPECT_DOUBLE_EQ(route.extras.latitude, double(23.39f));
            EXPECT_DOUBLE_EQ(route.extras.longitude, double(113.3f));
        } },
    { "the strip's header opens the performer list",
        [](TraceDetailScreen* t, TraceDetailView* v) { static_cast<TraceOpeningTest*>(t)->tapViewOf(v->moreStarBtn()); }, Destination::Performers,
        [](const Route& route) { EXPECT_EQ(route.extras.records.value<QList<StarModel>>().size(), 3); } },
    { "a performer opens the itinerary",
        [](TraceDetailScreen* t, TraceDetailView* v) { static_cast<TraceOpeningTest*>(t)->tapItemOf(v->starCollectionView(), 1); },
        Destination::StarItinerary,
        [](const Route& route) {
            // The second performer, item 1, tapped.
            EXPECT_EQ(route.id, "s1");
            EXPECT_EQ(route.extras.starName, "星1");
        } },
    { "a highlight opens the viewer",
        [](TraceDetailScreen* t, TraceDetailView* v) { static_cast<TraceOpeningTest*>(t)->tapItemOf(v->highlightsCollectionView(), 2); },
        Destination::ImageDetail,
        [](const Route& route) {
            // The tapped position, along with all 4 highlights.
            EXPECT_EQ(route.extras.position, 2);
            EXPECT_EQ(route.extras.records.value<QList<HighlightsModel>>().size(), 4);
        } },
    { "the highlights header opens the media grid",
        [](TraceDetailScreen* t, TraceDetailView* v) { static_cast<TraceOpeningTest*>(t)->tapViewOf(v->highlightsHeaderView()->bgBtn()); },
        Destination::StarMedia,
        [](const Route& route) {
            EXPECT_EQ(route.id, "t1");
            // The media grid opens for the trail id with resource type 1.
            EXPECT_EQ(route.extras.resourceType, 1);
        } },
    { "a channel opens its web page",
        [](TraceDetailScreen* t, TraceDetailView* v) { static_cast<TraceOpeningTest*>(t)->tapRowOf(v->joinWayTabView(), 1); }, Destination::WebPage,
        [](const Route& route) {
            // The route id is the channel's URL, and the title is its name.
            EXPECT_EQ(route.id, "http://tickets.example/1");
            EXPECT_EQ(route.extras.title, "渠道1");
        } },
    { "a related news item opens its detail",
        [](TraceDetailScreen* t, TraceDetailView* v) { static_cast<TraceOpeningTest*>(t)->tapRowOf(v->relatedNewsTabView(), 0); },
        Destination::NewsDetail, [](const Route& route) { EXPECT_EQ(route.id, "n0"); } },
    { "the recommended trail opens another trail",
        [](TraceDetailScreen* t, TraceDetailView* v) { static_cast<TraceOpeningTest*>(t)->tapRowOf(v->recStarTrailTabView(), 0); },
        Destination::TrailDetail, [](const Route& route) { EXPECT_EQ(route.id, "t9"); } },
    { "the recommended activity opens its detail",
        [](TraceDetailScreen* t, TraceDetailView* v) { static_cast<TraceOpeningTest*>(t)->tapRowOf(v->recActivityTabView(), 0); },
        Destination::ActivityDetail, [](const Route& route) { EXPECT_EQ(route.id, "a5"); } },
};

TEST_P(TraceOpeningTest, TheTapOpensItsScreenWithItsInputs)
{
    const OpeningRow& row = GetParam();
    openWithEverySection();
    // Filled by the factory when the screen asks to open the destination.
    std::optional<Route> opened;
    // Replaces the destination's screen for this scope with a plain controller that records the
    // route it was asked for.
    ScopedScreenFactory factory(row.destination, [&opened](const Route& route) {
        opened = route;
        return new ViewController;
    });
    row.tap(this, view());
    // Opening can happen after the tap returns, so the route is waited for.
    ASSERT_TRUE(waitUntil([&opened] { return opened.has_value(); }));
    row.check(*opened);
}

INSTANTIATE_TEST_SUITE_P(Taps, TraceOpeningTest, testing::ValuesIn(kOpenings), RowNamed());

TEST_F(TraceDetailScreenTest, TheRecommendedTrailOpensAsANewDetailScreenNotFromSearch)
{
    registerTrailScreens();
    openWithEverySection();
    // Standing from here on, so the new screen's detail request gets trail t9.
    server.setReply(QStringLiteral("QueryStarTrailDetail"), envelope(detail(QStringLiteral("t9"))));
    tapRow(view()->recStarTrailTabView(), 0);
    ASSERT_TRUE(waitUntil([this] { return server.requestCount(QStringLiteral("QueryStarTrailDetail")) == 2; }));
    const RecordedRequest second = server.lastRequest(QStringLiteral("QueryStarTrailDetail"));
    EXPECT_EQ(second.params.value("starTrailInfoId"), "t9");
    // A recommended trail is never opened as coming from search.
    EXPECT_EQ(second.params.value("isSeachIn"), "0");
    ASSERT_TRUE(waitForIdleNetwork());
    // A new controller is on top, not the first screen reused.
    EXPECT_NE(frame->stack(0)->topViewController(), screen.data());
    EXPECT_TRUE(qobject_cast<TraceDetailViewController*>(frame->stack(0)->topViewController()));
}

TEST_F(TraceDetailScreenTest, RepliesForAScreenThatIsGoneDoNothing)
{
    scriptEverySection();
    // Delayed, so their replies arrive after the screen has gone.
    server.setReply(QStringLiteral("QueryStarTrailMultimediaList"), envelope(highlights(4), 0, 300));
    server.setReply(QStringLiteral("QueryAcessStarInfos"), envelope(performers(3), 0, 300));
    push();
    // Pops only once the highlights request is known to have gone out.
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryStarTrailMultimediaList"), 1));
    frame->stack(0)->popViewControllerAnimated(false);
    // The QPointer nulls once the controller is destroyed.
    ASSERT_TRUE(waitUntil([this] { return screen.isNull(); }));
    // The late replies find nothing to fill, and nothing fails.
    EXPECT_TRUE(waitForIdleNetwork());
}

TEST_F(TraceDetailScreenTest, APushOfTypeOneOpensTheTrailAndLoadsEverySection)
{
    registerTrailScreens();
    scriptEverySection();
    // A push of type 1 whose content is the trail id.
    const QJsonObject custom{ { "type", 1 }, { "content", "t1" } };
    frame->delegate()->setPushDic({ { QStringLiteral("custom"), QString::fromUtf8(QJsonDocument(custom).toJson(QJsonDocument::Compact)) } });
    frame->delegate()->handlePush();
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<TraceDetailViewController*>(frame->stack(0)->topViewController()); }));
    // Set by hand because the screen was not opened through push(); view() and the helpers read
    // it.
    screen = qobject_cast<TraceDetailViewController*>(frame->stack(0)->topViewController());
    EXPECT_EQ(screen->starTrailID(), "t1");
    // A trail opened from a push is not opened from search.
    EXPECT_FALSE(screen->isSeachIn());
    ASSERT_TRUE(waitForFollowUps());
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->titleLab()->text(), "叶书遥机场接机");
    EXPECT_TRUE(chainHolds());
}

TEST_F(TraceDetailScreenTest, LeavingBeforeTheDetailArrivesTakesTheSpinnerAlong)
{
    scriptEverySection();
    // Delayed, so the test can leave while the detail is on its way.
    server.setReply(QStringLiteral("QueryStarTrailDetail"), envelope(detail(), 0, 300));
    push();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryStarTrailDetail"), 1));
    // A zero timeout checks the current state: the spinner shows right now.
    ASSERT_FALSE(waitForHudGone(0)) << "the spinner shows while the detail loads";
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([this] { return screen.isNull(); }));
    // Leaving the screen also removes its spinner.
    EXPECT_TRUE(waitForHudGone());
    ASSERT_TRUE(waitForIdleNetwork());
    // The late reply does not bring the spinner back.
    EXPECT_TRUE(waitForHudGone(0));
}
