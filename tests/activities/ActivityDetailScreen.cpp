/*
 * Sets up and tears down the shared fixture for the activity detail tests. Set-up resets the share
 * service, builds a fresh application frame, logs in a fixed user and speeds up scroll animations;
 * tear-down undoes these in reverse order. Static builders produce the JSON of an activity and its
 * lists and wrap it in the server's reply envelope. scriptEverySection hands these replies to the
 * scripted server, push places the controller on the first stack, and waitForFollowUps waits for
 * the detail, every follow-up, an idle network and a vanished spinner. The tap helpers wait for
 * the spinner, bring their target into view and tap through the window; stackHolds then checks the
 * vertical chain of blocks.
 */
#include "ActivityDetailScreen.h"

#include "activities/detail/ActivityDetailView.h"
#include "activities/detail/ActivityDetailViewController.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "platform/services/LocalShareService.h"
#include "platform/ui/View.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "support/Spinner.h"
#include "support/Taps.h"

#include <QJsonDocument>
#include <QTest>


namespace {

// Scrolls every scroll view around `widget` so that `rect` (the widget's coordinates) shows.

} // namespace

// A function-local static, so every caller shares one list; waitForFollowUps walks it in this
// order.
const QStringList& ActivityDetailScreen::followUpActions()
{
    static const QStringList actions{ "QueryActChannelList", "QueryAcessStarInfos", "QueryActMultimediaList", "QueryActPrizeList",
        "QueryUserQueByActId" };
    return actions;
}

// Scroll animations run at 0.05 of their normal time, so scroll-into-view waits finish quickly.
// The share service is reset before the frame exists, so no sheet recorded by another test
// remains.
void ActivityDetailScreen::SetUp()
{
    ApiTestFixture::SetUp();
    ScrollView::setDefaultAnimationTimeScale(0.05);
    static_cast<LocalShareService*>(ShareService::shared())->reset();
    frame = std::make_unique<AppFrame>();
    // Logs in with a fixed token and user id. The tests check that "se" carries this token and
    // treat "me" as the own user's id.
    logIn(QStringLiteral("SESSION-TOKEN"), QStringLiteral("me"));
    LoginInfo::sharedInstance().setNickName(QStringLiteral("我自己"));
    LoginInfo::sharedInstance().setHeadImgUrl(QStringLiteral("http://img.example/me.png"));
}

// Destroys the frame, and with it the pushed screen, before resetting the share service and
// restoring the scroll time scale; then the base fixture finishes.
void ActivityDetailScreen::TearDown()
{
    frame.reset();
    static_cast<LocalShareService*>(ShareService::shared())->reset();
    ScrollView::setDefaultAnimationTimeScale(1.0);
    ApiTestFixture::TearDown();
}

// Wraps any JSON value in the server's reply object {errorcode, message, datastr}, encoded
// compactly. An errorcode of 0 is the success the tests use. delayMs postpones the reply, which
// lets tests control the order in which replies arrive.
ScriptedReply ActivityDetailScreen::envelope(const QJsonValue& datastr, int errorcode, int delayMs, const QString& message)
{
    const QJsonObject object{ { "errorcode", errorcode }, { "message", message }, { "datastr", datastr } };
    ScriptedReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    reply.delayMs = delayMs;
    return reply;
}

// A reply that is dropped before any answer is sent, optionally after a delay. The client sees a
// failed request rather than an error code.
ScriptedReply ActivityDetailScreen::dropped(int delayMs)
{
    ScriptedReply reply;
    reply.drop = ScriptedReply::Drop::BeforeReply;
    reply.delayMs = delayMs;
    return reply;
}

// Starts from a full activity and applies `changes`: a null value removes the key, and any other
// value replaces or adds it. For example, {"memo": null} yields an activity with no description.
QJsonObject ActivityDetailScreen::detail(const QJsonObject& changes)
{
    // The title's "<br/>" is nested inside another "<br"…"/>", so removing the inner tag leaves a
    // whole one behind. The screen test expects the shown title without either.
    QJsonObject object{ { "actInfoId", "a1" }, { "title", "见面会<br<br/>/>门票抢购" }, { "address", "世博中心红厅" }, { "longitude", "121.49" },
        { "latitude", "31.188" }, { "nickName", "星光工作室" }, { "createDate", "2026-04-01 10:00" }, { "city", "上海市" }, { "town", "黄浦区" },
        { "imgCover", "" }, { "actInfoType", 1 }, { "isCollect", 0 }, { "isFee", 0 }, { "rmb", "0" }, { "point", 0 },
        { "actBeginTime", "2026-05-01 19:30" }, { "actEndTime", "2026-05-01 22:00" }, { "joinEndTime", "2026-04-30 12:00" },
        { "shareUrl", "http://share.example/act/a1" }, { "joinTypeDescribe", "在线报名<br/>凭短信入场" }, { "memo", "第一行<br/>第二行" },
        { "joinStatus", 3 }, { "salesStatus", 0 }, { "goodsNum", 10 }, { "goodsLimit", 5 }, { "goods", "入场券" } };
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().isNull())
            object.remove(it.key());
        else
            object.insert(it.key(), it.value());
    }
    return object;
}

// Performer ids run s0, s1, … and names 星0, 星1, …, so a tapped item's index can be read back from
// the route.
QJsonArray ActivityDetailScreen::performers(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "starInfoId", QStringLiteral("s%1").arg(i) }, { "starName", QStringLiteral("星%1").arg(i) }, { "headImg", "" } });
    return list;
}

// Each channel's URL and name end with its index, so the page opened by a tapped row identifies
// that row.
QJsonArray ActivityDetailScreen::joinWays(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "id", QStringLiteral("j%1").arg(i) }, { "name", QStringLiteral("渠道%1").arg(i) }, { "logoUrl", "" },
            { "rmb", "80" }, { "channelUrl", QStringLiteral("http://tickets.example/%1").arg(i) } });
    return list;
}

QJsonArray ActivityDetailScreen::highlights(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(
            QJsonObject{ { "unionId", QStringLiteral("h%1").arg(i) }, { "unionType", 1 }, { "actId", "a1" }, { "video", "" }, { "img", "" } });
    return list;
}

// One winner per name, in the given order, with ids p0… and user ids u0….
QJsonArray ActivityDetailScreen::winners(const QStringList& names)
{
    QJsonArray list;
    for (int i = 0; i < names.size(); ++i)
        list.append(
            QJsonObject{ { "prizeId", QStringLiteral("p%1").arg(i) }, { "userId", QStringLiteral("u%1").arg(i) }, { "nickName", names.at(i) } });
    return list;
}

// Ids and contents are the prefix plus the index, and authors are userPrefix plus the index
// (default "w"). Pages can be told apart (c0…, d0…, e0…), and a reply's target author (e.g. w1)
// can be checked.
QJsonArray ActivityDetailScreen::comments(const QString& prefix, int count, const QString& userPrefix)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "userQueId", QStringLiteral("%1%2").arg(prefix).arg(i) },
            { "userId", QStringLiteral("%1%2").arg(userPrefix).arg(i) }, { "actId", "a1" }, { "content", QStringLiteral("%1%2").arg(prefix).arg(i) },
            { "type", "0" }, { "createDate", "2026-05-01 10:00" }, { "nickName", QStringLiteral("网友%1").arg(i) }, { "headImg", "" } });
    return list;
}

// Tests that vary one block call this first and then replace the reply of that single action.
void ActivityDetailScreen::scriptEverySection()
{
    server.setReply(QStringLiteral("QueryActDetail"), envelope(detail()));
    server.setReply(QStringLiteral("QueryActChannelList"), envelope(joinWays(2)));
    server.setReply(QStringLiteral("QueryAcessStarInfos"), envelope(performers(3)));
    server.setReply(QStringLiteral("QueryActMultimediaList"), envelope(highlights(4)));
    server.setReply(QStringLiteral("QueryActPrizeList"), envelope(winners({ QStringLiteral("甲"), QStringLiteral("乙") })));
    server.setReply(QStringLiteral("QueryUserQueByActId"), envelope(comments(QStringLiteral("c"), 10)));
}

// screen is a QPointer, so it reads null once the controller is destroyed; a test relies on this
// after popping.
void ActivityDetailScreen::push(const QString& id)
{
    auto* controller = new ActivityDetailViewController;
    controller->setActivityID(id);
    controller->setHidesBottomBarWhenPushed(true);
    screen = controller;
    // Pushed without animation, so the screen is on top immediately.
    frame->stack(0)->pushViewController(controller, false);
}

void ActivityDetailScreen::openWithEverySection()
{
    scriptEverySection();
    push();
    // An ASSERT inside a void helper returns only from this helper. The calling test carries on
    // unless it checks for a fatal failure itself.
    ASSERT_TRUE(waitForFollowUps());
}

// Request counts are cumulative, so after one reload the caller passes 2. The method waits for
// `loads` detail requests and then each follow-up in turn, returning false at the first that does
// not arrive. Finally it requires an idle network, so every reply has been delivered, and a
// vanished spinner.
bool ActivityDetailScreen::waitForFollowUps(int loads)
{
    if (!server.waitForRequests(QStringLiteral("QueryActDetail"), loads))
        return false;
    for (const QString& action : followUpActions()) {
        if (!server.waitForRequests(action, loads))
            return false;
    }
    return waitForIdleNetwork() && waitForHudGone();
}

// The spinner is searched for in the frame's window. A timeout of 0 samples the current state,
// which tests use to assert that the spinner still shows.
bool ActivityDetailScreen::waitForHudGone(int timeoutMs) const
{
    return waitForSpinnerGone(frame->window(), timeoutMs);
}

// Waits for the spinner first, since it may lie over the target. Then it scrolls the enclosing
// scroll views until the view's centre shows, and requires that point to be touchable before
// tapping through the window. A covered control fails the test instead of receiving a tap.
void ActivityDetailScreen::tapView(QWidget* view)
{
    ASSERT_TRUE(waitForHudGone());
    const QPoint point = view->rect().center();
    bringIntoView(view, view->rect());
    ASSERT_TRUE(waitUntilTouchable(view, point)) << "something lies over " << view->objectName().toStdString();
    tapThroughWindow(view, point);
}

// Rows and items are always addressed in section 0.
void ActivityDetailScreen::tapRow(TableView* table, int row)
{
    ASSERT_TRUE(waitForHudGone());
    bringRowIntoView(table, IndexPath(0, row));
    tapRowThroughWindow(table, IndexPath(0, row));
}

void ActivityDetailScreen::tapItem(CollectionView* collection, int item)
{
    ASSERT_TRUE(waitForHudGone());
    bringItemIntoView(collection, IndexPath(0, item));
    tapItemThroughWindow(collection, IndexPath(0, item));
}

// Null while no controller exists, after it is destroyed, or while it holds no detail view, as
// after a failed detail load.
ActivityDetailView* ActivityDetailScreen::view() const { return screen ? screen->activityDetailView() : nullptr; }

::testing::AssertionResult ActivityDetailScreen::stackHolds() const
{
    ActivityDetailView* v = view();
    if (!v)
        return ::testing::AssertionFailure() << "no body view";
    // A block 0 high adds no gap, so the next block starts right at its bottom.
    const auto gap = [](const View* block) { return block->frameHeight() > 0 ? ActivityDetailView::kGap : 0.0; };
    // Compares a block's top with the expected value within 1e-6 and names the block in the
    // failure message.
    const auto starts = [](const View* block, double expected) -> ::testing::AssertionResult {
        if (qAbs(block->top() - expected) > 1e-6)
            return ::testing::AssertionFailure() << block->objectName().toStdString() << " starts at " << block->top() << " instead of " << expected;
        return ::testing::AssertionSuccess();
    };
    const View* info = v->actInfoView();
    if (auto r = starts(v->actCorrelationView(), info->bottom() + ActivityDetailView::kGap); !r)
        return r;
    // The info block must end exactly 12 below the join button.
    if (qAbs(info->frameHeight() - (v->joinBtn()->bottom() + 12)) > 1e-6)
        return ::testing::AssertionFailure() << "the info block is " << info->frameHeight() << " high";
    // The organiser block follows the performer strip by kGap whatever their heights.
    if (auto r = starts(v->sponsorBgView(), v->starListView()->bottom() + ActivityDetailView::kGap); !r)
        return r;
    // A prize block without winners is 0 high where it was made: 10 under the organiser.
    if (auto r = starts(v->awardsView(), v->sponsorBgView()->bottom() + ActivityDetailView::kGap); !r)
        return r;
    // From the prizes on, each block starts below the previous one, plus kGap only if that block
    // has height. For example, with no winners, awards sit at the organiser's bottom + 10 with 0
    // height, so the join-way block starts at that same y.
    const QList<View*> chain{ v->awardsView(), v->joinWayView(), v->joinWayTabView(), v->aboutView(), v->highlightsBgView() };
    for (int i = 1; i < chain.size(); ++i) {
        if (auto r = starts(chain.at(i), chain.at(i - 1)->bottom() + gap(chain.at(i - 1))); !r)
            return r;
    }
    // The holder ends kGap below the highlights block, or below the about block when highlights
    // are hidden.
    const View* last = v->highlightsBgView()->isHidden() ? v->aboutView() : v->highlightsBgView();
    if (qAbs(v->actCorrelationView()->frameHeight() - (last->bottom() + ActivityDetailView::kGap)) > 1e-6)
        return ::testing::AssertionFailure() << "the blocks' holder is " << v->actCorrelationView()->frameHeight() << " high";
    // The head's height equals the holder's bottom, so nothing follows the holder inside the head.
    if (qAbs(v->headView()->frameHeight() - v->actCorrelationView()->bottom()) > 1e-6)
        return ::testing::AssertionFailure() << "the head is " << v->headView()->frameHeight() << " high";
    return ::testing::AssertionSuccess();
}
