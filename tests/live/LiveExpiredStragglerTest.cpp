// A reply of an ended session that reports the session expired, held by the server until the next
// user has logged in: the room's, the chat list's and the publisher's requests end what they began
// (spinner gone, the typed text kept) and show nothing of their own (no toast, no no-network view,
// no placeholder), nothing runs on after them (no retry, no next poll), the next user's session
// stays, and the screen goes on working for that user when asked again.
#include "LiveRoomScreen.h"

#include "core/chrome/NoNetworkView.h"
#include "core/comments/EditBoxView.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Router.h"
#include "core/session/LoginInfo.h"
#include "live/LiveScreens.h"
#include "live/UserLiveDetailViewController.h"
#include "live/cells/LiveSectionHeaderView.h"
#include "live/chat/BarrageToolbar.h"
#include "live/chat/BarrageViewController.h"
#include "live/publish/LivePublisher.h"
#include "live/room/LiveToolbar.h"
#include "platform/foundation/DelayedCalls.h"
#include "platform/ui/Window.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "support/RowName.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/Typing.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

namespace {

const QString kDetail = QStringLiteral("QueryLiveDetail");
const QString kComment = QStringLiteral("AddLiveComment");
const QString kChatPage = QStringLiteral("QueryLiveCommentList");
const QString kPostPoll = QStringLiteral("QueryLiveImageTextListRefresh");
const QString kPublish = QStringLiteral("AddLiveImageText");
const QString kFirstSession = QStringLiteral("SESSION-TOKEN");
const QString kNextSession = QStringLiteral("S-B");
const QString kTyped = QStringLiteral("还在吗");
const QString kUnstable = QStringLiteral("网络不太稳定哟~");
const QString kLogInAgain = QStringLiteral("请重新登录");
// Longer than the pause after a failed poll: a retry or a next poll would have been asked by then.
constexpr qint64 kLongerThanAnyRetryMs = 61000;
// Long enough for the next login to come first: the login is made at once once the server holds
// the request.
constexpr int kHeldMs = 1000;

class LiveExpiredStragglerTest;

struct StragglerRow
{
    const char* name;
    // The request the server holds and then answers with an expired session.
    QString held;
    // Opens the screen and starts the held request.
    std::function<void(LiveExpiredStragglerTest&)> start;
    // What the ended request left besides the spinner gone and no notice.
    std::function<void(LiveExpiredStragglerTest&)> expectEnded;
    // Asks again as the user would (the room opened again, a pull-down, the send).
    std::function<void(LiveExpiredStragglerTest&)> askAgain;
    friend void PrintTo(const StragglerRow& row, std::ostream* os) { *os << row.name; }
};

class LiveExpiredStragglerTest : public LiveRoomScreen, public ::testing::WithParamInterface<StragglerRow>
{
public:
    void SetUp() override
    {
        LiveRoomScreen::SetUp();
        registerLiveScreens();
        showWindowForInput();
        server.setReply(kChatPage, envelope(QJsonArray()));
        server.setReply(kComment, envelope(QJsonValue()));
        server.setReply(kPublish, envelope(QJsonValue()));
    }

    // ---- The room ----------------------------------------------------------------------------

    void roomDetail() { push(room(1)); }
    void expectNoRoomBuilt()
    {
        ASSERT_TRUE(screen);
        EXPECT_FALSE(screen->noNetView() && !screen->noNetView()->isHidden()) << "no no-network view of an expired reply";
        EXPECT_EQ(screen->liveView(), nullptr);
    }
    // The room has no way of its own to ask again: the user leaves it and opens it anew.
    void reopenRoom()
    {
        frame->stack(0)->popViewControllerAnimated(false);
        open(room(1));
    }

    // The first poll of the room's posts is the one held.
    void roomPoll() { open(room(1)); }
    void expectNoNextPoll()
    {
        ASSERT_TRUE(screen);
        EXPECT_EQ(Dispatch::pendingCount(screen.data(), UserLiveDetailViewController::livePollOperation()), 0);
        EXPECT_TRUE(screen->imgTextAry().isEmpty());
    }

    void roomComment()
    {
        open(room(1));
        ASSERT_TRUE(waitForAnswered(QStringLiteral("QueryLiveImageTextListRefresh"), 1));
        ASSERT_TRUE(clock.advanceUntil([this] { return !spinnerPresent(frame->window()); }, 2000));
        tapView(screen->liveToolbar()->editBtn());
        clock.advance(1000);
        typeInto(roomText()->plainTextEdit(), kTyped);
        tapView(screen->inputView()->sendBtn());
    }
    TextView* roomText() const { return screen->inputView()->textView(); }
    void expectRoomTextKept()
    {
        ASSERT_TRUE(screen);
        EXPECT_EQ(roomText()->text(), kTyped);
    }
    // The toast may lie over the box: the button itself is tapped.
    void sendRoomAgain() { QTest::mouseClick(screen->inputView()->sendBtn(), Qt::LeftButton); }

    // ---- The chat list -----------------------------------------------------------------------

    void openChat()
    {
        chat = qobject_cast<BarrageViewController*>(Router::open(Route::to(Destination::LiveBarrage, QStringLiteral("9")), frame->stack(0)));
        ASSERT_TRUE(chat);
        clock.advance(1000);
    }
    void chatPage() { openChat(); }
    void expectNoPlaceholder()
    {
        ASSERT_TRUE(chat);
        EXPECT_FALSE(chat->noNetView() && !chat->noNetView()->isHidden()) << "no placeholder of an expired reply";
        EXPECT_EQ(chat->barrageTabView()->refreshHeader()->state(), RefreshComponent::State::Idle);
    }
    void pullChatDown() { chat->barrageTabView()->refreshHeader()->beginRefreshing(); }

    void chatSend()
    {
        openChat();
        ASSERT_TRUE(waitForAnswered(kChatPage, 1));
        ASSERT_TRUE(clock.advanceUntil([this] { return !spinnerPresent(frame->window()); }, 2000));
        TextView* text = chat->barrageToolbar()->chatTextView();
        ASSERT_TRUE(text->becomeFirstResponder());
        typeInto(text->plainTextEdit(), kTyped);
        tapView(chat->barrageToolbar()->sendBtn());
    }
    void expectChatTextKept()
    {
        ASSERT_TRUE(chat);
        EXPECT_EQ(chat->barrageToolbar()->chatTextView()->text(), kTyped);
        EXPECT_TRUE(chat->barrageAry().isEmpty()) << "no row of a comment that was not sent";
    }
    void sendChatAgain() { QTest::mouseClick(chat->barrageToolbar()->sendBtn(), Qt::LeftButton); }

    // ---- The anchor's publisher --------------------------------------------------------------

    LivePublisher* publisher() const { return screen->publisher(); }
    void publishPost()
    {
        open(room(1, QJsonObject{ { "isVest", 1 } }));
        ASSERT_TRUE(waitForAnswered(kPostPoll, 1));
        ASSERT_TRUE(clock.advanceUntil([this] { return !spinnerPresent(frame->window()); }, 2000));
        const QList<LiveSectionHeaderView*> headers = screen->liveTabView()->findChildren<LiveSectionHeaderView*>();
        ASSERT_FALSE(headers.isEmpty());
        tapView(headers.first()->pushBtn());
        clock.advance(1000);
        ASSERT_TRUE(clock.advanceUntil([this] { return !publisher()->isFlipping(); }, 200));
        ASSERT_TRUE(screen->isPush());
        publisher()->pushTextView()->setText(kTyped);
        tapView(publisher()->sendBtn());
    }
    void expectPublishViewKept()
    {
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->isPush());
        EXPECT_EQ(publisher()->pushTextView()->text(), kTyped);
    }
    void publishAgain() { QTest::mouseClick(publisher()->sendBtn(), Qt::LeftButton); }

    // The screen under test, at the top of its stack.
    ViewController* shownScreen() const { return chat ? static_cast<ViewController*>(chat.data()) : screen.data(); }

    QPointer<BarrageViewController> chat;
};

ScriptedReply heldExpiry() { return ScriptedReply{ .body = R"({"errorcode":1})", .delayMs = kHeldMs }; }

} // namespace

TEST_P(LiveExpiredStragglerTest, EndsItsRequestShowsNothingAndLeavesTheNextLoginAlone)
{
    const StragglerRow& row = GetParam();
    server.enqueueReply(row.held, heldExpiry());
    row.start(*this);
    ASSERT_TRUE(server.waitForRequests(row.held, 1));
    // The screen waits for the reply, asked under the first session; the next user logs in.
    ASSERT_TRUE(hudShows());
    ASSERT_EQ(server.lastRequest(row.held).params.value("se"), kFirstSession);
    logIn(kNextSession, QStringLiteral("uB"));

    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForQueuedCalls());
    row.expectEnded(*this);
    EXPECT_FALSE(hudShowsOnceSettled());
    EXPECT_FALSE(toasts().contains(kUnstable)) << "no failure notice of an expired reply";
    EXPECT_FALSE(toasts().contains(kLogInAgain)) << "the session that expired is no longer the current one";
    EXPECT_EQ(LoginInfo::sharedInstance().session(), kNextSession);
    EXPECT_EQ(frame->presentedLoginStack(), nullptr);
    ASSERT_TRUE(shownScreen());
    EXPECT_EQ(frame->stack(0)->topViewController(), shownScreen());
    // Nothing runs on after the expired reply: no retry, no next poll.
    advance(kLongerThanAnyRetryMs);
    EXPECT_EQ(server.requestCount(row.held), 1);

    // The screen serves the next user: asked again, under that user's session.
    clock.advance(3000);
    row.askAgain(*this);
    ASSERT_TRUE(waitForAnswered(row.held, 2));
    EXPECT_EQ(server.lastRequest(row.held).params.value("se"), kNextSession);
    EXPECT_FALSE(hudShowsOnceSettled());
}

INSTANTIATE_TEST_SUITE_P(Requests, LiveExpiredStragglerTest,
    ::testing::Values(StragglerRow{ "room detail", kDetail, [](LiveExpiredStragglerTest& t) { t.roomDetail(); },
                          [](LiveExpiredStragglerTest& t) { t.expectNoRoomBuilt(); }, [](LiveExpiredStragglerTest& t) { t.reopenRoom(); } },
        StragglerRow{ "room post poll", kPostPoll, [](LiveExpiredStragglerTest& t) { t.roomPoll(); },
            [](LiveExpiredStragglerTest& t) { t.expectNoNextPoll(); }, [](LiveExpiredStragglerTest& t) { t.reopenRoom(); } },
        StragglerRow{ "room comment", kComment, [](LiveExpiredStragglerTest& t) { t.roomComment(); },
            [](LiveExpiredStragglerTest& t) { t.expectRoomTextKept(); }, [](LiveExpiredStragglerTest& t) { t.sendRoomAgain(); } },
        StragglerRow{ "room publisher", kPublish, [](LiveExpiredStragglerTest& t) { t.publishPost(); },
            [](LiveExpiredStragglerTest& t) { t.expectPublishViewKept(); }, [](LiveExpiredStragglerTest& t) { t.publishAgain(); } },
        StragglerRow{ "chat list page", kChatPage, [](LiveExpiredStragglerTest& t) { t.chatPage(); },
            [](LiveExpiredStragglerTest& t) { t.expectNoPlaceholder(); }, [](LiveExpiredStragglerTest& t) { t.pullChatDown(); } },
        StragglerRow{ "chat list send", kComment, [](LiveExpiredStragglerTest& t) { t.chatSend(); },
            [](LiveExpiredStragglerTest& t) { t.expectChatTextKept(); }, [](LiveExpiredStragglerTest& t) { t.sendChatAgain(); } }),
    RowNamed());
