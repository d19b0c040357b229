/*
 * Gives each trail detail test a fresh application frame with a logged-in user and fast scroll
 * animations, then pushes the trail detail screen onto the first stack against the scripted
 * server. The static builders make the JSON replies: envelope wraps a payload in the
 * errorcode/message/datastr object, and the list builders make numbered records so tests can check
 * counts, ids and positions. scriptEverySection installs standing replies, push opens the screen,
 * and waitForFollowUps blocks until the follow-up lists have been asked for in order and the
 * network and spinner have settled. The tap helpers wait for the spinner to go before tapping
 * through the window. chainHolds checks the vertical layout of the head's blocks against the
 * comment table.
 */
#include "TraceDetailScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "platform/ui/View.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "trails/detail/TraceDetailView.h"
#include "trails/detail/TraceDetailViewController.h"

#include <QJsonDocument>
#include <QTest>

#include <algorithm>

namespace {

} // namespace

// Built once, on the first call, and returned by reference. waitForFollowUps walks this list in
// order, and TraceFollowUpTest indexes its delays by position in it, so moving an action here
// changes which delay each action gets.
const QStringList& TraceDetailScreen::followUpActions()
{
    // The comment list comes last; waitForFollowUps gives only this action a request count other
    // than one.
    static const QStringList actions{ "QueryAcessStarInfos", "QueryStarTrailChannelList", "QueryStarTrailOfNewsById", "QueryRecStarTrailList",
        "QueryActByStarTrailId", "QueryStarTrailMultimediaList", "QueryUserQueByActId" };
    return actions;
}

void TraceDetailScreen::SetUp()
{
    // The base fixture is set up first and torn down last, so the scripted server outlives the
    // frame built here.
    ApiTestFixture::SetUp();
    // Pull-to-refresh and scrolling motions twenty times faster, so that tests wait milliseconds.
    ScrollView::setDefaultAnimationTimeScale(0.05);
    frame = std::make_unique<AppFrame>();
    // The screen sends this token as the "se" parameter of the detail request, and the id "me" as
    // the collect request's userId.
    logIn(QStringLiteral("SESSION-TOKEN"), QStringLiteral("me"));
    LoginInfo::sharedInstance().setNickName(QStringLiteral("我自己"));
    LoginInfo::sharedInstance().setHeadImgUrl(QStringLiteral("http://img.example/me.png"));
}

void TraceDetailScreen::TearDown()
{
    // The frame goes first, so the screen and its widgets are destroyed before the animation scale
    // returns to 1.0 and before the base fixture tears down.
    frame.reset();
    ScrollView::setDefaultAnimationTimeScale(1.0);
    ApiTestFixture::TearDown();
}

// A default QJsonValue serializes as null. For example, envelope(QJsonValue(), 3, 0, "x") gives
// the body {"errorcode":3,"message":"x","datastr":null} with no delay. Tests treat errorcode 0 as
// success.
ScriptedReply TraceDetailScreen::envelope(const QJsonValue& datastr, int errorcode, int delayMs, const QString& message)
{
    const QJsonObject object{ { "errorcode", errorcode }, { "message", message }, { "datastr", datastr } };
    ScriptedReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    reply.delayMs = delayMs;
    return reply;
}

QJsonObject TraceDetailScreen::detail(const QString& id)
{
    return { { "starTrailInfoId", id }, { "title", "叶书遥<br<br/>/>机场接机" }, { "holdTime", "2026-05-01 19:30" }, { "endTime", "" },
        { "province", "广东省" }, { "city", "广州市" }, { "address", "白云机场" }, { "longitude", "113.3" }, { "latitude", "23.39" },
        { "collectCount", 5 }, { "isCollect", 0 }, { "imgCover", "" }, { "synopsisInfo", "第一行<br/>第二行" }, { "finderUserId", "f1" },
        { "finderHeadImg", "" }, { "finderNickName", "小叶" }, { "finderAwardPoint", 20 }, { "shareUrl", "http://share.example/t/" + id } };
}

// For count 3 the ids are "s0" to "s2" and the names "星0" to "星2". A count of 0 or less gives an
// empty array.
QJsonArray TraceDetailScreen::performers(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "starInfoId", QStringLiteral("s%1").arg(i) }, { "starName", QStringLiteral("星%1").arg(i) }, { "headImg", "" } });
    return list;
}

// The channel URL ends with the index; the openings test expects ".../1" after tapping row 1.
QJsonArray TraceDetailScreen::joinWays(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "id", QStringLiteral("j%1").arg(i) }, { "name", QStringLiteral("渠道%1").arg(i) }, { "logoUrl", "" },
            { "rmb", "80" }, { "channelUrl", QStringLiteral("http://tickets.example/%1").arg(i) } });
    return list;
}

QJsonArray TraceDetailScreen::news(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "newsInfoId", QStringLiteral("n%1").arg(i) }, { "title", QStringLiteral("资讯%1").arg(i) }, { "coverImg", "" },
            { "classifyName", "娱乐" }, { "scanCount", 12 } });
    return list;
}

// All records point at the same trail "t1" with union type 1; only the ids "h0", "h1", ... differ.
QJsonArray TraceDetailScreen::highlights(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "unionId", "t1" }, { "unionType", 1 }, { "id", QStringLiteral("h%1").arg(i) }, { "video", "" }, { "img", "" } });
    return list;
}

// The prefix names both the id and the content. For example, comments("c", 2) gives ids and
// contents "c0" and "c1" from the users "w0" and "w1".
QJsonArray TraceDetailScreen::comments(const QString& prefix, int count, const QString& userPrefix)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "userQueId", QStringLiteral("%1%2").arg(prefix).arg(i) },
            { "userId", QStringLiteral("%1%2").arg(userPrefix).arg(i) }, { "actId", "t1" }, { "content", QStringLiteral("%1%2").arg(prefix).arg(i) },
            { "type", "1" }, { "createDate", "2026-05-01 10:00" }, { "nickName", QStringLiteral("网友%1").arg(i) }, { "headImg", "" } });
    return list;
}

QJsonObject TraceDetailScreen::recTrail()
{
    return { { "starTrailInfoId", "t9" }, { "title", "推荐的星踪" }, { "starIds", "" }, { "holdTime", "2026-05-02 10:00" }, { "city", "深圳市" } };
}

QJsonObject TraceDetailScreen::recActivity() { return { { "actInfoId", "a5" }, { "title", "见面会" }, { "actInfoType", 8 } }; }

void TraceDetailScreen::scriptEverySection()
{
    // setReply answers every request for the action, whereas enqueueReply answers one request
    // before falling back to these; tests rely on this to fail the first detail and let a reload
    // succeed.
    server.setReply(QStringLiteral("QueryStarTrailDetail"), envelope(detail()));
    server.setReply(QStringLiteral("QueryAcessStarInfos"), envelope(performers(3)));
    server.setReply(QStringLiteral("QueryStarTrailChannelList"), envelope(joinWays(2)));
    server.setReply(QStringLiteral("QueryStarTrailOfNewsById"), envelope(news(2)));
    server.setReply(QStringLiteral("QueryRecStarTrailList"), envelope(recTrail()));
    server.setReply(QStringLiteral("QueryActByStarTrailId"), envelope(recActivity()));
    server.setReply(QStringLiteral("QueryStarTrailMultimediaList"), envelope(highlights(4)));
    server.setReply(QStringLiteral("QueryUserQueByActId"), envelope(comments(QStringLiteral("c"), 10)));
}

// screen is a QPointer, so it turns null once the stack destroys the controller; tests wait on
// that after popping.
void TraceDetailScreen::push(const QString& id, bool searchIn)
{
    auto* controller = new TraceDetailViewController;
    controller->setStarTrailID(id);
    controller->setIsSeachIn(searchIn);
    controller->setHidesBottomBarWhenPushed(true);
    screen = controller;
    // Pushed without animation onto stack 0.
    frame->stack(0)->pushViewController(controller, false);
}

void TraceDetailScreen::openWithEverySection()
{
    scriptEverySection();
    push();
    ASSERT_TRUE(waitForFollowUps());
}

// `comments` is how many comment-list requests to wait for. Follow-ups go out only after a detail
// reply arrives, so their arrival also means the detail was answered.
bool TraceDetailScreen::waitForFollowUps(int comments)
{
    for (const QString& action : followUpActions()) {
        // Returns false at the first action that never reaches its count, leaving the later
        // actions unchecked.
        if (!server.waitForRequests(action, action == QLatin1String("QueryUserQueByActId") ? comments : 1))
            return false;
    }
    // Requests seen at the server do not mean replies delivered, so this also waits for an idle
    // network and a gone spinner.
    return waitForIdleNetwork() && waitForHudGone();
}

bool TraceDetailScreen::waitForHudGone(int timeoutMs) const
{
    // Looks for the spinner over the whole window, not just the screen's view.
    return waitForSpinnerGone(frame->window(), timeoutMs);
}

// Taps the centre, in the view's own coordinates.
void TraceDetailScreen::tapView(QWidget* view) { tapView(view, view->rect().center()); }

void TraceDetailScreen::tapView(QWidget* view, const QPoint& point)
{
    // A fatal failure here leaves only this helper; the calling test carries on unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(waitForHudGone());
    bringIntoView(view, view->rect());
    // A fading cover still takes touches: give it the time to go before tapping through it.
    static_cast<void>(waitUntilTouchable(view, point));
    tapThroughWindow(view, point);
}

void TraceDetailScreen::tapRow(TableView* table, int row)
{
    ASSERT_TRUE(waitForHudGone());
    // Rows and items are addressed in section 0 only.
    bringRowIntoView(table, IndexPath(0, row));
    tapRowThroughWindow(table, IndexPath(0, row));
}

void TraceDetailScreen::tapItem(CollectionView* collection, int item)
{
    ASSERT_TRUE(waitForHudGone());
    bringItemIntoView(collection, IndexPath(0, item));
    tapItemThroughWindow(collection, IndexPath(0, item));
}

::testing::AssertionResult TraceDetailScreen::chainHolds(TraceDetailView* v)
{
    // A null view fails at once; the checks below then assume a non-empty block list.
    if (!v)
        return ::testing::AssertionFailure() << "no content view";
    const QList<View*> blocks = v->chainedBlocks();
    // A block of height 0 adds no gap. If kGap is 10, a block at top 100 and 40 high puts the next
    // at 150, while a collapsed block at 100 puts it at 100.
    auto gapBelow = [](const View* block) { return block->frameHeight() > 0 ? TraceDetailView::kGap : 0.0; };
    // This first check uses qFuzzyCompare, a relative comparison, while the checks below allow an
    // absolute 1e-6.
    if (!qFuzzyCompare(blocks.first()->top(), v->locationBtn()->bottom() + TraceDetailView::kGap))
        return ::testing::AssertionFailure() << "the strip starts at " << blocks.first()->top() << ", the location bar ends at "
                                             << v->locationBtn()->bottom();
    for (int i = 1; i < blocks.size(); ++i) {
        // Each block's expected top comes from the previous block as laid out, so one wrong offset
        // fails at the first block after it.
        const double expected = blocks.at(i - 1)->bottom() + gapBelow(blocks.at(i - 1));
        if (qAbs(blocks.at(i)->top() - expected) > 1e-6)
            return ::testing::AssertionFailure() << blocks.at(i)->objectName().toStdString() << " starts at " << blocks.at(i)->top() << " instead of "
                                                 << expected;
    }
    // The head must end one gap below the last block, or right at its bottom if that block is
    // collapsed.
    const double headHeight = blocks.last()->bottom() + gapBelow(blocks.last());
    if (qAbs(v->headView()->frameHeight() - headHeight) > 1e-6)
        return ::testing::AssertionFailure() << "the head is " << v->headView()->frameHeight() << " high instead of " << headHeight;
    TableView* comments = v->commentTabView();
    // The head has to be the table's header view, and the table's content has to be at least as
    // tall as the head.
    if (comments->tableHeaderView() != v->headView() || comments->contentSize().height() < headHeight - 1e-6)
        return ::testing::AssertionFailure() << "the comment table does not hold the whole head";
    // The comment section (when the table has one) starts right under the head.
    if (comments->numberOfSections() > 0) {
        // Here the header rect of section 0 stands for where the comment section starts.
        const double sectionTop = comments->rectForHeaderInSection(0).top();
        if (qAbs(sectionTop - headHeight) > 1e-6)
            return ::testing::AssertionFailure() << "the comments start at " << sectionTop << " instead of " << headHeight;
    }
    return ::testing::AssertionSuccess();
}

// Null both when the screen is gone and when the screen does not hand out a content view, which
// tests expect before a detail arrives and after it fails.
TraceDetailView* TraceDetailScreen::view() const { return screen ? screen->traceDetailView() : nullptr; }

// A view is counted as shown only if it is visible up its whole parent chain.
bool TraceDetailScreen::contentShows() const
{
    // No screen, or one already destroyed, counts as showing nothing.
    if (!screen)
        return false;
    // Every content view the screen built, whether or not the screen hands it out yet.
    const QList<TraceDetailView*> built = screen->view()->findChildren<TraceDetailView*>();
    return std::any_of(built.begin(), built.end(), [](const TraceDetailView* v) { return v->isVisible(); });
}
