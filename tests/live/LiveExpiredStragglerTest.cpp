// A reply of an ended session that reports the session expired, held by the server until the next
// user has logged in: the room's and the chat list's requests end as a failure ends them (spinner
// gone, the no-network view or the toast, the typed text kept), the next user's session stays,
// and the screen goes on working for that user.
#include "LiveRoomScreen.h"

#include "core/chrome/NoNetworkView.h"
#include "core/comments/EditBoxView.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Router.h"
#include "core/session/LoginInfo.h"
#include "live/LiveScreens.h"
#include "live/UserLiveDetailViewController.h"
#include "live/chat/BarrageToolbar.h"
#include "live/chat/BarrageViewController.h"
#include "live/room/LiveToolbar.h"
#include "platform/ui/Window.h"
#include "platform/ui/input/TextView.h"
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
const QString kFirstSession = QStringLiteral("SESSION-TOKEN");
const QString kNextSession = QStringLiteral("S-B");
const QString kTyped = QStringLiteral("还在吗");
const QString kUnstable = QStringLiteral("网络不太稳定哟~");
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
    // What the screen's failure left.
    std::function<void(LiveExpiredStragglerTest&)> expectFailed;
    // Asks again as the user would (the reload, the send) once the failure has shown.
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
    }

    // ---- The room ----------------------------------------------------------------------------

    void roomDetail() { push(room(1)); }
    void expectNoNetworkView()
    {
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->noNetView() && !screen->noNetView()->isHidden());
        EXPECT_EQ(screen->liveView(), nullptr);
    }
    void reloadRoom()
    {
        ASSERT_TRUE(screen && screen->noNetView());
        tapView(screen->noNetView()->reloadBtn());
        ASSERT_TRUE(waitUntil([this] { return screen && screen->liveView(); }));
        EXPECT_TRUE(screen->noNetView()->isHidden());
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
        EXPECT_TRUE(toasts().contains(kUnstable));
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
    void expectPlaceholder()
    {
        ASSERT_TRUE(chat);
        EXPECT_TRUE(chat->noNetView() && !chat->noNetView()->isHidden());
        EXPECT_TRUE(toasts().contains(kUnstable));
    }
    void reloadChat()
    {
        ASSERT_TRUE(chat && chat->noNetView());
        tapView(chat->noNetView()->reloadBtn());
    }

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
        EXPECT_TRUE(toasts().contains(kUnstable));
        EXPECT_EQ(chat->barrageToolbar()->chatTextView()->text(), kTyped);
        EXPECT_TRUE(chat->barrageAry().isEmpty()) << "no row of a comment that was not sent";
    }
    void sendChatAgain() { QTest::mouseClick(chat->barrageToolbar()->sendBtn(), Qt::LeftButton); }

    // The screen under test, at the top of its stack.
    ViewController* shownScreen() const { return chat ? static_cast<ViewController*>(chat.data()) : screen.data(); }

    QPointer<BarrageViewController> chat;
};

ScriptedReply heldExpiry() { return ScriptedReply{ .body = R"({"errorcode":1})", .delayMs = kHeldMs }; }

} // namespace

TEST_P(LiveExpiredStragglerTest, EndsItsRequestAsAFailureAndLeavesTheNextLoginAlone)
{
    const StragglerRow& row = GetParam();
    server.enqueueReply(row.held, heldExpiry());
    row.start(*this);
    ASSERT_TRUE(server.waitForRequests(row.held, 1));
    // The screen waits for the reply, asked under the first session; the next user logs in.
    ASSERT_TRUE(hudShows());
    ASSERT_EQ(server.lastRequest(row.held).params.value("se"), kFirstSession);
    logIn(kNextSession, QStringLiteral("uB"));

    ASSERT_TRUE(waitForIdleNetwork(kHeldMs * 5));
    ASSERT_TRUE(waitForQueuedCalls());
    row.expectFailed(*this);
    EXPECT_FALSE(hudShowsOnceSettled());
    EXPECT_EQ(LoginInfo::sharedInstance().session(), kNextSession);
    EXPECT_EQ(frame->presentedLoginStack(), nullptr);
    EXPECT_FALSE(toasts().contains(QStringLiteral("请重新登录")));
    ASSERT_TRUE(shownScreen());
    EXPECT_EQ(frame->stack(0)->topViewController(), shownScreen());

    // The screen serves the next user: asked again, under that user's session.
    clock.advance(3000);
    row.askAgain(*this);
    ASSERT_TRUE(waitForAnswered(row.held, 2));
    EXPECT_EQ(server.lastRequest(row.held).params.value("se"), kNextSession);
    EXPECT_FALSE(hudShowsOnceSettled());
}

INSTANTIATE_TEST_SUITE_P(Requests, LiveExpiredStragglerTest,
    ::testing::Values(StragglerRow{ "room detail", kDetail, [](LiveExpiredStragglerTest& t) { t.roomDetail(); },
                          [](LiveExpiredStragglerTest& t) { t.expectNoNetworkView(); }, [](LiveExpiredStragglerTest& t) { t.reloadRoom(); } },
        StragglerRow{ "room comment", kComment, [](LiveExpiredStragglerTest& t) { t.roomComment(); },
            [](LiveExpiredStragglerTest& t) { t.expectRoomTextKept(); }, [](LiveExpiredStragglerTest& t) { t.sendRoomAgain(); } },
        StragglerRow{ "chat list page", kChatPage, [](LiveExpiredStragglerTest& t) { t.chatPage(); },
            [](LiveExpiredStragglerTest& t) { t.expectPlaceholder(); }, [](LiveExpiredStragglerTest& t) { t.reloadChat(); } },
        StragglerRow{ "chat list send", kComment, [](LiveExpiredStragglerTest& t) { t.chatSend(); },
            [](LiveExpiredStragglerTest& t) { t.expectChatTextKept(); }, [](LiveExpiredStragglerTest& t) { t.sendChatAgain(); } }),
    RowNamed());
