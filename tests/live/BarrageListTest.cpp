// The room's chat list: pages of ten by row offset, the placeholder after a refused or failed page
// and its reload, sending from the input bar with the local row on top, the bar's growth up to
// five lines and its ride on the keyboard.
#include "LiveRoomScreen.h"

#include "core/chrome/NoNetworkView.h"
#include "core/comments/CommentCell.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Router.h"
#include "core/session/LoginInfo.h"
#include "core/tools/MyTools.h"
#include "live/LiveScreens.h"
#include "live/UserLiveDetailViewController.h"
#include "live/chat/BarrageToolbar.h"
#include "live/chat/BarrageViewController.h"
#include "live/room/LiveToolbar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/Typing.h"
#include "support/WaitUntil.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// Request names that the scripted server uses to queue replies, count requests and record them;
// one is for chat pages and one for sending.
const QString kList = QStringLiteral("QueryLiveCommentList");
const QString kSend = QStringLiteral("AddLiveComment");

// A reply with status 500 and nothing else set; the suites use it as the transport failure, which
// toasts a network message instead of the server's own.
ScriptedReply serverError()
{
    ScriptedReply reply;
    reply.status = 500;
    return reply;
}

// A reply that stays in flight, so the leaving test can catch the spinner while the send is still
// pending.
ScriptedReply stalled()
{
    ScriptedReply reply;
    reply.drop = ScriptedReply::Drop::Stall;
    return reply;
}

// Comments "<first>", "<first + 1>", ... by user "u<id>".
QJsonArray comments(int count, int first = 1)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        // Ids start at first, so comments(3, 11) gives ids 11, 12 and 13, which follow a ten-row
        // first page without clashing.
        const int id = first + i;
        list.append(QJsonObject{ { "liveCommentId", id }, { "content", QStringLiteral("评论%1").arg(id) }, { "createTime", "2016-05-01 20:15" },
            { "userId", QStringLiteral("u%1").arg(id) }, { "nickName", QStringLiteral("粉丝%1").arg(id) }, { "headImg", "" } });
    }
    return list;
}

// Drives the chat list against the scripted server and fake clock; the helpers count requests
// first, so each wait needs exactly one more answered request.
class BarrageListTest : public LiveRoomScreen
{
protected:
    void SetUp() override
    {
        LiveRoomScreen::SetUp();
        registerLiveScreens();
        showWindowForInput();
        // The local row that a send adds takes its nickname and head image from the login info, so
        // these are set here for the send test to compare.
        LoginInfo::sharedInstance().setNickName(QStringLiteral("我自己"));
        LoginInfo::sharedInstance().setHeadImgUrl(QStringLiteral("http://127.0.0.1:1/me.png"));
    }

    // Opens the chat list of room 9 and waits for its first page.
    void openList(const ScriptedReply& first)
    {
        server.enqueueReply(kList, first);
        // Opens room 9 by route; the cast yields null if the router built some other controller,
        // which the assert then catches.
        list = qobject_cast<BarrageViewController*>(Router::open(Route::to(Destination::LiveBarrage, QStringLiteral("9")), frame->stack(0)));
        ASSERT_TRUE(list);
        clock.advance(1000);
        ASSERT_TRUE(waitForAnswered(kList, 1));
    }
    // Answers the next page with `reply` after `start` (pull-down, pull-up or reload).
    void load(const ScriptedReply& reply, const std::function<void()>& start)
    {
        // Counting before the action means an answer left over from an earlier page can't satisfy
        // the wait; the reply is queued before start, so the request it triggers takes it.
        const int before = server.requestCount(kList);
        server.enqueueReply(kList, reply);
        start();
        ASSERT_TRUE(waitForAnswered(kList, before + 1));
    }
    // Pull-down asks from row 0, and pull-up asks from the number of rows held, as the paging
    // tests check.
    void pullDown() { list->barrageTabView()->refreshHeader()->beginRefreshing(); }
    void pullUp() { list->barrageTabView()->refreshFooter()->beginRefreshing(); }
    // The startRow parameter of the latest list request, which is the row offset that page asks
    // from.
    QString lastStartRow() const { return server.lastRequest(kList).params.value("startRow"); }
    QStringList contents() const
    {
        QStringList all;
        for (const BarrageModel& row : list->barrageAry())
            all << row.content;
        return all;
    }
    RefreshComponent::State footerState() const { return list->barrageTabView()->refreshFooter()->state(); }
    // The placeholder may not exist until a page has failed, so its absence counts as not showing.
    bool placeholderShows() const { return list->noNetView() && !list->noNetView()->isHidden(); }
    BarrageToolbar* bar() const { return list->barrageToolbar(); }
    TextView* text() const { return bar()->chatTextView(); }
    void type(const QString& typed)
    {
        // Typing goes to the focused editor, so focus comes first; an already focused view is not
        // asked again.
        if (!text()->isFirstResponder()) {
            ASSERT_TRUE(text()->becomeFirstResponder());
        }
        typeInto(text()->plainTextEdit(), typed);
    }
    void send()
    {
        const int before = server.requestCount(kSend);
        // Taps through the window as a user would, then waits for one more answered send.
        tapThroughWindow(bar()->sendBtn());
        ASSERT_TRUE(waitForAnswered(kSend, before + 1));
    }

    // A QPointer reads null once the controller is destroyed, for example after popping, instead
    // of dangling.
    QPointer<BarrageViewController> list;
};

TEST_F(BarrageListTest, OpensFromTheRoomsToolbarWithItsTitleAndLayout)
{
    // A standing reply rather than a queued one, since the room may also query comments while it
    // keeps polling underneath the list.
    server.setReply(QStringLiteral("QueryLiveCommentList"), envelope(comments(2)));
    open(room(1));
    tapThroughWindow(screen->liveToolbar()->commentBtn());
    clock.advance(1000);
    list = qobject_cast<BarrageViewController*>(frame->stack(0)->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->liveID(), QStringLiteral("9"));
    ASSERT_TRUE(waitUntil([this] { return list->barrageAry().size() == 2; }));
    // The room goes on polling underneath.
    EXPECT_FALSE(screen->isStopped());
    // The list fills the screen's height less 64 and the bar's 49; for a height of 667 that is
    // 554, which is also the bar's top.
    const double listHeight = Screen::height() - 64 - 49;
    EXPECT_EQ(list->barrageTabView()->frame(), QRectF(0, 0, Screen::width(), listHeight));
    EXPECT_EQ(bar()->frame(), QRectF(0, listHeight, Screen::width(), 49));
    // The send button is 80 wide and 10 from the right edge, and the text view ends 100 from the
    // right, so a 10 gap separates them; on a 375-wide screen the text is 240 wide.
    EXPECT_EQ(bar()->sendBtn()->frame(), QRectF(Screen::width() - 90, 7, 80, 35));
    EXPECT_EQ(text()->frame(), QRectF(35, 7, Screen::width() - 135, 35));
    EXPECT_EQ(bar()->placeholderLab()->text(), QStringLiteral("发个弹幕"));
    EXPECT_FALSE(bar()->placeholderLab()->isHidden());
    // Pages are ten rows, which is why a first page of ten leaves more to load.
    EXPECT_EQ(server.lastRequest(kList).params.value("pageSize"), QStringLiteral("10"));
    // The row height comes from the cell's own calculation for that comment.
    EXPECT_DOUBLE_EQ(
        list->barrageTabView()->rectForRowAtIndexPath(IndexPath(0, 0)).height(), CommentCell::getCellHeightByBarrage(list->barrageAry().first()));
}

// name labels each instance through rowName, and noMoreData is what the footer must show after a
// first page of rows rows.
struct FirstPageRow
{
    std::string name;
    int rows;
    bool noMoreData;
};

class BarrageFirstPage : public BarrageListTest, public ::testing::WithParamInterface<FirstPageRow>
{
};

TEST_P(BarrageFirstPage, DecidesWhetherMoreCanBeLoaded)
{
    const FirstPageRow& row = GetParam();
    openList(envelope(comments(row.rows)));
    EXPECT_EQ(lastStartRow(), QStringLiteral("0"));
    EXPECT_EQ(list->barrageAry().size(), row.rows);
    // Ten rows leave the footer able to load more, while nine or none mark no more data; with none
    // the footer is hidden as well.
    EXPECT_EQ(footerState() == RefreshComponent::State::NoMoreData, row.noMoreData);
    EXPECT_EQ(list->barrageTabView()->refreshFooter()->isHidden(), row.rows == 0);
    EXPECT_FALSE(placeholderShows());
    EXPECT_FALSE(hudShowsOnceSettled());
}

INSTANTIATE_TEST_SUITE_P(Pages, BarrageFirstPage,
    ::testing::Values(FirstPageRow{ "ten", 10, false }, FirstPageRow{ "nine", 9, true }, FirstPageRow{ "none", 0, true }), rowName<FirstPageRow>);

TEST_F(BarrageListTest, PagesByTheRowsHeldAndAPullDownReplacesOnlyWithRows)
{
    openList(envelope(comments(10)));
    // After ten rows, pull-up asks from row 10 and appends three, so 13 are held.
    load(envelope(comments(3, 11)), [this] { pullUp(); });
    EXPECT_EQ(lastStartRow(), QStringLiteral("10"));
    EXPECT_EQ(list->barrageAry().size(), 13);

    // An empty pull-down answer keeps the 13 rows instead of clearing them.
    load(envelope(QJsonArray()), [this] { pullDown(); });
    EXPECT_EQ(lastStartRow(), QStringLiteral("0"));
    EXPECT_EQ(list->barrageAry().size(), 13);

    // A pull-down with rows replaces the whole list; it does not merge with the rows held.
    load(envelope(comments(2, 50)), [this] { pullDown(); });
    EXPECT_EQ(contents(), (QStringList{ "评论50", "评论51" }));
}

struct FailedPageRow
{
    std::string name;
    ScriptedReply reply;
    // The exact toasts expected: none for an error reply, and the network message for a transport
    // failure.
    QStringList toasts;
};

class BarrageFailedPage : public BarrageListTest, public ::testing::WithParamInterface<FailedPageRow>
{
};

TEST_P(BarrageFailedPage, ShowsThePlaceholderOverTheRowsAndReloadsFromTheSameRow)
{
    openList(envelope(comments(10)));
    load(GetParam().reply, [this] { pullUp(); });
    // The rows held stay under the placeholder, and the footer is not marked finished, so the same
    // page can be asked again.
    EXPECT_TRUE(placeholderShows());
    EXPECT_EQ(list->barrageAry().size(), 10);
    EXPECT_NE(footerState(), RefreshComponent::State::NoMoreData);
    EXPECT_EQ(toasts(), GetParam().toasts);
    // Over the list only: the input bar stays reachable.
    EXPECT_DOUBLE_EQ(list->noNetView()->frame().bottom(), bar()->top());

    clock.advance(3000);
    // The reload asks again from row 10, the offset that failed; two rows, fewer than ten, then
    // mark no more data.
    load(envelope(comments(2, 11)), [this] { tapView(list->noNetView()->reloadBtn()); });
    EXPECT_EQ(lastStartRow(), QStringLiteral("10"));
    EXPECT_FALSE(placeholderShows());
    EXPECT_EQ(list->barrageAry().size(), 12);
    EXPECT_EQ(footerState(), RefreshComponent::State::NoMoreData);
    EXPECT_FALSE(hudShowsOnceSettled());
}

INSTANTIATE_TEST_SUITE_P(Failures, BarrageFailedPage,
    ::testing::Values(FailedPageRow{ "error reply", LiveRoomScreen::envelope(comments(3, 90), 2, QStringLiteral("不行")), {} },
        FailedPageRow{ "transport failure", serverError(), { QStringLiteral("网络不太稳定哟~") } }),
    rowName<FailedPageRow>);

TEST_F(BarrageListTest, ASentCommentShowsOnTopAtOnceAndCountsForThePaging)
{
    openList(envelope(comments(10)));
    server.setReply(kSend, envelope(QJsonValue()));
    // The typed <br/> goes to the server unchanged, but the local row shows the text with it
    // removed, as "hithere".
    type(QStringLiteral("hi<br/>there"));
    // The minute is read before sending; the row's time matches either it or the later minute, in
    // case the minute turned during the send.
    const QString minute = MyTools::dateFormat(QDateTime::currentDateTime());
    send();
    const RecordedRequest sent = server.lastRequest(kSend);
    EXPECT_EQ(sent.params.value("content"), QStringLiteral("hi<br/>there"));
    EXPECT_EQ(sent.params.value("liveInfoId"), QStringLiteral("9"));
    // Both parameters must be present in the request, even though they are empty.
    EXPECT_TRUE(sent.params.contains("reminderUserId") && sent.params.value("reminderUserId").isEmpty());
    EXPECT_TRUE(sent.params.contains("parentId") && sent.params.value("parentId").isEmpty());
    EXPECT_TRUE(toasts().contains(QStringLiteral("发送成功~")));

    ASSERT_EQ(list->barrageAry().size(), 11);
    const BarrageModel& mine = list->barrageAry().first();
    EXPECT_EQ(mine.content, QStringLiteral("hithere"));
    EXPECT_EQ(mine.nickName, QStringLiteral("我自己"));
    EXPECT_EQ(mine.userID, QStringLiteral("me"));
    EXPECT_EQ(mine.headImgURL, QStringLiteral("http://127.0.0.1:1/me.png"));
    EXPECT_TRUE(mine.createTime == minute || mine.createTime == MyTools::dateFormat(QDateTime::currentDateTime()));
    EXPECT_TRUE(mine.liveCommentID.isEmpty());
    // A successful send clears the text, shows the placeholder again and ends editing.
    EXPECT_TRUE(text()->text().isEmpty());
    EXPECT_FALSE(bar()->placeholderLab()->isHidden());
    EXPECT_FALSE(text()->isFirstResponder());
    EXPECT_FALSE(hudShowsOnceSettled());

    load(envelope(QJsonArray()), [this] { pullUp(); });
    // The local row counts as held, so the next pull-up asks from 11, not 10.
    EXPECT_EQ(lastStartRow(), QStringLiteral("11"));
}

TEST_F(BarrageListTest, BlanksAreSentAsTypedAndAnEmptyTextIsNot)
{
    openList(envelope(QJsonArray()));
    // Empty text never reaches the server; only the toast shows.
    tapThroughWindow(bar()->sendBtn());
    EXPECT_TRUE(toasts().contains(QStringLiteral("还没输入弹幕哦~")));
    EXPECT_EQ(server.requestCount(kSend), 0);
    EXPECT_FALSE(hudShowsOnceSettled());

    server.setReply(kSend, envelope(QJsonValue()));
    // Blanks are not trimmed: three spaces are sent and become the row's content.
    type(QStringLiteral("   "));
    send();
    EXPECT_EQ(server.lastRequest(kSend).params.value("content"), QStringLiteral("   "));
    ASSERT_EQ(list->barrageAry().size(), 1);
    EXPECT_EQ(list->barrageAry().first().content, QStringLiteral("   "));
}

struct RefusedSendRow
{
    std::string name;
    ScriptedReply reply;
    QStringList toasts;
};

class BarrageRefusedSend : public BarrageListTest, public ::testing::WithParamInterface<RefusedSendRow>
{
};

// A refused or failed send keeps the typed text so it can be sent again, and adds no row.
TEST_P(BarrageRefusedSend, KeepsTheTextAndAddsNoRow)
{
    openList(envelope(comments(2)));
    server.setReply(kSend, GetParam().reply);
    type(QStringLiteral("hello"));
    send();
    EXPECT_EQ(text()->text(), QStringLiteral("hello"));
    EXPECT_EQ(list->barrageAry().size(), 2);
    EXPECT_EQ(toasts(), GetParam().toasts);
    EXPECT_FALSE(hudShowsOnceSettled());
}

INSTANTIATE_TEST_SUITE_P(Sends, BarrageRefusedSend,
    ::testing::Values(RefusedSendRow{ "error reply", LiveRoomScreen::envelope(QJsonValue(), 2, QStringLiteral("不行")), {} },
        RefusedSendRow{ "transport failure", serverError(), { QStringLiteral("网络不太稳定哟~") } }),
    rowName<RefusedSendRow>);

TEST_F(BarrageListTest, LeavingDuringASendTakesTheSpinnerAlong)
{
    openList(envelope(comments(2)));
    // The first page's spinner has gone.
    clock.advance(1000);
    server.setReply(kSend, stalled());
    type(QStringLiteral("hello"));
    tapThroughWindow(bar()->sendBtn());
    // The wait is for the request, not the answer, because the stalled reply never answers; the
    // spinner shows while it hangs.
    ASSERT_TRUE(server.waitForRequests(kSend, 1));
    EXPECT_TRUE(hudShows());
    // Popping the list while the send still hangs must take the spinner away with it.
    frame->stack(0)->popViewControllerAnimated(false);
    EXPECT_FALSE(hudShowsOnceSettled());
}

TEST_F(BarrageListTest, TheBarGrowsToFiveLinesKeepingItsBottomAndTheReturnKeySendsNothing)
{
    openList(envelope(QJsonArray()));
    ASSERT_TRUE(text()->becomeFirstResponder());
    clock.advance(1000);
    // The bar rides on the keyboard, and so does its bottom edge.
    Keyboard* keyboard = Keyboard::forWindow(frame->window());
    // The keyboard's top less 64, the same offset the list's height loses.
    const double keyboardTop = keyboard->endFrame().top() - 64;
    EXPECT_DOUBLE_EQ(bar()->originalBottom(), keyboardTop);
    EXPECT_DOUBLE_EQ(bar()->bottom(), keyboardTop);
    // The mask shows while editing; tapping it later ends editing.
    EXPECT_FALSE(list->maskBtn()->isHidden());

    const double line = QFontMetricsF(text()->textFont()).lineSpacing();
    // The cap is five line spacings rounded up; a spacing of 17.3 gives ceil(86.5) = 87.
    const double cap = std::ceil(line * 5);
    EXPECT_DOUBLE_EQ(bar()->maxChatTextViewHeight(), cap);
    type(QStringLiteral("1"));
    for (int i = 2; i <= 4; ++i) {
        // Return puts a newline in the editor; the request count after the loop shows that it
        // sends nothing.
        QTest::keyClick(text()->plainTextEdit(), Qt::Key_Return);
        type(QString::number(i));
    }
    EXPECT_EQ(server.requestCount(kSend), 0);
    EXPECT_EQ(text()->text(), QStringLiteral("1\n2\n3\n4"));
    const double fourLines = text()->frameHeight();
    // Four lines exceed the resting height of 35 but stay under the cap, and the bar is the text
    // plus 7 above and 7 below.
    EXPECT_GT(fourLines, 35);
    EXPECT_LT(fourLines, cap);
    EXPECT_DOUBLE_EQ(bar()->frameHeight(), fourLines + 14);
    EXPECT_DOUBLE_EQ(bar()->bottom(), keyboardTop);
    // The button keeps to the bar's bottom with the same margin of 7 as the bar grows.
    EXPECT_DOUBLE_EQ(bar()->sendBtn()->frame().bottom(), bar()->frameHeight() - 7);
    // The list shrinks by exactly as much as the bar grows, so the two still fill the height.
    EXPECT_DOUBLE_EQ(list->barrageTabView()->frameHeight(), Screen::height() - 64 - bar()->frameHeight());

    for (int i = 5; i <= 6; ++i) {
        QTest::keyClick(text()->plainTextEdit(), Qt::Key_Return);
        type(QString::number(i));
    }
    // Six lines would pass five, so the text view stops at the cap and scrolls instead.
    EXPECT_DOUBLE_EQ(text()->frameHeight(), cap);
    EXPECT_DOUBLE_EQ(bar()->frameHeight(), cap + 14);
    EXPECT_DOUBLE_EQ(bar()->bottom(), keyboardTop);

    // Emptied in code, the bar shrinks back to its resting height and shows the placeholder.
    text()->setText(QString());
    EXPECT_DOUBLE_EQ(bar()->frameHeight(), 49);
    EXPECT_DOUBLE_EQ(bar()->bottom(), keyboardTop);
    EXPECT_FALSE(bar()->placeholderLab()->isHidden());

    // Tapping the mask ends editing, hides the mask and brings the bar back to rest at the
    // screen's height less 64.
    tapView(list->maskBtn());
    clock.advance(1000);
    EXPECT_FALSE(text()->isFirstResponder());
    EXPECT_TRUE(list->maskBtn()->isHidden());
    EXPECT_DOUBLE_EQ(bar()->bottom(), Screen::height() - 64);
}

} // namespace
