// The room's comment box: it waits below the main window, rides on the keyboard whatever its
// height, sends the comment as typed, and leaves the window with the room. The mask over the room
// ends typing and spares the toolbar.
#include "LiveRoomScreen.h"

#include "core/comments/EditBoxView.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/tools/MyTools.h"
#include "live/UserLiveDetailViewController.h"
#include "live/room/LiveToolbar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/Typing.h"
#include "support/WaitUntil.h"

#include <QPlainTextEdit>
#include <QTest>

namespace {

// Request name the send button posts. Each test scripts its reply through server.setReply before
// tapping send.
const QString kSend = QStringLiteral("AddLiveComment");
// Background colour the send button must show while the box holds no text. It is compared exactly,
// so a change to the box's disabled colour has to be mirrored here.
const QColor kSendDisabled(204, 209, 217);
// Background colour the send button takes once the text is not empty.
const QColor kSendEnabled(55, 188, 155);

// A reply with HTTP status 500. The refused-send row uses it for a transport failure, as opposed
// to an envelope that carries an error code.
ScriptedReply serverError()
{
    ScriptedReply reply;
    reply.status = 500;
    return reply;
}

// A reply the server never finishes, so a send stays in flight while a test pops the room under
// it.
ScriptedReply stalled()
{
    ScriptedReply reply;
    reply.drop = ScriptedReply::Drop::Stall;
    return reply;
}

// Every test starts from room 1 loaded, with an empty chat list and the comment box parked below
// the window.
class LiveCommentBoxTest : public LiveRoomScreen
{
protected:
    void SetUp() override
    {
        LiveRoomScreen::SetUp();
        // The window is shown for input before the room opens, so the text view can later become
        // first responder.
        showWindowForInput();
        // Set before open because the room asks for its chat page while it opens; an unscripted
        // request would go unanswered.
        server.setReply(QStringLiteral("QueryLiveCommentList"), envelope(QJsonArray()));
        open(room(1));
        // The room has loaded: its spinner is gone.
        ASSERT_TRUE(waitForAnswered(QStringLiteral("QueryLiveImageTextListRefresh"), 1));
        // One more second on the test clock lets the load's animations end before any test taps
        // the toolbar.
        clock.advance(1000);
    }
    void TearDown() override
    {
        LiveRoomScreen::TearDown();
        // The prediction bar is a static Keyboard setting, so it is reset after every test;
        // otherwise a keyboard row that turned it on would change the heights of the next test.
        Keyboard::setShowsPredictionBar(false);
    }

    EditBoxView* box() const { return screen->inputView(); }
    TextView* text() const { return box()->textView(); }
    Keyboard* keyboard() const { return Keyboard::forWindow(frame->window()); }
    // Searches the whole window because the box is the window's child, not the room's. A box left
    // behind by a gone room still shows up here.
    QList<EditBoxView*> boxesOnWindow() const { return frame->window()->findChildren<EditBoxView*>(); }
    // When hidden, the box rests with its top at this height, and keyboard positions are measured
    // from it.
    double screenHeight() const { return frame->window()->frameHeight(); }

    // Brings the keyboard up through the toolbar's write button and lets its slide end.
    void startTyping()
    {
        tapThroughWindow(screen->liveToolbar()->editBtn());
        // Checked right after the tap: focus is given by the tap itself, before the keyboard's
        // slide.
        ASSERT_TRUE(text()->isFirstResponder());
        // Lets the keyboard finish sliding, so that its end frame and the box's position are final
        // before a test measures them.
        settle();
    }
    // One second of the test clock, taken to outlast the keyboard's and the box's animations.
    void settle() { clock.advance(1000); }
    void type(const QString& typed) { typeInto(text()->plainTextEdit(), typed); }
    void tapSend()
    {
        // Asserted first, so a test that typed nothing fails here instead of tapping a disabled
        // button without effect.
        ASSERT_TRUE(box()->sendBtn()->isEnabled());
        tapThroughWindow(box()->sendBtn());
    }
};

TEST_F(LiveCommentBoxTest, TheBoxWaitsBelowTheMainWindowWithThePlaceholderAndAGreySendButton)
{
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->parentWidget(), frame->window());
    // The box is 104 high and starts at the window's bottom edge. On a 667-high window its frame
    // is (0, 667, width, 104).
    EXPECT_EQ(box()->frame(), QRectF(0, screenHeight(), Screen::width(), 104));
    EXPECT_EQ(screen->inputTextView(), text());
    EXPECT_EQ(screen->placeholderLab()->text(), QStringLiteral("请输入内容"));
    // The room's placeholder sits 5 in on each side of the text view, so its width is the text
    // view's width minus 10.
    EXPECT_EQ(screen->placeholderLab()->frame(), QRectF(5, 5, text()->frameWidth() - 10, 20));
    EXPECT_FALSE(screen->placeholderLab()->isHidden());
    // The box's own placeholder stays empty; only the label the room lays over the text view
    // shows.
    EXPECT_TRUE(box()->placeholderLab()->text().isEmpty());
    EXPECT_FALSE(box()->sendBtn()->isEnabled());
    EXPECT_EQ(box()->sendBtn()->backgroundColor(), kSendDisabled);
    // The mask appears only while typing.
    EXPECT_TRUE(screen->maskBtn()->isHidden());
}

struct KeyboardRow
{
    std::string name;
    bool predictionBar;
    // Switched on while the keyboard is up, so that the keyboard grows under the box.
    bool switchedWhileUp;
    // The end-frame height the keyboard must report for the row: 216 without the prediction bar
    // and 253 with it.
    double keyboardHeight;
};

class LiveCommentBoxKeyboard : public LiveCommentBoxTest, public ::testing::WithParamInterface<KeyboardRow>
{
};

TEST_P(LiveCommentBoxKeyboard, TheBoxSitsOnTheKeyboardAndGoesBelowTheEdgeWithIt)
{
    const KeyboardRow& row = GetParam();
    // For the switched row the bar is off when typing starts, so the keyboard comes up at 216 and
    // grows to 253 afterwards.
    Keyboard::setShowsPredictionBar(row.predictionBar && !row.switchedWhileUp);
    startTyping();
    if (row.switchedWhileUp) {
        Keyboard::setShowsPredictionBar(true);
        // Gives the box time to follow the keyboard's new height.
        settle();
    }
    ASSERT_DOUBLE_EQ(keyboard()->endFrame().height(), row.keyboardHeight);
    // With the bar on a 667-high window the top is 667 - 253 - 104 = 310.
    EXPECT_DOUBLE_EQ(box()->top(), screenHeight() - row.keyboardHeight - 104);
    // The box's bottom meets the keyboard's top exactly, with no gap and no overlap.
    EXPECT_DOUBLE_EQ(box()->bottom(), keyboard()->endFrame().top());
    EXPECT_FALSE(screen->maskBtn()->isHidden());

    tapView(screen->maskBtn());
    settle();
    EXPECT_FALSE(text()->isFirstResponder());
    EXPECT_FALSE(keyboard()->isOpen());
    // The room's view has the window's height here, so this is the same resting place the box
    // starts from.
    EXPECT_DOUBLE_EQ(box()->top(), screen->view()->frameHeight());
    EXPECT_TRUE(screen->maskBtn()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Heights, LiveCommentBoxKeyboard,
    ::testing::Values(KeyboardRow{ "letters", false, false, 216 }, KeyboardRow{ "with prediction bar", true, false, 253 },
        KeyboardRow{ "prediction bar while up", true, true, 253 }),
    rowName<KeyboardRow>);

TEST_F(LiveCommentBoxTest, TheMaskCoversTheRoomDownToTheToolbar)
{
    startTyping();
    Button* mask = screen->maskBtn();
    const QPointF toolbarTop = screen->liveToolbar()->mapTo(frame->window(), QPointF(0, 0));
    // The mask belongs to the room's view, not the window, so the box, which is a child of the
    // window, stays above it.
    EXPECT_EQ(mask->parentWidget(), screen->view());
    EXPECT_EQ(mask->mapTo(frame->window(), QPoint(0, 0)), QPoint(0, 0));
    EXPECT_DOUBLE_EQ(mask->frameWidth(), Screen::width());
    EXPECT_DOUBLE_EQ(mask->frameHeight(), toolbarTop.y());
    // The toolbar is 49 high at the bottom. On a 667-high window the mask is therefore 618 high
    // and leaves the toolbar uncovered.
    EXPECT_DOUBLE_EQ(toolbarTop.y(), screenHeight() - 49);
    // Above everything of the room but the box, which is the main window's.
    QWidget* hit = screen->view()->childAt(QPoint(int(Screen::width() / 2), 20));
    // A hit may land on a child of the mask as well as on the mask itself.
    EXPECT_TRUE(hit == mask || mask->isAncestorOf(hit));
}

TEST_F(LiveCommentBoxTest, TheSendButtonAndPlaceholderFollowTheText)
{
    startTyping();
    type(QStringLiteral("a"));
    EXPECT_TRUE(box()->sendBtn()->isEnabled());
    EXPECT_EQ(box()->sendBtn()->backgroundColor(), kSendEnabled);
    EXPECT_TRUE(screen->placeholderLab()->isHidden());
    // Erasing the only character empties the text, which turns the button and the placeholder
    // back.
    QTest::keyClick(text()->plainTextEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(box()->sendBtn()->isEnabled());
    EXPECT_EQ(box()->sendBtn()->backgroundColor(), kSendDisabled);
    EXPECT_FALSE(screen->placeholderLab()->isHidden());
}

TEST_F(LiveCommentBoxTest, ASentCommentIsSentAsTypedAndClearsTheBox)
{
    // An envelope with no payload counts as a success.
    server.setReply(kSend, envelope(QJsonValue()));
    startTyping();
    // Uncut, untrimmed: the detail screens' 500-character cut is not the room's.
    const QString typed = QStringLiteral(" 好看 ") + QString(600, QLatin1Char('a'));
    type(typed);
    ASSERT_EQ(text()->text(), typed);
    tapSend();
    ASSERT_TRUE(waitForAnswered(kSend, 1));
    const RecordedRequest sent = server.lastRequest(kSend);
    // Compared exactly: the leading and trailing spaces and all 600 letters reach the server.
    EXPECT_EQ(sent.params.value("content"), typed);
    // The room opened in SetUp reports liveInfoId 9.
    EXPECT_EQ(sent.params.value("liveInfoId"), QStringLiteral("9"));
    EXPECT_EQ(sent.params.value("reminderUserId"), QString());
    EXPECT_EQ(sent.params.value("parentId"), QString());
    // value() returns an empty string for a missing key too, so contains() shows that the empty
    // keys are really sent.
    EXPECT_TRUE(sent.params.contains("reminderUserId"));
    EXPECT_TRUE(sent.params.contains("parentId"));
    EXPECT_TRUE(toasts().contains(QStringLiteral("发送成功~")));
    EXPECT_TRUE(text()->text().isEmpty());
    EXPECT_FALSE(screen->placeholderLab()->isHidden());
    EXPECT_FALSE(box()->sendBtn()->isEnabled());
    // After a success the box gives up focus. Once settled, it is back below the room.
    EXPECT_FALSE(text()->isFirstResponder());
    EXPECT_FALSE(hudShowsOnceSettled());
    settle();
    EXPECT_DOUBLE_EQ(box()->top(), screen->view()->frameHeight());
    // Nothing is added to the barrage until a poll returns it.
    EXPECT_TRUE(screen->barrageAry().isEmpty());
}

struct RefusedSendRow
{
    std::string name;
    ScriptedReply reply;
    // The exact toasts expected: none for an error-code envelope, whose message is not shown, and
    // the network notice for a 500.
    QStringList toasts;
};

class LiveCommentRefused : public LiveCommentBoxTest, public ::testing::WithParamInterface<RefusedSendRow>
{
};

TEST_P(LiveCommentRefused, KeepsTheTextAndHidesTheSpinner)
{
    server.setReply(kSend, GetParam().reply);
    startTyping();
    type(QStringLiteral("hello"));
    tapSend();
    // A spinner shows while the send is in flight.
    EXPECT_TRUE(hudShows());
    ASSERT_TRUE(waitForAnswered(kSend, 1));
    EXPECT_FALSE(hudShowsOnceSettled());
    EXPECT_EQ(text()->text(), QStringLiteral("hello"));
    // The text keeps focus, so the user can send again without tapping the write button.
    EXPECT_TRUE(text()->isFirstResponder());
    EXPECT_EQ(toasts(), GetParam().toasts);
}

INSTANTIATE_TEST_SUITE_P(Sends, LiveCommentRefused,
    ::testing::Values(RefusedSendRow{ "error reply", LiveRoomScreen::envelope(QJsonValue(), 2, QStringLiteral("不行")), {} },
        RefusedSendRow{ "transport failure", serverError(), { QStringLiteral("网络不太稳定哟~") } }),
    rowName<RefusedSendRow>);

TEST_F(LiveCommentBoxTest, APopDuringASendLeavesNoBoxAndNoSpinner)
{
    server.setReply(kSend, stalled());
    startTyping();
    type(QStringLiteral("hello"));
    tapSend();
    // Only the request is awaited: the stalled reply never comes.
    ASSERT_TRUE(server.waitForRequests(kSend, 1));
    EXPECT_TRUE(hudShows());

    // Popped without animation, so the room leaves the stack at once while its send is still held.
    frame->stack(0)->popViewControllerAnimated(false);
    // The box is gone right after the pop, before any deferred deletion runs.
    EXPECT_TRUE(boxesOnWindow().isEmpty());
    EXPECT_FALSE(hudShowsOnceSettled());
    // Queued work and the keyboard's hiding get their turn before the keyboard is checked.
    QCoreApplication::processEvents();
    settle();
    EXPECT_FALSE(keyboard()->isOpen());
}

TEST_F(LiveCommentBoxTest, TheBoxStaysUnderAPushedScreenAndGoesWithTheRoomCutFromItsStack)
{
    // A screen pushed over the room leaves the room on its stack: the box waits for it.
    NavigationController* stack = frame->stack(0);
    stack->pushViewController(new ViewController, false);
    // Exactly one box: the push neither removes the room's box nor adds another.
    EXPECT_EQ(boxesOnWindow().size(), 1);
    // The room keeps running under the pushed screen.
    EXPECT_FALSE(screen->isStopped());

    // Cut from under the screen above it: the room goes, and its box with it.
    stack->setViewControllers({ stack->viewControllers().first(), stack->viewControllers().last() }, false);
    // The room is deleted through a deferred delete. Flushing those deletes is what makes the
    // screen pointer null here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(boxesOnWindow().isEmpty());
}

} // namespace
