// The chat screen loads the exchange once, draws each message as a bubble on its side under its
// own date, moves out of the keyboard's way and appends what the user sends.
#include "MineScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "mine/chat/ChatCell.h"
#include "mine/chat/ChatDateView.h"
#include "mine/chat/ChatToolbar.h"
#include "mine/chat/ChatView.h"
#include "mine/chat/FeedbackViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/WallClock.h"
#include "platform/ui/Screen.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/ManualClock.h"
#include "support/RowName.h"
#include "support/Typing.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimeZone>


using namespace Qt::Literals::StringLiterals;

namespace {

// Request names the scripted server answers: the first two load a feedback (any msgType but 0) or
// private (msgType 0) exchange, the last two send into each.
const QString kIdeas = u"QueryIdeaList"_s;
const QString kPrivate = u"QueryUserNoticeGroup"_s;
const QString kInsertIdea = u"UserInsertIdea"_s;
const QString kSendPrivate = u"UserSendEmail"_s;

// Builds count rows. Content runs 消息0, 消息1 and so on; the date is "03-0" plus i mod 9, so it
// repeats after nine rows. The sender is u9 for even i and u1 for odd. messages(3) gives dates
// 03-00, 03-01 and 03-02.
QJsonArray messages(int count)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(QJsonObject{ { "content", u"消息%1"_s.arg(i) }, { "createDate", u"03-0%1"_s.arg(i % 9) }, { "sender", i % 2 ? "u1" : "u9" } });
    return rows;
}

class ChatTest : public MineScreen
{
protected:
    void SetUp() override
    {
        MineScreen::SetUp();
        // Session S-1 is what every request below carries as "se"; u1 is the user compared against
        // senders.
        logIn(u"S-1"_s, u"u1"_s);
    }
    void TearDown() override
    {
        // Lifts any fixed time a test set, so later tests read the real clock.
        WallClock::setNowForTesting(std::nullopt);
        MineScreen::TearDown();
    }

    // Pushes the screen and returns only after its one load request and the network falling idle,
    // so the list is filled by then. EXPECT rather than ASSERT returns the screen even on a
    // timeout.
    FeedbackViewController* show(int msgType, const QString& sender = {}, const QString& nickName = {})
    {
        auto* screen = new FeedbackViewController;
        screen->setMsgType(msgType);
        screen->setSender(sender);
        screen->setNickName(nickName);
        push(screen);
        EXPECT_TRUE(server.waitForRequests(msgType == 0 ? kPrivate : kIdeas, 1));
        EXPECT_TRUE(waitForIdleNetwork());
        return screen;
    }

    static ChatToolbar* bar(FeedbackViewController* screen) { return screen->chatView()->chatToolbar(); }
};

} // namespace

// type 0 is a private row and 1 a feedback row. ownSide says whether the bubble should use the
// logged-in user's image.
struct BubbleRow
{
    std::string name;
    int type;
    FeedbackModel model;
    bool ownSide;
};

class ChatBubbleTest : public ::testing::TestWithParam<BubbleRow>
{
protected:
    // Without the fixture's login, the user id is set directly so private rows can match u1; it is
    // emptied again afterwards.
    void SetUp() override { LoginInfo::sharedInstance().setUserID(u"u1"_s); }
    void TearDown() override { LoginInfo::sharedInstance().setUserID(QString()); }
};

TEST_P(ChatBubbleTest, TheBubbleSitsOnItsSideAroundTheText)
{
    const BubbleRow& row = GetParam();
    ChatCell cell;
    cell.refreshDataWithModel(row.model, row.type);
    const QSizeF text = ChatCell::getChatContentSize(row.model.content, row.type);
    // Private bubbles leave room for head images, hence 122 taken off the width rather than 72.
    const double limit = row.type == 0 ? Screen::width() - 122 : Screen::width() - 72;
    EXPECT_LE(text.width(), limit);
    EXPECT_EQ(ChatCell::getChatCellHeight(row.model.content, row.type), text.height() + 31);
    // Exactly one of the two bubble images shows: chatImgView on the own side, replyImgView
    // otherwise.
    ImageView* bubble = row.ownSide ? cell.chatImgView() : cell.replyImgView();
    EXPECT_FALSE(bubble->isHidden());
    EXPECT_TRUE((row.ownSide ? cell.replyImgView() : cell.chatImgView())->isHidden());
    const double w = cell.frameWidth();
    const double bubbleWidth = text.width() + 20;
    double x = 10;
    // Example: w = 375 and a text 100 wide give a bubble 120 wide; a private own bubble then sits
    // at 375 − 35 − 120 − 15 = 205, and another's at 50.
    if (row.type == 0)
        x = row.ownSide ? w - 35 - bubbleWidth - 15 : 10 + 35 + 5; // beside the head image
    else if (row.ownSide)
        x = w - 10 - bubbleWidth;
    EXPECT_EQ(bubble->frame(), QRectF(x, 13, bubbleWidth, text.height() + 18));
    EXPECT_EQ(cell.chatLab()->parentWidget(), bubble);
    EXPECT_EQ(cell.chatLab()->text(), row.model.content);
    EXPECT_EQ(cell.chatHeadImgView()->isHidden(), row.type != 0);
    if (row.type == 0) {
        EXPECT_EQ(cell.chatHeadImgView()->left(), row.ownSide ? w - 45 : 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Bubbles, ChatBubbleTest,
    ::testing::Values(BubbleRow{ "private own", 0, FeedbackModel{ u"你好"_s, {}, {}, {}, u"u1"_s }, true },
        BubbleRow{ "private other", 0, FeedbackModel{ u"你好"_s, {}, {}, {}, u"u2"_s }, false },
        BubbleRow{ "private without sender", 0, FeedbackModel{ u"你好"_s, {}, {}, {}, {} }, false },
        BubbleRow{ "feedback own", 1, FeedbackModel{ u"反馈"_s, {}, u"1"_s, {}, {} }, true },
        BubbleRow{ "feedback operator", 1, FeedbackModel{ u"回答"_s, {}, u"0"_s, {}, {} }, false },
        BubbleRow{ "feedback without mark", 1, FeedbackModel{ u"回答"_s, {}, {}, {}, {} }, false },
        BubbleRow{ "long private", 0, FeedbackModel{ QString(200, u'长'), {}, {}, {}, u"u1"_s }, true },
        BubbleRow{ "long feedback", 1, FeedbackModel{ QString(200, u'长'), {}, u"1"_s, {}, {} }, true }),
    RowNamed());

// The three dates differ, so each message gets its own section and header. Reversed order puts 消息2
// first, so section 0 is headed 03-02.
TEST_F(ChatTest, APrivateChatShowsTheServersOrderReversedUnderOneDateEach)
{
    server.setEnvelope(kPrivate, 0, messages(3));
    FeedbackViewController* screen = show(0, u"u9"_s, u"小九"_s);
    EXPECT_EQ(server.lastRequest(kPrivate).params,
        (QMap<QString, QString>{ { "se", "S-1" }, { "startRow", "0" }, { "pageSize", "1000" }, { "sender", "u9" }, { "type", "3" } }));
    ASSERT_EQ(screen->chatArr().size(), 3);
    EXPECT_EQ(screen->chatArr().first().content, u"消息2"_s);
    TableView* table = screen->chatView()->chatTabView();
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(bar(screen)->placeholderLab()->text(), u"想对TA说什么~"_s);
    auto* header = qobject_cast<ChatDateView*>(screen->viewForHeaderInSection(table, 0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->dateLab()->text(), u"03-02"_s);
}

TEST_F(ChatTest, AFeedbackLoadAsksForAThousandAndAFailureSaysSo)
{
    // Dropped before any reply: the load fails, a toast says so and the list stays empty.
    server.setReply(kIdeas, ScriptedReply{ {}, "text/html", 200, 0, ScriptedReply::Drop::BeforeReply });
    FeedbackViewController* screen = show(1);
    EXPECT_EQ(server.lastRequest(kIdeas).params, (QMap<QString, QString>{ { "se", "S-1" }, { "pageSize", "1000" }, { "startRow", "0" } }));
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(u"加载失败"_s); }));
    EXPECT_TRUE(screen->chatArr().isEmpty());
    EXPECT_EQ(bar(screen)->placeholderLab()->text(), u"请描述你的问题"_s);
}

// The expected date format differs by kind: month-day for private, full date and time for
// feedback. The zero-padded 09:05 row checks padding and the year's last day.
struct SendRow
{
    std::string name;
    int msgType;
    QDateTime now;
    QString expectedDate;
};

class ChatSendTest : public ChatTest, public ::testing::WithParamInterface<SendRow>
{
};

TEST_P(ChatSendTest, ASentMessageIsAppendedWithTodaysDate)
{
    const SendRow& row = GetParam();
    WallClock::setNowForTesting(row.now);
    server.setEnvelope(kIdeas, 0, QJsonArray());
    server.setEnvelope(kPrivate, 0, QJsonArray());
    // Only the send request matching msgType is answered here. Both loads are given empty lists.
    server.setEnvelope(row.msgType == 0 ? kSendPrivate : kInsertIdea, 0);
    FeedbackViewController* screen = show(row.msgType, u"u9"_s, u"小九"_s);
    bar(screen)->chatTextView()->setText(u"第一条"_s);
    QTest::mouseClick(bar(screen)->sendBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->chatArr().size() == 1; }));
    EXPECT_EQ(screen->chatArr().first().createDate, row.expectedDate);
    EXPECT_EQ(screen->chatArr().first().content, u"第一条"_s);
    // A successful send empties the input and shows the placeholder again.
    EXPECT_TRUE(bar(screen)->chatTextView()->text().isEmpty());
    EXPECT_FALSE(bar(screen)->placeholderLab()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Dates, ChatSendTest,
    ::testing::Values(SendRow{ "private", 0, QDateTime(QDate(2016, 3, 7), QTime(15, 25), QTimeZone(8 * 3600)), u"03-07"_s },
        SendRow{ "feedback afternoon", 1, QDateTime(QDate(2016, 3, 7), QTime(15, 25), QTimeZone(8 * 3600)), u"2016-03-07 15:25"_s },
        SendRow{ "feedback on the last of december", 1, QDateTime(QDate(2018, 12, 31), QTime(9, 5), QTimeZone(8 * 3600)), u"2018-12-31 09:05"_s }),
    RowNamed());

TEST_F(ChatTest, AMessageSentBeforeTheHistoryArrivesStaysBelowIt)
{
    // The history is held back 400 ms, so the send below lands while the load is still pending.
    server.setReply(
        kIdeas, ScriptedReply{ .body = QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "datastr", messages(2) } }).toJson(), .delayMs = 400 });
    server.setEnvelope(kInsertIdea, 0);
    auto* screen = new FeedbackViewController;
    screen->setMsgType(1);
    push(screen);
    ASSERT_TRUE(server.waitForRequests(kIdeas, 1));
    bar(screen)->chatTextView()->setText(u"抢先"_s);
    QTest::mouseClick(bar(screen)->sendBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->chatArr().size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return screen->chatArr().size() == 3; }));
    // Feedback history keeps the server's order, with 消息0 first, unlike the private chat above.
    // The early message stays after it.
    EXPECT_EQ(screen->chatArr().first().content, u"消息0"_s);
    EXPECT_EQ(screen->chatArr().last().content, u"抢先"_s);
}

TEST_F(ChatTest, SendingGoesAsTypedAndARefusalOrFailureKeepsTheText)
{
    LoginInfo::sharedInstance().setNickName(QString());
    server.setEnvelope(kPrivate, 0, QJsonArray());
    // Error code 3 makes the send a refusal, not a success.
    server.setEnvelope(kSendPrivate, 3);
    FeedbackViewController* screen = show(0);
    // Nothing typed, nobody named: sent all the same, every value as a text.
    QTest::mouseClick(bar(screen)->sendBtn(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kSendPrivate, 1));
    EXPECT_EQ(
        server.lastRequest(kSendPrivate).params, (QMap<QString, QString>{ { "userId", "" }, { "se", "S-1" }, { "content", "" }, { "title", "" } }));
    // Each send once the one before has been answered: a tap while one runs sends nothing.
    ASSERT_TRUE(waitForIdleNetwork());

    bar(screen)->chatTextView()->setText(u"留着"_s);
    QTest::mouseClick(bar(screen)->sendBtn(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kSendPrivate, 2));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(bar(screen)->chatTextView()->text(), u"留着"_s);
    // The refused send left the text in place and appended nothing.
    EXPECT_TRUE(screen->chatArr().isEmpty());

    server.setReply(kSendPrivate, ScriptedReply{ {}, "text/html", 200, 0, ScriptedReply::Drop::BeforeReply });
    QTest::mouseClick(bar(screen)->sendBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(u"发送失败"_s); }));
    EXPECT_EQ(bar(screen)->chatTextView()->text(), u"留着"_s);
}

TEST_F(ChatTest, TheInputGrowsToSixtyPointsAndTheReturnKeyAddsALine)
{
    server.setEnvelope(kIdeas, 0, QJsonArray());
    FeedbackViewController* screen = show(1);
    ManualClock clock;
    ChatToolbar* toolbar = bar(screen);
    // The manual clock drives the keyboard and resize animations; 500 ms lets the toolbar settle
    // before its bottom is measured.
    ASSERT_TRUE(toolbar->chatTextView()->becomeFirstResponder());
    clock.advance(500);
    const double restingBottom = toolbar->bottom();
    typeInto(toolbar->chatTextView()->plainTextEdit(), u"a"_s);
    QTest::keyClick(toolbar->chatTextView()->plainTextEdit(), Qt::Key_Return);
    EXPECT_EQ(toolbar->chatTextView()->text(), u"a\n"_s);
    // Return inserts a line break and sends nothing.
    EXPECT_EQ(server.requestCount(kInsertIdea), 0);
    EXPECT_TRUE(toolbar->placeholderLab()->isHidden());
    for (int i = 0; i < 12; ++i) {
        typeInto(toolbar->chatTextView()->plainTextEdit(), u"b"_s);
        QTest::keyClick(toolbar->chatTextView()->plainTextEdit(), Qt::Key_Return);
    }
    clock.advance(200);
    EXPECT_EQ(toolbar->chatTextView()->frameHeight(), 60);
    // Thirteen lines cap the text view at 60; the toolbar is then 96 tall, with the send button 39
    // above its bottom.
    EXPECT_EQ(toolbar->frameHeight(), 96);
    EXPECT_EQ(toolbar->sendBtn()->top(), 96 - 39);
    // Grown upwards: its bottom stays on the keyboard.
    EXPECT_EQ(toolbar->top(), toolbar->chatToolbarOriginalY() - (60 - 12));
    EXPECT_NEAR(toolbar->bottom(), restingBottom, 1.0);
    toolbar->chatTextView()->setText(QString());
    // The change is announced before the clock runs, so the toolbar shrinks back and the
    // placeholder returns.
    Q_EMIT toolbar->chatTextView()->textDidChange();
    clock.advance(200);
    EXPECT_FALSE(toolbar->placeholderLab()->isHidden());
    EXPECT_LT(toolbar->chatTextView()->frameHeight(), 60);
}

TEST_F(ChatTest, TheKeyboardMovesTheContentOneOfThreeWays)
{
    ManualClock clock;
    // k is the 216 of the keyboard plus the 49 of the toolbar.
    const double k = 216 + 49;
    // Every count runs through the same branches; which one applies follows from the measured
    // content height ch.
    for (int count : { 0, 4, 40 }) {
        server.setEnvelope(kIdeas, 0, messages(count));
        FeedbackViewController* screen = show(1);
        ChatView* chat = screen->chatView();
        ChatToolbar* toolbar = bar(screen);
        const double vh = chat->frameHeight();
        const double y = vh - k;
        const double ch = chat->chatTabView()->contentSize().height();
        screen->changeViewFrameWithOrigin(QPointF(0, y), k, 0.25);
        clock.advance(300);
        // Example with vh = 600: y = 335. Content of at least 551 shifts the whole view up by 216.
        // Content between 335 and 551 shifts it up by the overlap. Anything shorter leaves the
        // view in place and raises only the toolbar to 335.
        if (ch >= vh - 49) {
            EXPECT_EQ(chat->top(), 49 - k) << count;
        } else if (ch > y) {
            EXPECT_EQ(chat->top(), y - ch) << count;
            EXPECT_EQ(toolbar->top(), vh - k + (ch - y)) << count;
        } else {
            EXPECT_EQ(chat->top(), 0) << count;
            EXPECT_EQ(toolbar->top(), y) << count;
        }
        // Going down: everything back.
        NotificationCenter::defaultCenter()->postNotification(
            u"UIKeyboardWillHideNotification"_s, nullptr, { { u"UIKeyboardAnimationDurationUserInfoKey"_s, 0.25 } });
        clock.advance(300);
        EXPECT_EQ(chat->top(), 0);
        EXPECT_EQ(toolbar->top(), vh - toolbar->frameHeight());
        // The screen is popped and requests cleared, so the next show waits for a fresh load.
        frame->stack(0)->popViewControllerAnimated(false);
        server.clearRequests();
    }
}

TEST_F(ChatTest, DateHeadersScrollAwayInsteadOfSticking)
{
    ManualClock clock;
    server.setEnvelope(kIdeas, 0, messages(20));
    FeedbackViewController* screen = show(1);
    clock.advance(1000);
    TableView* table = screen->chatView()->chatTabView();
    // The top inset starts at 7.
    table->setContentInset(QMarginsF(0, 7, 0, 0));
    // The top inset follows the negative offset once scrolled past zero, but never below −38. At
    // −5 it stays 7; at 60 it holds at −38. Date headers therefore move with the content.
    for (const auto& [offset, inset] : { std::pair{ -5.0, 7.0 }, std::pair{ 20.0, -20.0 }, std::pair{ 38.0, -38.0 }, std::pair{ 60.0, -38.0 } }) {
        table->setContentOffset(QPointF(0, offset));
        screen->scrollViewDidScroll(table);
        EXPECT_EQ(table->contentInset().top(), inset) << offset;
    }
}
