// Every send of the live rooms goes to the server once: a second tap while the server holds the
// first request sends nothing, the answer shows once, and what was typed meanwhile stays. The
// room's subscription, a switch, goes once the same way and turns once.
#include "LiveRoomScreen.h"

#include "core/comments/EditBoxView.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Router.h"
#include "live/LiveScreens.h"
#include "live/UserLiveDetailViewController.h"
#include "live/cells/LiveSectionHeaderView.h"
#include "live/chat/BarrageToolbar.h"
#include "live/chat/BarrageViewController.h"
#include "live/publish/LiveCropView.h"
#include "live/publish/LivePublisher.h"
#include "live/room/LiveToolbar.h"
#include "platform/services/LocalCameraService.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/ActionSheet.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "support/RowName.h"
#include "support/ScriptedCamera.h"
#include "support/SendTwice.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace {

// Action names as the scripted server keys them; kUpload is the picture upload that comes before a
// post.
const QString kComment = QStringLiteral("AddLiveComment");
const QString kPublish = QStringLiteral("AddLiveImageText");
const QString kUpload = QStringLiteral("media/upload.do");
const QString kSubscribe = QStringLiteral("AddLiveSubOrCancel");

class LiveSendsOnceTest;

// One parameter row: how to reach a send, and which requests it must make once each.
struct LiveSendRow
{
    const char* name;
    // The request the server holds, and the one the send ends with (the same but for a picture's
    // upload, which the post follows).
    QString held;
    QString last;
    // Builds the screen and returns its button, its text box (null for the switch) and a counter
    // of what it showed.
    std::function<SendUnderTest(LiveSendsOnceTest&)> open;
};

// A success reply held kHeldMs on the server, so the second tap lands while the first request is
// still open.
ScriptedReply heldReply(const QString& action)
{
    ScriptedReply reply = LiveRoomScreen::envelope(QJsonValue());
    // The upload answers in its own shape, with errorid and relurls instead of the envelope.
    if (action == kUpload)
        reply.body = R"({"errorid":0,"relurls":"http://media.example/live/p1.png"})";
    reply.delayMs = kHeldMs;
    return reply;
}

class LiveSendsOnceTest : public LiveRoomScreen, public ::testing::WithParamInterface<LiveSendRow>
{
public:
    void SetUp() override
    {
        LiveRoomScreen::SetUp();
        // Registered before chatList() opens the chat list through the Router.
        registerLiveScreens();
        // Typing into the send boxes needs the window key and active.
        showWindowForInput();
        server.setReply(QStringLiteral("QueryLiveCommentList"), envelope(QJsonArray()));
        // Without a held reply, publishing answers at once; the test swaps in heldReply for its
        // own row only after the screen is open.
        server.setReply(kPublish, envelope(QJsonValue()));
    }

    // Counts equal toasts, so a success shown twice gives 2.
    int toastsOf(const QString& text) const { return int(toasts().count(text)); }

    // The room's chat list, its first page in.
    SendUnderTest chatList()
    {
        list = qobject_cast<BarrageViewController*>(Router::open(Route::to(Destination::LiveBarrage, QStringLiteral("9")), frame->stack(0)));
        EXPECT_TRUE(list);
        // The manual clock runs no timer on its own, so it is moved before waiting for the list's
        // first page.
        clock.advance(1000);
        EXPECT_TRUE(waitForAnswered(QStringLiteral("QueryLiveCommentList"), 1));
        return { list->barrageToolbar()->sendBtn(), list->barrageToolbar()->chatTextView(), [this] {
                    // Counts chat rows with exactly kTyped as content, so one delivered send gives
                    // 1.
                    return int(std::count_if(
                        list->barrageAry().cbegin(), list->barrageAry().cend(), [](const BarrageModel& row) { return row.content == kTyped; }));
                } };
    }

    // The room's own comment box, up on the keyboard.
    SendUnderTest commentBox()
    {
        openLoaded(room(1));
        tapView(screen->liveToolbar()->editBtn());
        clock.advance(1000);
        // The success toast is the room box's only sign that the comment went through.
        return { screen->inputView()->sendBtn(), screen->inputView()->textView(), [this] { return toastsOf(QStringLiteral("发送成功~")); } };
    }

    // The anchor's publish view, with a picture chosen or not.
    SendUnderTest publishView(bool withPicture)
    {
        // isVest 1 gives the room the header's publish button that the anchor's view is reached
        // by.
        openLoaded(room(1, QJsonObject{ { "isVest", 1 } }));
        const QList<LiveSectionHeaderView*> headers = screen->liveTabView()->findChildren<LiveSectionHeaderView*>();
        EXPECT_FALSE(headers.isEmpty());
        // An empty SendUnderTest when there is no header to tap.
        if (headers.isEmpty())
            return {};
        tapView(headers.first()->pushBtn());
        finishFlip();
        EXPECT_TRUE(screen->isPush());
        if (withPicture)
            choosePicture();
        LivePublisher* publisher = screen->publisher();
        return { publisher->sendBtn(), publisher->pushTextView(), [this] { return toastsOf(LivePublisher::publishedText()); } };
    }

    // The room's subscription: shown is how often its opener was told that it turned.
    SendUnderTest subscription()
    {
        open(room(0, QJsonObject{ { "isSubscibe", 0 } }));
        EXPECT_TRUE(waitForIdleNetwork());
        screen->setRssLiveSucceed([this] { ++told; });
        // told when the switch ends selected and -told when not, so two turns back to unselected
        // give -2 and one turn on gives 1.
        return { screen->rssBtn(), nullptr, [this] { return screen->rssBtn()->isSelected() ? told : -told; } };
    }

private:
    void openLoaded(const QJsonObject& detail)
    {
        open(detail);
        EXPECT_TRUE(waitForAnswered(QStringLiteral("QueryLiveImageTextListRefresh"), 1));
        // Moves the clock up to 2000 ms, stopping as soon as the spinner is gone.
        EXPECT_TRUE(clock.advanceUntil([this] { return !spinnerPresent(frame->window()); }, 2000));
    }
    void finishFlip()
    {
        clock.advance(1000);
        // After a first second, up to another 200 ms for the flip to end.
        EXPECT_TRUE(clock.advanceUntil([this] { return !screen->publisher()->isFlipping(); }, 200));
    }
    // Picks a picture from the library and cuts it at rest.
    void choosePicture()
    {
        // The picker returns this 600×400 image instead of asking the user.
        PhotoPicker::setScriptedResultForTesting(QImage(600, 400, QImage::Format_RGB32));
        tapView(screen->publisher()->pictureBtn());
        const auto shown = [] { return !ActionSheet::visibleSheets().isEmpty() && ActionSheet::visibleSheets().constLast()->isShown(); };
        ASSERT_TRUE(clock.advanceUntil(shown, 2000));
        ActionSheet* sheet = ActionSheet::visibleSheets().constLast();
        // When a camera is available its entry comes first, so the library is one index further.
        sheet->clickButtonAtIndex(sheet->firstOtherButtonIndex() + (localCamera()->isCameraAvailable() ? 1 : 0));
        ASSERT_TRUE(waitUntil([this] { return screen->publisher()->cropView() != nullptr; }));
        QPointer<LiveCropView> crop = screen->publisher()->cropView();
        // The crop view is left 600 ms before the taps that close it.
        clock.advance(600);
        tapThroughWindow(crop);
        tapThroughWindow(crop);
        // crop is a QPointer and turns null once the crop view is deleted.
        ASSERT_TRUE(waitUntil([&] { return !crop; }));
        ASSERT_FALSE(screen->publisher()->selectedImage().isNull());
    }

    QPointer<BarrageViewController> list;
    int told = 0;
};

TEST_P(LiveSendsOnceTest, ASecondTapWhileTheFirstIsHeldSendsNothing)
{
    const LiveSendRow& row = GetParam();
    const SendUnderTest send = row.open(*this);
    // Set after row.open, so loading the screen is never slowed by the held reply.
    server.setReply(row.held, heldReply(row.held));
    tapTwiceWhileHeld(server, send, row.held);
    ASSERT_TRUE(waitForAnswered(row.last, 1));
    ASSERT_TRUE(waitForIdleNetwork());
    // For the picture row the upload is held and the post follows, so each of the two actions is
    // counted once.
    EXPECT_EQ(server.requestCount(row.held), 1);
    EXPECT_EQ(server.requestCount(row.last), 1);
    EXPECT_EQ(send.shown(), 1);
    // The subscription switch has no text box to check.
    if (send.box) {
        EXPECT_EQ(send.box->text(), kTypedMeanwhile);
    }
    // Moves the clock 500 ms so a fade still running cannot hide a spinner left up.
    EXPECT_FALSE(hudShowsOnceSettled());
}

INSTANTIATE_TEST_SUITE_P(Sends, LiveSendsOnceTest,
    ::testing::Values(LiveSendRow{ "chat list", kComment, kComment, [](LiveSendsOnceTest& t) { return t.chatList(); } },
        LiveSendRow{ "room comment box", kComment, kComment, [](LiveSendsOnceTest& t) { return t.commentBox(); } },
        LiveSendRow{ "publish text", kPublish, kPublish, [](LiveSendsOnceTest& t) { return t.publishView(false); } },
        LiveSendRow{ "publish picture", kUpload, kPublish, [](LiveSendsOnceTest& t) { return t.publishView(true); } },
        LiveSendRow{ "subscribe", kSubscribe, kSubscribe, [](LiveSendsOnceTest& t) { return t.subscription(); } }),
    RowNamed());

} // namespace
