// Every send of the personal centre goes to the server once: a second tap while the server holds
// the first request sends nothing, the answer shows once, and what was typed meanwhile stays.
#include "MineScreen.h"

#include "core/session/LoginInfo.h"
#include "mine/chat/ChatToolbar.h"
#include "mine/chat/ChatView.h"
#include "mine/chat/FeedbackViewController.h"
#include "mine/page/MyViewController.h"
#include "mine/tasks/TaskListCell.h"
#include "mine/tasks/TaskListVC.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/RowName.h"
#include "support/SendTwice.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks that each send button in the personal centre reaches the server once when tapped twice
// while the first request is held. Each MineSendRow opens its screen through a fixture method that
// first answers the screen's own loads. That method returns a SendUnderTest holding the button,
// the text box if there is one, and a count of how often the answer was shown. The test scripts a
// held reply carrying kAnswer for the row's action and taps twice through tapTwiceWhileHeld. For
// chats, it also checks that the sent content and the text typed meanwhile are kept apart.
const QString kAnswer = u"发出了"_s;

// doneTimes equals pointDailyTimes and isGot is 0, which the task list shows as a reward ready to
// claim.
QJsonObject claimable(const QString& name, int type, int typeId)
{
    return QJsonObject{ { "pointName", name }, { "pointDescribe", name }, { "type", type }, { "pointAward", 5 }, { "doneTimes", 1 },
        { "pointDailyTimes", 1 }, { "isGot", 0 }, { "pointTypeId", typeId } };
}

// Declared ahead because MineSendRow's opener takes a SendsOnceTest& before the class is defined.
class SendsOnceTest;

struct MineSendRow
{
    const char* name;
    const char* action;
    // Opens the screen with its earlier loads answered and answers the send it offers.
    std::function<SendUnderTest(SendsOnceTest&)> open;
};

class SendsOnceTest : public MineScreen, public ::testing::WithParamInterface<MineSendRow>
{
public:
    void SetUp() override
    {
        MineScreen::SetUp();
        logIn(u"S-1"_s, u"u1"_s);
    }

    int toastsOfTheAnswer() const { return int(frame->toastTexts().count(kAnswer)); }

    // Both list queries answer with empty arrays, so the chat starts with no messages. The count
    // of messages whose content is kTyped is then exactly how often the send was added.
    SendUnderTest chat(int msgType)
    {
        server.setEnvelope(u"QueryIdeaList"_s, 0, QJsonArray());
        server.setEnvelope(u"QueryUserNoticeGroup"_s, 0, QJsonArray());
        auto* screen = new FeedbackViewController;
        screen->setMsgType(msgType);
        screen->setSender(u"u9"_s);
        push(screen);
        EXPECT_TRUE(waitForIdleNetwork());
        return { screen->chatView()->chatToolbar()->sendBtn(), screen->chatView()->chatToolbar()->chatTextView(), [screen] {
                    return int(std::count_if(screen->chatArr().cbegin(), screen->chatArr().cend(),
                        [](const FeedbackModel& message) { return message.content == kTyped; }));
                } };
    }

    TaskListVC* taskList()
    {
        // The type-3 record feeds the header's sign-in and the type-0 record becomes the first
        // table row; both are claimable.
        const QJsonObject tasks{ { "errorcode", 0 }, { "userAllPoint", 10 }, { "signCount", 0 },
            { "datastr", QJsonArray{ claimable(u"签到"_s, 3, 1), claimable(u"评论"_s, 0, 6) } } };
        server.setReply(u"QueryPointTaskList"_s, json(tasks));
        auto* screen = showNew<TaskListVC>();
        EXPECT_TRUE(waitUntil([screen] { return !screen->recordLab()->text().isEmpty(); }));
        EXPECT_TRUE(waitForIdleNetwork());
        return screen;
    }

    SendUnderTest toastOnly(Button* button)
    {
        return { button, nullptr, [this] { return toastsOfTheAnswer(); } };
    }

    SendUnderTest taskSignIn() { return toastOnly(taskList()->signInBtn()); }
    SendUnderTest taskReward()
    {
        TaskListVC* screen = taskList();
        screen->taskTableView()->layoutIfNeeded();
        auto* cell = qobject_cast<TaskListCell*>(screen->taskTableView()->cellForRowAtIndexPath(IndexPath(0, 0)));
        EXPECT_TRUE(cell);
        // If the cell is missing, the EXPECT above reports it and a null button is passed on.
        return toastOnly(cell ? cell->stateBtn() : nullptr);
    }
    SendUnderTest mineSignIn()
    {
        server.setEnvelope(u"QueryUserInfoDetails"_s, 0, QJsonObject{ { "isSignIn", 0 } });
        auto* page = showNew<MyViewController>();
        EXPECT_TRUE(waitForIdleNetwork());
        return toastOnly(page->signInBtn());
    }
};

TEST_P(SendsOnceTest, ASecondTapWhileTheFirstIsHeldSendsNothing)
{
    const MineSendRow& row = GetParam();
    const QString action = QString::fromLatin1(row.action);
    const SendUnderTest send = row.open(*this);
    // Held for kHeldMs so that the second tap lands while the first request is still open.
    server.setReply(action, json(QJsonObject{ { "errorcode", 0 }, { "message", kAnswer } }, kHeldMs));
    tapTwiceWhileHeld(server, send, action);
    ASSERT_TRUE(waitUntil([&] { return send.shown() == 1; }));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(action), 1);
    EXPECT_EQ(send.shown(), 1);
    // Only chat rows have a text box; the other rows are checked by toasts alone.
    if (send.box) {
        EXPECT_EQ(server.lastRequest(action).params.value(u"content"_s), kTyped);
        EXPECT_EQ(send.box->text(), kTypedMeanwhile);
    }
}

INSTANTIATE_TEST_SUITE_P(Sends, SendsOnceTest,
    ::testing::Values(MineSendRow{ "chat feedback", "UserInsertIdea", [](SendsOnceTest& t) { return t.chat(1); } },
        MineSendRow{ "private chat", "UserSendEmail", [](SendsOnceTest& t) { return t.chat(0); } },
        MineSendRow{ "task list sign-in", "AddPoint", [](SendsOnceTest& t) { return t.taskSignIn(); } },
        MineSendRow{ "task reward", "AddPoint", [](SendsOnceTest& t) { return t.taskReward(); } },
        MineSendRow{ "mine page sign-in", "AddPoint", [](SendsOnceTest& t) { return t.mineSignIn(); } }),
    RowNamed());

} // namespace
