// The activity detail screen against the scripted server on real widgets offscreen: the detail
// and its five follow-up lists in any order and with failures, the stacked blocks, the join
// button, the place, the openings, the no-network page, a reload after "PAY_FINISH", and the
// comment flow of detail screens with the activity's own values (kind "0").
#include "ActivityDetailScreen.h"

#include "activities/detail/ActivityDetailView.h"
#include "activities/detail/ActivityDetailViewController.h"
#include "content/stars/records/HighlightsModel.h"
#include "content/stars/records/StarModel.h"
#include "core/comments/CommentCell.h"
#include "core/comments/DetailCommentFlow.h"
#include "core/comments/DetailHeaderSectionView.h"
#include "core/comments/EditBoxView.h"
#include "core/comments/EditToolbar.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Route.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/LocalShareService.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/RecordingAnalytics.h"
#include "support/RowName.h"
#include "support/ScopedScreenFactory.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Action names as the scripted server keys them; each corresponds to one kind of request the
// screen sends.
const QString kDetail = QStringLiteral("QueryActDetail");
const QString kChannels = QStringLiteral("QueryActChannelList");
const QString kPerformers = QStringLiteral("QueryAcessStarInfos");
const QString kHighlights = QStringLiteral("QueryActMultimediaList");
const QString kAwards = QStringLiteral("QueryActPrizeList");
const QString kComments = QStringLiteral("QueryUserQueByActId");
const QString kPublish = QStringLiteral("InsertUserQueNew");
const QString kCollect = QStringLiteral("AddOrCancelCollect");
const QString kShare = QStringLiteral("UserShare");

// The fixture's set-up casts the shared service the same way, which lets tests inspect and drive
// the sheets it records.
LocalShareService* localShare() { return static_cast<LocalShareService*>(ShareService::shared()); }

} // namespace

class ActivityDetailScreenTest : public ActivityDetailScreen
{
protected:
    // Reads one parameter of the most recent request sent for the action.
    QString lastParam(const QString& action, const char* key) const { return server.lastRequest(action).params.value(QLatin1String(key)); }
    DetailCommentFlow* flow() const { return screen->commentFlow(); }
    EditBoxView* box() const { return view()->editBoxView(); }
    Keyboard* keyboard() const { return Keyboard::forWindow(frame->window()); }
    // Enters text through the clipboard and a paste, as user input would, so the edit box's length
    // handling applies. Tests use setText only to clear the box.
    void type(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        box()->textView()->plainTextEdit()->paste();
    }
    // A comment's row tapped in its empty top right corner, off the head picture (which opens the
    // author's page) and off the comment's text, as a reader picks a comment to answer.
    void tapComment(int row)
    {
        ASSERT_TRUE(waitForHudGone());
        TableView* table = view()->commentTabView();
        const QRectF rect = table->rectForRowAtIndexPath(IndexPath(0, row));
        tapRowThroughWindow(table, IndexPath(0, row), QPoint(int(rect.width()) - 5, 5));
    }
    // The ids of the flow's comments in list order; a published comment appears first.
    QStringList commentIDs() const
    {
        QStringList ids;
        for (const CommentModel& comment : flow()->commentAry())
            ids << comment.userQueID;
        return ids;
    }
    // Waits for one more request of the action and for its reply to be in.
    ::testing::AssertionResult answered(const QString& action, int count)
    {
        if (!server.waitForRequests(action, count) || !waitForIdleNetwork())
            return ::testing::AssertionFailure() << action.toStdString() << " was not answered";
        return ::testing::AssertionSuccess();
    }
};

// Opens the screen with three channels instead of the standing two, then checks every request's
// parameters, each block's text, the stacked layout, and the analytics events around the screen's
// life.
TEST_F(ActivityDetailScreenTest, AnActivityOpensWithEveryBlockFilledAndStacked)
{
    auto* analytics = new RecordingAnalytics;
    // Installed before the push, so the screen's begin event is recorded.
    UsageAnalytics::install(analytics);
    scriptEverySection();
    server.setReply(kChannels, envelope(joinWays(3)));
    push();
    ASSERT_TRUE(waitForFollowUps());
    ActivityDetailView* v = view();
    ASSERT_NE(v, nullptr);

    EXPECT_EQ(lastParam(kDetail, "se"), "SESSION-TOKEN");
    EXPECT_EQ(lastParam(kDetail, "actId"), "a1");
    EXPECT_EQ(lastParam(kChannels, "actId"), "a1");
    EXPECT_EQ(lastParam(kPerformers, "unionId"), "a1");
    EXPECT_EQ(lastParam(kPerformers, "type"), "1");
    EXPECT_EQ(lastParam(kHighlights, "actId"), "a1");
    EXPECT_EQ(lastParam(kHighlights, "startRow"), "0");
    EXPECT_EQ(lastParam(kHighlights, "pageSize"), "10");
    EXPECT_EQ(lastParam(kAwards, "actId"), "a1");
    EXPECT_EQ(lastParam(kComments, "startRow"), "0");
    EXPECT_EQ(lastParam(kComments, "pageSize"), "10");
    EXPECT_EQ(lastParam(kComments, "actId"), "a1");
    EXPECT_EQ(lastParam(kComments, "type"), "0");
    EXPECT_EQ(analytics->events, QStringList{ "begin 活动详情页" });

    // The nested tags in the title disappear completely, while the "<br/>" in the join text and in
    // the description become newlines.
    EXPECT_EQ(v->titleLab()->text(), "见面会门票抢购");
    // City, town and address are joined without separators.
    EXPECT_EQ(v->locationLab()->text(), "上海市黄浦区世博中心红厅");
    EXPECT_EQ(v->dateLab()->text(), "2026-05-01 19:30至2026-05-01 22:00");
    EXPECT_EQ(v->outDateLab()->text(), "2026-04-30 12:00报名截止");
    EXPECT_EQ(v->sponsorLab()->text(), "星光工作室");
    EXPECT_EQ(v->sponsorDateLab()->text(), "发布时间2026-04-01 10:00");
    EXPECT_EQ(v->joinWayLab()->text(), "在线报名\n凭短信入场");
    EXPECT_EQ(v->aboutLab()->text(), "第一行\n第二行");
    EXPECT_EQ(v->awardsLab()->text(), "恭喜用户 甲、乙 获奖");
    EXPECT_EQ(v->performerNumLab()->text(), "3人");
    EXPECT_FALSE(v->performerNumLab()->isHidden());
    EXPECT_TRUE(v->noPerformerLab()->isHidden());
    EXPECT_EQ(v->starCollectionView()->numberOfItemsInSection(0), 3);
    EXPECT_EQ(v->highlightsCollectionView()->numberOfItemsInSection(0), 4);
    EXPECT_FALSE(v->highlightsBgView()->isHidden());
    EXPECT_GT(v->awardsView()->frameHeight(), 0);
    // Three channels: the header and three rows of 41.
    EXPECT_DOUBLE_EQ(v->joinWayTabView()->frameHeight(), 41 + 3 * 41);
    EXPECT_TRUE(stackHolds());
    EXPECT_EQ(flow()->commentAry().size(), 10);
    // The record the screen holds shares the winners' list.
    ASSERT_TRUE(screen->actDetailModel()->awardsAry);
    EXPECT_EQ(screen->actDetailModel()->awardsAry->size(), 2);

    // Popping without animation ends the screen at once, so its end event is already recorded on
    // the next line.
    frame->stack(0)->popViewControllerAnimated(false);
    EXPECT_EQ(analytics->events, (QStringList{ "begin 活动详情页", "end 活动详情页" }));
}

// ---- The follow-ups in any order and with failures -----------------------------------------

struct FollowUpRow
{
    // A follow-up case: changes to the detail, a script that overrides replies after
    // scriptEverySection, and a check run once every reply is in.
    std::string name;
    QJsonObject detailChanges;
    std::function<void(TestServer&)> script;
    std::function<void(ActivityDetailView*, ActivityDetailViewController*)> check;
};

class FollowUpOrders : public ActivityDetailScreen, public ::testing::WithParamInterface<FollowUpRow>
{
};

// The common stack check runs before each row's own check.
TEST_P(FollowUpOrders, EachReplyFillsItsBlockAndTheStackHolds)
{
    const FollowUpRow& row = GetParam();
    scriptEverySection();
    server.setReply(kDetail, envelope(detail(row.detailChanges)));
    row.script(server);
    push();
    ASSERT_TRUE(waitForFollowUps());
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(stackHolds());
    row.check(view(), screen);
}

// Channels are sent first and highlights third. With delays of 300, 200 and 100 on channels,
// winners and highlights, the replies arrive in reverse order, after the undelayed performers and
// comments.
const FollowUpRow kFollowUpRows[] = {
    { "the comments first and the channels last", {},
        [](TestServer& s) {
            s.setReply(kChannels, ActivityDetailScreen::envelope(ActivityDetailScreen::joinWays(1), 0, 300));
            s.setReply(kAwards, ActivityDetailScreen::envelope(ActivityDetailScreen::winners({ "甲" }), 0, 200));
            s.setReply(kHighlights, ActivityDetailScreen::envelope(ActivityDetailScreen::highlights(2), 0, 100));
        },
        [](ActivityDetailView* v, ActivityDetailViewController*) {
            // One channel gives the 41-high header plus a single row of 41.
            EXPECT_DOUBLE_EQ(v->joinWayTabView()->frameHeight(), 82);
            EXPECT_EQ(v->awardsLab()->text(), "恭喜用户 甲 获奖");
            EXPECT_FALSE(v->highlightsBgView()->isHidden());
        } },
    { "no winners, no how-to-join, no channels, no description", { { "joinTypeDescribe", "" }, { "memo", QJsonValue::Null } },
        [](TestServer& s) {
            s.setReply(kAwards, ActivityDetailScreen::envelope(QJsonArray()));
            s.setReply(kChannels, ActivityDetailScreen::envelope(QJsonArray(), 0, 200));
        },
        [](ActivityDetailView* v, ActivityDetailViewController*) {
            for (const View* block : { v->awardsView(), v->joinWayView(), static_cast<View*>(v->joinWayTabView()), v->aboutView() })
                EXPECT_DOUBLE_EQ(block->frameHeight(), 0) << block->objectName().toStdString();
            // With four blocks of 0 height in between, the highlights sit a single gap of 10 under
            // the organiser.
            EXPECT_DOUBLE_EQ(v->highlightsBgView()->top(), v->sponsorBgView()->bottom() + 10);
        } },
    { "no highlights in a successful reply hide their block", {},
        [](TestServer& s) { s.setReply(kHighlights, ActivityDetailScreen::envelope(QJsonArray(), 0, 150)); },
        [](ActivityDetailView* v, ActivityDetailViewController*) {
            // Hidden highlights leave the holder ending 10 below the about block.
            EXPECT_TRUE(v->highlightsBgView()->isHidden());
            EXPECT_DOUBLE_EQ(v->actCorrelationView()->frameHeight(), v->aboutView()->bottom() + 10);
        } },
    { "failed lists leave their blocks as they were", {},
        [](TestServer& s) {
            // Dropped replies and an error code of 5 are both treated as failures.
            s.setReply(kHighlights, ActivityDetailScreen::dropped());
            s.setReply(kChannels, ActivityDetailScreen::envelope(ActivityDetailScreen::joinWays(2), 5, 0, "错误"));
            s.setReply(kAwards, ActivityDetailScreen::dropped(100));
            s.setReply(kPerformers, ActivityDetailScreen::dropped(50));
        },
        [](ActivityDetailView* v, ActivityDetailViewController* c) {
            // On the first load the highlights block stays, empty.
            EXPECT_FALSE(v->highlightsBgView()->isHidden());
            EXPECT_EQ(v->highlightsCollectionView()->numberOfItemsInSection(0), 0);
            // The reply with code 5 carries two channels, but they are not shown, so the table
            // stays 0 high.
            EXPECT_DOUBLE_EQ(v->joinWayTabView()->frameHeight(), 0);
            EXPECT_DOUBLE_EQ(v->awardsView()->frameHeight(), 0);
            // The performer strip is refreshed from what it held: nothing, so the placeholder shows.
            EXPECT_FALSE(v->noPerformerLab()->isHidden());
            EXPECT_TRUE(v->performerNumLab()->isHidden());
            EXPECT_TRUE(c->performerAry().isEmpty());
        } },
};

INSTANTIATE_TEST_SUITE_P(Rows, FollowUpOrders, ::testing::ValuesIn(kFollowUpRows), RowNamed());

// ---- The join button and the place ---------------------------------------------------------

struct JoinRow
{
    // A join case: status and fee as JSON values (number, string or null), and the expected
    // enabled state and title.
    std::string name;
    QJsonValue joinStatus;
    QJsonValue isFee;
    bool enabled;
    QString title;
};

class JoinButtonTable : public ActivityDetailScreen, public ::testing::WithParamInterface<JoinRow>
{
};

// Fills a standalone view directly, with no server. rmb 49.9 and point 300 supply the paid titles.
TEST_P(JoinButtonTable, FollowsTheJoinStateAndThePayment)
{
    const JoinRow& row = GetParam();
    ActivityDetailView v;
    v.setValueForActivityDetail(
        ActDetailModel::instanceFromDict(detail({ { "joinStatus", row.joinStatus }, { "isFee", row.isFee }, { "rmb", "49.9" }, { "point", 300 } })));
    EXPECT_EQ(v.joinBtn()->isEnabled(), row.enabled);
    EXPECT_EQ(v.joinBtn()->title(Button::Normal), row.title);
    // Enabled buttons use (253, 208, 0) and disabled ones (156, 156, 156).
    EXPECT_EQ(v.joinBtn()->backgroundColor(), row.enabled ? QColor(253, 208, 0) : QColor(156, 156, 156));
}

// Status 3 is open. There, isFee 1 shows the price, 2 shows the points, and any other value shows
// the free title. Statuses 0, 1 and 2 disable the button with their word. Status 9 disables it
// with an empty title, and a missing status behaves like 0. Numbers and strings behave alike.
const JoinRow kJoinRows[] = {
    { "open and paid in money", 3, 1, true, "￥49.9 参加活动" },
    { "open and paid in points", 3, "2", true, "300积分 参加活动" },
    { "open and free", 3, 0, true, "立即免费参加活动" },
    { "open with an unknown payment", "3", "7", true, "立即免费参加活动" },
    { "not started", 0, 1, false, "未开始" },
    { "ended", 1, 2, false, "已结束" },
    { "joined", 2, 0, false, "已参加" },
    { "an unknown state", 9, 1, false, "" },
    { "no state at all", QJsonValue::Null, 1, false, "未开始" },
};

INSTANTIATE_TEST_SUITE_P(Rows, JoinButtonTable, ::testing::ValuesIn(kJoinRows), RowNamed());

// A city equal to the town is written once, and an online activity replaces the place text. An
// empty actEndTime leaves the place unchanged and shrinks the date to the start time alone.
TEST_F(ActivityDetailScreenTest, ThePlaceRowNamesTheCityOnceAndAnOnlineActivityAsSuch)
{
    const struct
    {
        QJsonObject changes;
        QString text;
    } rows[] = {
        { { { "city", "北京" }, { "town", "北京" }, { "address", "朝阳区X路" } }, "北京朝阳区X路" },
        { { { "city", "北京" }, { "town", "朝阳区" }, { "address", "X路" } }, "北京朝阳区X路" },
        { { { "actInfoType", 8 } }, "线上活动" },
        { { { "actEndTime", "" } }, "上海市黄浦区世博中心红厅" },
    };
    for (const auto& row : rows) {
        ActivityDetailView v;
        const ActDetailModel model = ActDetailModel::instanceFromDict(detail(row.changes));
        v.setValueForActivityDetail(model);
        EXPECT_EQ(v.locationLab()->text(), row.text);
    }
    ActivityDetailView v;
    v.setValueForActivityDetail(ActDetailModel::instanceFromDict(detail({ { "actEndTime", "" } })));
    EXPECT_EQ(v.dateLab()->text(), "2026-05-01 19:30");
}

// A sixty-character address wraps the place row onto more lines. Everything below keeps its
// spacing: the date row sits right under the place, the join button 12 below the date, the info
// block ends 12 below the button, and the holder starts 10 below that.
TEST_F(ActivityDetailScreenTest, ALongPlaceGrowsItsRowAndMovesEverythingBelow)
{
    ActivityDetailView v;
    v.setValueForActivityDetail(ActDetailModel::instanceFromDict(detail()));
    const double oneLine = v.locationBtn()->frameHeight();
    v.setValueForActivityDetail(ActDetailModel::instanceFromDict(detail({ { "address", QString(60, QChar(0x8def)) } })));
    EXPECT_GT(v.locationBtn()->frameHeight(), oneLine);
    EXPECT_DOUBLE_EQ(v.dateRow()->top(), v.locationBtn()->bottom());
    EXPECT_DOUBLE_EQ(v.joinBtn()->top(), v.dateRow()->bottom() + 12);
    EXPECT_DOUBLE_EQ(v.actInfoView()->frameHeight(), v.joinBtn()->bottom() + 12);
    EXPECT_DOUBLE_EQ(v.actCorrelationView()->top(), v.actInfoView()->bottom() + 10);
}

// The prefix "恭喜用户 " is 5 characters, so index 5 is "甲". "、" follows at 6, and "<font>乙" spans 7
// to 13, so 13 is "乙" and 14 is the following space. The markup-like name stays literal text,
// coloured as a whole.
TEST_F(ActivityDetailScreenTest, ThePrizeLineColoursTheNames)
{
    const AttributedString line = ActivityDetailView::prizeLine({ AwardsModel::instanceFromDict(QJsonObject{ { "nickName", "甲" } }),
        AwardsModel::instanceFromDict(QJsonObject{ { "nickName", "<font>乙" } }) });
    EXPECT_EQ(line.text(), "恭喜用户 甲、<font>乙 获奖");
    EXPECT_EQ(line.attributesAt(5).color, QColor(0, 55, 127));
    EXPECT_EQ(line.attributesAt(5 + 8).color, QColor(0, 55, 127));
    EXPECT_NE(line.attributesAt(4).color, QColor(0, 55, 127));
    EXPECT_NE(line.attributesAt(5 + 9).color, QColor(0, 55, 127));
}

// ---- The openings --------------------------------------------------------------------------

struct OpeningRow
{
    // control picks the widget to tap, and destination names the screen factory to intercept.
    // check inspects the recorded route, and a row of 0 or more taps that row or item instead.
    std::string name;
    std::function<QWidget*(ActivityDetailView*)> control;
    Destination destination;
    std::function<void(const Route&, ActivityDetailViewController*)> check;
    // A row of a table or an item of a strip instead of a control.
    int row = -1;
};

class Openings : public ActivityDetailScreen, public ::testing::WithParamInterface<OpeningRow>
{
};

TEST_P(Openings, TheTapOpensItsScreenWithItsInputs)
{
    const OpeningRow& row = GetParam();
    openWithEverySection();
    std::optional<Route> opened;
    // Replaces the destination's screen builder for this scope and records the Route it is asked
    // to build.
    ScopedScreenFactory factory(row.destination, [&opened](const Route& route) {
        opened = route;
        return new ViewController;
    });
    QWidget* control = row.control(view());
    // A table or strip with a row set taps that row or item; anything else is tapped at its
    // centre.
    if (auto* table = qobject_cast<TableView*>(control); table && row.row >= 0)
        tapRow(table, row.row);
    else if (auto* strip = qobject_cast<CollectionView*>(control); strip && row.row >= 0)
        tapItem(strip, row.row);
    else
        tapView(control);
    ASSERT_TRUE(waitUntil([&opened] { return opened.has_value(); }));
    row.check(*opened, screen);
}

const OpeningRow kOpenings[] = {
    { "the join button opens the apply form with the same record", [](ActivityDetailView* v) { return v->joinBtn(); }, Destination::InfoEdit,
        [](const Route& route, ActivityDetailViewController* c) {
            // Compares shared pointers, so the form must receive the very record the screen holds,
            // not an equal copy.
            EXPECT_EQ(route.extras.records.value<std::shared_ptr<ActDetailModel>>(), c->actDetailModel());
        } },
    { "the place opens the map with the record's coordinates", [](ActivityDetailView* v) { return v->locationBtn(); }, Destination::Map,
        [](const Route& route, ActivityDetailViewController*) {
            EXPECT_EQ(route.extras.title, "活动地址");
            EXPECT_EQ(route.extras.address, "上海市黄浦区世博中心红厅");
            // Expected values pass through float, so "31.188" and "121.49" arrive at float
            // precision.
            EXPECT_DOUBLE_EQ(route.extras.latitude, double(31.188f));
            EXPECT_DOUBLE_EQ(route.extras.longitude, double(121.49f));
        } },
    { "the performer header opens the performer list", [](ActivityDetailView* v) { return v->moreStarBtn(); }, Destination::Performers,
        [](const Route& route, ActivityDetailViewController*) { EXPECT_EQ(route.extras.records.value<QList<StarModel>>().size(), 3); } },
    { "a performer opens the star's itinerary", [](ActivityDetailView* v) { return v->starCollectionView(); }, Destination::StarItinerary,
        [](const Route& route, ActivityDetailViewController*) {
            // Item 2 of the strip is the third performer, s2.
            EXPECT_EQ(route.id, "s2");
            EXPECT_EQ(route.extras.starName, "星2");
        },
        2 },
    { "the highlights header opens the activity's media", [](ActivityDetailView* v) { return v->highlightsHeaderView()->bgBtn(); },
        Destination::StarMedia,
        [](const Route& route, ActivityDetailViewController*) {
            EXPECT_EQ(route.id, "a1");
            EXPECT_EQ(route.extras.resourceType, 0);
        } },
    { "a highlight opens the viewer at its place", [](ActivityDetailView* v) { return v->highlightsCollectionView(); }, Destination::ImageDetail,
        [](const Route& route, ActivityDetailViewController*) {
            // position is the tapped index, and the route carries all four highlights.
            EXPECT_EQ(route.extras.position, 2);
            EXPECT_EQ(route.extras.records.value<QList<HighlightsModel>>().size(), 4);
        },
        2 },
    { "a channel opens its page", [](ActivityDetailView* v) { return v->joinWayTabView(); }, Destination::WebPage,
        [](const Route& route, ActivityDetailViewController*) {
            // Row 1 is the second channel, whose URL ends in /1.
            EXPECT_EQ(route.id, "http://tickets.example/1");
            EXPECT_EQ(route.extras.title, "渠道1");
        },
        1 },
};

INSTANTIATE_TEST_SUITE_P(Taps, Openings, ::testing::ValuesIn(kOpenings), RowNamed());

TEST_F(ActivityDetailScreenTest, AClosedJoinButtonAndAnOnlinePlaceOpenNothing)
{
    scriptEverySection();
    // An online activity (type 8) that is already joined (status 2).
    server.setReply(kDetail, envelope(detail({ { "actInfoType", 8 }, { "joinStatus", 2 } })));
    push();
    ASSERT_TRUE(waitForFollowUps());
    int opened = 0;
    ScopedScreenFactory map(Destination::Map, [&opened](const Route&) {
        ++opened;
        return new ViewController;
    });
    ScopedScreenFactory form(Destination::InfoEdit, [&opened](const Route&) {
        ++opened;
        return new ViewController;
    });
    tapView(view()->locationBtn());
    tapView(view()->joinBtn());
    // Drains queued calls, so any opening posted for later would already have happened before the
    // count is read.
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(frame->stack(0)->topViewController(), screen.data());
}

// ---- A failed detail and its reload --------------------------------------------------------

TEST_F(ActivityDetailScreenTest, AFailedDetailShowsTheNoNetworkPageAndItsButtonLoadsAgain)
{
    // Two kinds of failed detail: an error code with a message, which becomes a toast, and a
    // dropped request, which gives none. Either shows the no-network page, builds no detail view,
    // and sends no comment request.
    const struct
    {
        ScriptedReply reply;
        QStringList toasts;
    } rows[] = {
        { envelope(detail(), 3, 0, QStringLiteral("活动已下线")), { QStringLiteral("活动已下线") } },
        { dropped(), {} },
    };
    for (const auto& row : rows) {
        scriptEverySection();
        server.setReply(kDetail, row.reply);
        push();
        ASSERT_TRUE(server.waitForRequests(kDetail, 1));
        ASSERT_TRUE(waitForIdleNetwork());
        ASSERT_TRUE(waitForHudGone());
        ASSERT_NE(screen->noNetView(), nullptr);
        EXPECT_FALSE(screen->noNetView()->isHidden());
        EXPECT_EQ(view(), nullptr);
        EXPECT_EQ(toasts(), row.toasts);
        EXPECT_EQ(server.requestCount(kComments), 0);

        server.setReply(kDetail, envelope(detail()));
        // The reload button asks for the detail again. With a good reply, every follow-up arrives
        // and the page hides.
        tapView(screen->noNetView()->reloadBtn());
        ASSERT_TRUE(server.waitForRequests(kDetail, 2));
        ASSERT_TRUE(waitForFollowUps());
        ASSERT_NE(view(), nullptr);
        EXPECT_TRUE(screen->noNetView()->isHidden());
        EXPECT_EQ(flow()->commentAry().size(), 10);
        // Popping and clearing requests before the next row makes its request counts start from
        // zero.
        frame->stack(0)->popViewControllerAnimated(false);
        server.clearRequests();
        ASSERT_TRUE(waitUntil([this] { return toasts().isEmpty(); })); // the toast fades
    }
}

// ---- Reloads -------------------------------------------------------------------------------

TEST_F(ActivityDetailScreenTest, PayFinishLoadsEverythingAgainAndReplacesTheComments)
{
    // After a second page the list holds 13 comments. A PAY_FINISH with responseCode 9000 then
    // reloads from the start, sending the detail and the comments once each, and replaces the list
    // with the new first page.
    openWithEverySection();
    server.setReply(kComments, envelope(comments(QStringLiteral("d"), 3)));
    view()->commentTabView()->refreshFooter()->beginRefreshing();
    // The second comments request fetches the page starting at row 10.
    ASSERT_TRUE(answered(kComments, 2));
    ASSERT_EQ(flow()->commentAry().size(), 13);

    server.clearRequests();
    server.setReply(kDetail, envelope(detail({ { "joinStatus", 2 } })));
    server.setReply(kComments, envelope(comments(QStringLiteral("e"), 10)));
    NotificationCenter::defaultCenter()->postNotification(QStringLiteral("PAY_FINISH"), nullptr, { { "responseCode", "9000" } });
    ASSERT_TRUE(waitForFollowUps());
    // Anything sent twice would be in flight now, and in once the network is idle.
    ASSERT_TRUE(waitForQueuedCalls());
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kDetail), 1);
    EXPECT_EQ(server.requestCount(kComments), 1);
    EXPECT_EQ(lastParam(kComments, "startRow"), "0");
    EXPECT_EQ(flow()->commentAry().size(), 10);
    EXPECT_EQ(commentIDs().first(), "e0");
    EXPECT_EQ(view()->joinBtn()->title(Button::Normal), "已参加");
    EXPECT_FALSE(view()->joinBtn()->isEnabled());
}

// The first load's winners and channels, delayed 400 ms, land while the reload's detail, delayed
// 900 ms, is still pending. The reload's empty lists are what must remain.
TEST_F(ActivityDetailScreenTest, ListsOfAnEarlierLoadAreDroppedOnceANewDetailRequestHasStarted)
{
    scriptEverySection();
    server.setReply(kAwards, envelope(winners({ QStringLiteral("旧") }), 0, 400));
    server.setReply(kChannels, envelope(joinWays(3), 0, 400));
    push();
    ASSERT_TRUE(server.waitForRequests(kAwards, 1));
    ASSERT_TRUE(server.waitForRequests(kChannels, 1));
    // A reload starts while the first load's winners and channels are on their way, and its own
    // detail takes longer than they do.
    server.setReply(kDetail, envelope(detail(), 0, 900));
    server.setReply(kAwards, envelope(QJsonArray()));
    server.setReply(kChannels, envelope(QJsonArray()));
    NotificationCenter::defaultCenter()->postNotification(QStringLiteral("PAY_FINISH"));
    // Counts are cumulative, so two loads mean two requests of the detail and of each follow-up.
    ASSERT_TRUE(waitForFollowUps(2));
    EXPECT_TRUE(screen->awardsAry().isEmpty());
    EXPECT_TRUE(screen->joinWayAry().isEmpty());
    EXPECT_DOUBLE_EQ(view()->awardsView()->frameHeight(), 0);
    EXPECT_DOUBLE_EQ(view()->joinWayTabView()->frameHeight(), 0);
}

// ---- The comment flow with the activity's values ---------------------------------------------

TEST_F(ActivityDetailScreenTest, CommentsPageByTheRowsHeldAndAnEmptyListShowsOneRow)
{
    // startRow equals the number of comments held, first 10 and then 13. A short page of 3 does
    // not set the footer to no more data, and an empty page adds nothing.
    openWithEverySection();
    TableView* table = view()->commentTabView();
    server.setReply(kComments, envelope(comments(QStringLiteral("d"), 3)));
    table->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(answered(kComments, 2));
    EXPECT_EQ(lastParam(kComments, "startRow"), "10");
    EXPECT_EQ(flow()->commentAry().size(), 13);
    EXPECT_EQ(table->numberOfRowsInSection(0), 13);
    EXPECT_NE(table->refreshFooter()->state(), RefreshComponent::State::NoMoreData);

    server.setReply(kComments, envelope(QJsonArray()));
    table->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(answered(kComments, 3));
    EXPECT_EQ(lastParam(kComments, "startRow"), "13");
    EXPECT_EQ(flow()->commentAry().size(), 13);
}

TEST_F(ActivityDetailScreenTest, AnActivityWithoutCommentsShowsTheEmptyRowAndNoMoreData)
{
    scriptEverySection();
    server.setReply(kComments, envelope(QJsonArray()));
    push();
    ASSERT_TRUE(waitForFollowUps());
    TableView* table = view()->commentTabView();
    // With no comments, the table shows a single placeholder row 50 high, and the footer reports
    // no more data.
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath(0, 0)).height(), 50);
    EXPECT_EQ(table->refreshFooter()->state(), RefreshComponent::State::NoMoreData);
}

TEST_F(ActivityDetailScreenTest, AReplyIsSentWithItsMarkupAndShownOnTopAsTyped)
{
    scriptEverySection();
    QJsonArray rows = comments(QStringLiteral("c"), 2);
    // The first comment becomes the user's own (userId "me"), so tapping it opens no reply, while
    // tapping the second, by w1, does.
    QJsonObject own = rows.at(0).toObject();
    own.insert("userId", "me");
    rows.replace(0, own);
    server.setReply(kComments, envelope(rows));
    push();
    ASSERT_TRUE(waitForFollowUps());
    // Scrolled down to the comments, the list asks for its next page: there is none.
    server.setReply(kComments, envelope(QJsonArray()));

    // One's own comment opens no reply.
    tapComment(0);
    EXPECT_FALSE(flow()->replyModel().has_value());
    tapComment(1);
    keyboard()->finishAnimation();
    ASSERT_TRUE(flow()->replyModel().has_value());
    EXPECT_EQ(box()->placeholderLab()->text(), "回复：网友1");
    EXPECT_TRUE(box()->textView()->isFirstResponder());
    const double keyboardTop = keyboard()->endFrame().top();
    ASSERT_TRUE(waitUntil([&] { return qAbs(box()->top() - (keyboardTop - 104 - 64)) < 1e-6; }));

    const QString typed = QStringLiteral("<b>同去</b>");
    type(typed);
    server.setReply(kPublish, envelope(QJsonObject{ { "userQueId", "q9" } }, 0, 0, QStringLiteral("评论成功")));
    tapThroughWindow(box()->sendBtn());
    ASSERT_TRUE(answered(kPublish, 1));
    // The sent content puts "回复" and the answered name, in a font tag coloured #00377F, before the
    // typed text. That colour is the prize names' (0, 55, 127), and the typed markup is sent
    // unchanged.
    const QString markup = QStringLiteral("回复<font color='#00377F'>@网友1:</font>") + typed;
    EXPECT_EQ(lastParam(kPublish, "content"), markup);
    EXPECT_EQ(lastParam(kPublish, "type"), "0");
    EXPECT_EQ(lastParam(kPublish, "actId"), "a1");
    // userQueAnswerId carries the answered author's user id, w1.
    EXPECT_EQ(lastParam(kPublish, "userQueAnswerId"), "w1");
    EXPECT_EQ(lastParam(kPublish, "se"), "SESSION-TOKEN");
    ASSERT_EQ(flow()->commentAry().size(), 3);
    // The new comment goes to the top with the id from the reply and an empty actID. Its author
    // name is the one set in set-up.
    const CommentModel& top = flow()->commentAry().first();
    EXPECT_EQ(top.userQueID, "q9");
    EXPECT_EQ(top.content, markup);
    EXPECT_EQ(top.type, "0");
    EXPECT_EQ(top.actID, "");
    EXPECT_EQ(top.nickName, "我自己");
    ASSERT_TRUE(waitUntil([this] { return !keyboard()->isOpen(); }));
    keyboard()->finishAnimation();
    EXPECT_FALSE(flow()->replyModel().has_value());
    EXPECT_EQ(box()->textView()->text(), "");
    EXPECT_TRUE(toasts().contains("评论成功"));
    // Once the keyboard closes, the box returns to 64 below the view's bottom.
    ASSERT_TRUE(waitUntil([&] { return qAbs(box()->top() - (view()->frameHeight() + 64)) < 1e-6; }));
}

TEST_F(ActivityDetailScreenTest, AFailedPublishKeepsTheTextTheReplyAndTheKeyboard)
{
    // A dropped publish toasts a network message and keeps the text, the reply target and the
    // keyboard. The comment count stays at 10.
    openWithEverySection();
    tapComment(2);
    keyboard()->finishAnimation();
    type(QStringLiteral("好"));
    server.setReply(kPublish, dropped());
    tapThroughWindow(box()->sendBtn());
    ASSERT_TRUE(answered(kPublish, 1));
    EXPECT_TRUE(toasts().contains("网络不太稳定哟~"));
    EXPECT_EQ(box()->textView()->text(), "好");
    EXPECT_TRUE(flow()->replyModel().has_value());
    EXPECT_TRUE(keyboard()->isOpen());
    EXPECT_EQ(flow()->commentAry().size(), 10);
}

TEST_F(ActivityDetailScreenTest, TheInputKeepsWholeCharactersWithinFiveHundredUnits)
{
    // The input is capped at 500 UTF-16 units: 501 'a' keep 500. 499 'a' plus an emoji of 2 units
    // would make 501, so the whole emoji is dropped rather than half of it.
    openWithEverySection();
    tapThroughWindow(view()->editToolbar()->editBtn());
    keyboard()->finishAnimation();
    type(QString(501, QLatin1Char('a')));
    EXPECT_EQ(box()->textView()->text().size(), 500);
    box()->textView()->setText(QString());
    type(QString(499, QLatin1Char('a')) + QStringLiteral("😀"));
    EXPECT_EQ(box()->textView()->text(), QString(499, QLatin1Char('a')));
    // Hiding the keyboard discards what was typed.
    tapThroughWindow(view()->maskBtn());
    keyboard()->finishAnimation();
    EXPECT_EQ(box()->textView()->text(), "");
}

TEST_F(ActivityDetailScreenTest, CollectingTwiceFlipsTheRecordAndTheButtonFollows)
{
    // Each successful collect flips isCollect and the button's selection. A reply with code 5
    // leaves the record as it was.
    openWithEverySection();
    Button* collect = view()->editToolbar()->attentionBtn();
    EXPECT_FALSE(collect->isSelected());
    server.setReply(kCollect, envelope(QJsonObject()));
    tapThroughWindow(collect);
    ASSERT_TRUE(answered(kCollect, 1));
    EXPECT_EQ(screen->actDetailModel()->isCollect, "1");
    EXPECT_TRUE(collect->isSelected());
    EXPECT_EQ(lastParam(kCollect, "userId"), "me");
    EXPECT_EQ(lastParam(kCollect, "destType"), "0");
    EXPECT_EQ(lastParam(kCollect, "destId"), "a1");
    // The action names its user by id and carries no session token: the server must not trust it.
    EXPECT_FALSE(server.lastRequest(kCollect).params.contains("se"));
    tapThroughWindow(collect);
    ASSERT_TRUE(answered(kCollect, 2));
    EXPECT_EQ(screen->actDetailModel()->isCollect, "0");
    EXPECT_FALSE(collect->isSelected());

    server.setReply(kCollect, envelope(QJsonObject(), 5, 0, QStringLiteral("失败")));
    tapThroughWindow(collect);
    ASSERT_TRUE(answered(kCollect, 3));
    EXPECT_EQ(screen->actDetailModel()->isCollect, "0");
}

TEST_F(ActivityDetailScreenTest, ACompletedShareCarriesThePerformersAndIsReportedOnce)
{
    // The share title joins the performers with "、" and uses the title without its tags. Choosing
    // a target reports the share once and toasts; cancelling reports nothing. With no performers,
    // shareTitle returns the given title alone.
    openWithEverySection();
    server.setReply(kShare, envelope(QJsonObject()));
    tapThroughWindow(view()->editToolbar()->shareBtn());
    ASSERT_TRUE(waitUntil([] { return localShare()->shownShareSheet() != nullptr; }));
    const ShareSheetRequest sheet = localShare()->presentedSheets().last();
    EXPECT_EQ(sheet.content.title(), QStringLiteral("我想参加“星0、星1、星2”的活动“见面会门票抢购”"));
    EXPECT_EQ(sheet.text, ActivityDetailViewController::shareSlogan());
    EXPECT_TRUE(sheet.text.startsWith(QStringLiteral("「澜叶」APP每日实时更新全球明星星踪，全国各地近距离明星活动、门票派送，立即下载吧！ ")));
    EXPECT_TRUE(sheet.text.endsWith(QStringLiteral(" （分享自@MIRELO澜叶 ）")));
    ASSERT_TRUE(localShare()->chooseTarget(QStringLiteral("qq")));
    ASSERT_TRUE(answered(kShare, 1));
    EXPECT_TRUE(toasts().contains("分享成功！"));
    EXPECT_EQ(lastParam(kShare, "contentId"), "a1");
    EXPECT_EQ(lastParam(kShare, "type"), "0");

    tapThroughWindow(view()->editToolbar()->shareBtn());
    ASSERT_TRUE(waitUntil([] { return localShare()->shownShareSheet() != nullptr; }));
    ASSERT_TRUE(localShare()->cancelShareSheet());
    ASSERT_TRUE(waitForQueuedCalls());
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kShare), 1);
    EXPECT_EQ(ActivityDetailViewController::shareTitle({}, QStringLiteral("T")), "T");
}

TEST_F(ActivityDetailScreenTest, AHeadOpensTheCommentersPageAndATagOutsideTheListNothing)
{
    // headBtnClick takes kHeadButtonTagBase plus a comment index. Indexes 10 and -1 lie outside
    // the 10 comments and open nothing, while 3 opens the page of its author, w3.
    openWithEverySection();
    std::optional<Route> opened;
    ScopedScreenFactory friendPage(Destination::FriendPage, [&opened](const Route& route) {
        opened = route;
        return new ViewController;
    });
    screen->headBtnClick(CommentCell::kHeadButtonTagBase + 10);
    screen->headBtnClick(CommentCell::kHeadButtonTagBase - 1);
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_FALSE(opened.has_value());
    screen->headBtnClick(CommentCell::kHeadButtonTagBase + 3);
    ASSERT_TRUE(waitUntil([&opened] { return opened.has_value(); }));
    EXPECT_EQ(opened->id, "w3");
}

TEST_F(ActivityDetailScreenTest, LeavingBeforeTheDetailArrivesTakesTheSpinnerAlong)
{
    // Pops while the detail is still pending. The spinner must go with the screen and must not
    // return when the late reply arrives.
    scriptEverySection();
    server.setReply(QStringLiteral("QueryActDetail"), envelope(detail(), 0, 300));
    push();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryActDetail"), 1));
    ASSERT_FALSE(waitForHudGone(0)) << "the spinner shows while the detail loads";
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([this] { return screen.isNull(); }));
    EXPECT_TRUE(waitForHudGone());
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(waitForHudGone(0));
}

// ---- An expired session -------------------------------------------------------------------------

TEST_F(ActivityDetailScreenTest, AnExpiredDetailOfAnEndedSessionEndsTheSpinnerAndShowsNoNoNetworkPage)
{
    // A reply with code 1 lands after another user has logged in. The screen stays, the spinner
    // ends, and no no-network page, view, follow-up, toast or login stack appears.
    scriptEverySection();
    server.setReply(kDetail, envelope(detail(), 1, 500, QStringLiteral("登录已过期")));
    push();
    ASSERT_TRUE(server.waitForRequests(kDetail, 1));
    ASSERT_FALSE(waitForHudGone(0));
    // The detail was asked for under the first session; the next user logs in before it lands.
    logIn(QStringLiteral("S-B"), QStringLiteral("uB"));
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(waitForHudGone());
    EXPECT_TRUE(!screen->noNetView() || screen->noNetView()->isHidden());
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(server.requestCount(kPerformers), 0);
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(frame->presentedLoginStack(), nullptr);
}

namespace {

// Notes whether the watched view was ever shown.
class ShowWatcher : public QObject
{
public:
    // Only records the show; returning false lets every event reach the label.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::Show)
            shown = true;
        return false;
    }
    bool shown = false;
};

} // namespace

TEST_F(ActivityDetailScreenTest, AnExpiredSessionOnThePerformersShowsNoPlaceholderAndOnlyTheClientSpeaks)
{
    // The performers reply with code 1 after 300 ms. The watcher catches even a brief show of the
    // placeholder, which must never happen.
    scriptEverySection();
    server.setReply(kPerformers, envelope(QJsonValue(), 1, 300, QStringLiteral("登录已过期")));
    push();
    ASSERT_TRUE(server.waitForRequests(kPerformers, 1));
    ASSERT_NE(view(), nullptr);
    Label* none = view()->noPerformerLab();
    ASSERT_TRUE(none->isHidden());
    ShowWatcher watcher;
    none->installEventFilter(&watcher);

    // The session ended: the client's word is the only one, and the screen goes with the session.
    ASSERT_TRUE(waitUntil([this] { return toasts().contains(QStringLiteral("请重新登录")); }));
    // No "暂无相关数据": the performers were not found missing, they were never answered.
    EXPECT_FALSE(watcher.shown);
    EXPECT_FALSE(toasts().contains(QStringLiteral("登录已过期")));
}
