// The comments of the trail detail screen on real widgets offscreen against the scripted server:
// paging, stale pages, publishing, reply mode, the keyboard and the commenter's page.
#include "TraceDetailScreen.h"

#include "core/comments/CommentCell.h"
#include "core/comments/EditBoxView.h"
#include "core/comments/EditToolbar.h"
#include "core/comments/NoCommentCell.h"
#include "core/navigation/Route.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/BeforeTheSessionEnds.h"
#include "support/RowName.h"
#include "support/ScopedScreenFactory.h"
#include "support/WaitUntil.h"
#include "trails/detail/TraceDetailView.h"
#include "trails/detail/TraceDetailViewController.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

// Adds accessors for the comment list, its table, the edit box and the window's keyboard, and
// helpers that page, type, wait for the keyboard to settle and publish, each waiting for the
// request it causes.
class TraceDetailCommentsTest : public TraceDetailScreen
{
protected:
    void SetUp() override
    {
        TraceDetailScreen::SetUp();
        // Set after the base SetUp, so every test of this fixture starts with the prediction bar
        // off before keyboardSettled measures the keyboard's end frame.
        Keyboard::setShowsPredictionBar(false);
    }

    DetailCommentFlow* list() const { return screen->commentFlow(); }
    TableView* table() const { return view()->commentTabView(); }
    EditBoxView* box() const { return view()->editBoxView(); }
    Keyboard* keyboard() const { return Keyboard::forWindow(view()->window()); }
    RefreshFooter* footer() const { return table()->refreshFooter(); }

    // Reads the ids the flow holds, in order, not the cells on screen, so the checks hold even for
    // rows scrolled out of view.
    QStringList commentIDs() const
    {
        QStringList ids;
        for (const CommentModel& comment : list()->commentAry())
            ids << comment.userQueID;
        return ids;
    }

    // Pull-up (or pull-down) and the list request it sends, answered with `reply`.
    void page(bool up, const ScriptedReply& reply)
    {
        // The count is taken before the reply is queued and the pull begins, so the wait asks for
        // exactly one more request: with 1 sent so far it waits for 2.
        const int before = server.requestCount(QStringLiteral("QueryUserQueByActId"));
        server.enqueueReply(QStringLiteral("QueryUserQueByActId"), reply);
        // A pull-up asks for the next page; a pull-down reloads the list from the first row.
        if (up)
            footer()->beginRefreshing();
        else
            table()->refreshHeader()->beginRefreshing();
        ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryUserQueByActId"), before + 1));
        // Waiting for an idle network lets the queued reply be handled before the caller checks
        // the list.
        ASSERT_TRUE(waitForIdleNetwork());
    }

    void typeText(const QString& text)
    {
        // The edit button is tapped only when the box is not already editing, so a second call
        // keeps typing into the open box.
        if (!box()->textView()->isFirstResponder())
            tapView(view()->editToolbar()->editBtn());
        // Each character as the keyboard types it (key events carrying the text).
        for (const QChar character : text) {
            // One event per character, sent synchronously, so each character passes through the
            // box's length check on its own as a typed key would.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QCoreApplication::sendEvent(box()->textView()->plainTextEdit(), &press);
        }
    }

    bool keyboardSettled(bool open)
    {
        // Each poll ends the keyboard animation at once, so the bar's position can be compared
        // with the keyboard's final frame instead of a frame in mid-flight.
        return waitUntil([this, open] {
            keyboard()->finishAnimation();
            if (keyboard()->isOpen() != open)
                return false;
            // The bar rests below the view, or sits right on the keyboard.
            const double keyboardTop = view()->mapFrom(view()->window(), keyboard()->endFrame().topLeft().toPoint()).y();
            // Open, the bar's bottom sits on the keyboard: a keyboard top of 500 and a bar 50 high
            // give 450. Closed, the bar is back at its resting top.
            const double top = open ? keyboardTop - box()->frameHeight() : box()->restingTop();
            // Half a point of tolerance absorbs fractional layout positions.
            return qAbs(box()->top() - top) < 0.5;
        });
    }

    void publish(const ScriptedReply& reply)
    {
        const int before = server.requestCount(QStringLiteral("InsertUserQueNew"));
        // Standing: a lost reply is asked for once more by the client.
        server.setReply(QStringLiteral("InsertUserQueNew"), reply);
        // The send button is on the input bar, so the tap waits until the keyboard is open and the
        // bar rests on it.
        ASSERT_TRUE(keyboardSettled(true));
        tapView(box()->sendBtn());
        ASSERT_TRUE(server.waitForRequests(QStringLiteral("InsertUserQueNew"), before + 1));
        ASSERT_TRUE(waitForIdleNetwork());
    }
};

// An empty first page gives one placeholder row, not zero rows, and the footer says there are no
// more comments.
TEST_F(TraceDetailCommentsTest, ATrailWithoutCommentsShowsThePlaceholderRowAndEndsPaging)
{
    scriptEverySection();
    server.setReply(QStringLiteral("QueryUserQueByActId"), envelope(QJsonArray()));
    push();
    ASSERT_TRUE(waitForFollowUps());
    ASSERT_EQ(table()->numberOfRowsInSection(0), 1);
    // Scrolled to first so that a cell exists for the row when it is asked for.
    table()->scrollToRowAtIndexPath(IndexPath(0, 0), TableView::ScrollPosition::None, false);
    auto* row = qobject_cast<NoCommentCell*>(table()->cellForRowAtIndexPath(IndexPath(0, 0)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->promptLab()->text(), NoCommentCell::kPrompt);
    EXPECT_EQ(footer()->state(), RefreshComponent::State::NoMoreData);
}

// A comment page whose reply says the session expired ends the pulls and claims nothing of the
// list: as the session ends, the footer is not told that there are no more comments, as an
// answer or a failed transfer tells it.
TEST_F(TraceDetailCommentsTest, ACommentPageOfAnExpiredSessionEndsThePullsAndClaimsNothing)
{
    scriptEverySection();
    server.setReply(QStringLiteral("QueryUserQueByActId"), envelope(QJsonValue(), 1));
    // Only the footer state at the first callback is kept; the screen check covers a callback that
    // runs after the screen is gone.
    std::optional<RefreshComponent::State> atExpiry;
    const BeforeTheSessionEnds probe(frame->delegate(), [&] {
        if (!atExpiry && screen)
            atExpiry = footer()->state();
    });
    push();
    ASSERT_TRUE(waitUntil([&] { return atExpiry.has_value(); }));
    EXPECT_EQ(*atExpiry, RefreshComponent::State::Idle);
}

// A failed transfer of the first page ends the list as an empty answer does, then says so.
TEST_F(TraceDetailCommentsTest, AFailedFirstPageEndsTheListAndSaysTheNetworkIsUnsteady)
{
    scriptEverySection();
    // An empty body with status 500 is a failed transfer, not an answer from the server.
    server.setReply(QStringLiteral("QueryUserQueByActId"), { .body = "", .status = 500 });
    push();
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(DetailCommentFlow::unsteadyNetworkText()); }));
    // The first page failing ends paging the same way an empty first page does (see the
    // placeholder test), and the header is not left refreshing.
    EXPECT_EQ(footer()->state(), RefreshComponent::State::NoMoreData);
    EXPECT_FALSE(table()->refreshHeader()->isRefreshing());
}

TEST_F(TraceDetailCommentsTest, PullUpAsksFromTheRowsHeldAndAShortPageKeepsPaging)
{
    openWithEverySection();
    // The opened trail holds ten comments, so the pull-up asks from row 10; a short page of 3
    // brings the total to 13 and still leaves the footer idle.
    page(true, envelope(comments(QStringLiteral("p"), 3)));
    EXPECT_EQ(server.lastRequest(QStringLiteral("QueryUserQueByActId")).params.value("startRow"), "10");
    EXPECT_EQ(list()->commentAry().size(), 13);
    EXPECT_EQ(commentIDs().last(), "p2");
    EXPECT_EQ(footer()->state(), RefreshComponent::State::Idle);

    // After a pull-up, an empty page neither ends paging nor changes the list; only the first page
    // ending empty sets NoMoreData.
    page(true, envelope(QJsonArray()));
    EXPECT_EQ(server.lastRequest(QStringLiteral("QueryUserQueByActId")).params.value("startRow"), "13");
    EXPECT_EQ(list()->commentAry().size(), 13);
    EXPECT_EQ(footer()->state(), RefreshComponent::State::Idle);
}

TEST_F(TraceDetailCommentsTest, PullDownReplacesTheCommentsOnlyAndARefusedPageSaysWhy)
{
    openWithEverySection();
    page(false, envelope(comments(QStringLiteral("d"), 4)));
    EXPECT_EQ(server.lastRequest(QStringLiteral("QueryUserQueByActId")).params.value("startRow"), "0");
    EXPECT_EQ(commentIDs(), QStringList({ "d0", "d1", "d2", "d3" }));
    // A pull-down reloads only the comments: the detail was asked for once, when the screen
    // opened.
    EXPECT_EQ(server.requestCount(QStringLiteral("QueryStarTrailDetail")), 1);

    // Code 2 with a message is a refused page: the held comments stay, the message is toasted as
    // given and the header stops refreshing.
    page(false, envelope(QJsonValue(), 2, 0, QStringLiteral("评论暂不可用")));
    EXPECT_EQ(commentIDs(), QStringList({ "d0", "d1", "d2", "d3" }));
    EXPECT_EQ(frame->toastTexts(), QStringList({ "评论暂不可用" }));
    EXPECT_FALSE(table()->refreshHeader()->isRefreshing());
}

TEST_F(TraceDetailCommentsTest, APageAskedBeforeTheListWasReloadedIsDroppedAndStillEndsTheRefreshing)
{
    openWithEverySection();
    // A slow pull-up, overtaken by a pull-down that replaces the list.
    server.enqueueReply(QStringLiteral("QueryUserQueByActId"), envelope(comments(QStringLiteral("old"), 10), 0, 400));
    footer()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryUserQueByActId"), 2));
    server.enqueueReply(QStringLiteral("QueryUserQueByActId"), envelope(comments(QStringLiteral("new"), 10)));
    table()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryUserQueByActId"), 3));
    ASSERT_TRUE(waitUntil([this] { return commentIDs().value(0) == QLatin1String("new0"); }));

    // Waiting for the idle network lets the late "old" page arrive; ten rows and no "old0" show it
    // was dropped, not appended, and the footer still stopped refreshing.
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(list()->commentAry().size(), 10);
    EXPECT_FALSE(commentIDs().contains("old0"));
    EXPECT_FALSE(footer()->isRefreshing());
    EXPECT_FALSE(table()->refreshHeader()->isRefreshing());
}

TEST_F(TraceDetailCommentsTest, APublishedCommentShowsAtTheTopAndTheKeyboardCloses)
{
    scriptEverySection();
    server.setReply(QStringLiteral("QueryUserQueByActId"), envelope(QJsonArray()));
    push();
    ASSERT_TRUE(waitForFollowUps());

    // Typing opens the box through the edit button, which shows the mask and enables send.
    typeText(QStringLiteral("好期待"));
    ASSERT_TRUE(keyboardSettled(true));
    EXPECT_TRUE(view()->maskBtn()->isVisible());
    EXPECT_TRUE(box()->sendBtn()->isEnabled());
    publish(envelope(QJsonObject{ { "userQueId", "q77" } }, 0, 0, QStringLiteral("评论成功")));

    const RecordedRequest sent = server.lastRequest(QStringLiteral("InsertUserQueNew"));
    EXPECT_EQ(sent.params.value("content"), "好期待");
    EXPECT_EQ(sent.params.value("se"), "SESSION-TOKEN");
    EXPECT_EQ(sent.params.value("type"), "1");
    EXPECT_EQ(sent.params.value("actId"), "t1");
    // A comment that is no reply still sends userQueAnswerId, with an empty value.
    EXPECT_TRUE(sent.params.contains("userQueAnswerId"));
    EXPECT_EQ(sent.params.value("userQueAnswerId"), "");
    // The published comment is put in the list locally with the signed-in user's id and nickname
    // and the id from the reply; no page is fetched.
    ASSERT_EQ(list()->commentAry().size(), 1);
    const CommentModel& mine = list()->commentAry().first();
    EXPECT_EQ(mine.userQueID, "q77");
    EXPECT_EQ(mine.userID, "me");
    EXPECT_EQ(mine.nickName, "我自己");
    EXPECT_EQ(mine.content, "好期待");
    table()->scrollToRowAtIndexPath(IndexPath(0, 0), TableView::ScrollPosition::None, false);
    auto* row = qobject_cast<CommentCell*>(table()->cellForRowAtIndexPath(IndexPath(0, 0)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->nameLab()->text(), "我自己");
    // After a publish that succeeds the keyboard closes, the text is cleared and the mask hides.
    ASSERT_TRUE(keyboardSettled(false));
    EXPECT_TRUE(box()->textView()->text().isEmpty());
    EXPECT_FALSE(view()->maskBtn()->isVisible());
    // The trail tells only of a refused comment.
    EXPECT_FALSE(frame->toastTexts().contains("评论成功"));

    // The next pull-up counts the local comment among the rows held.
    page(true, envelope(QJsonArray()));
    // The next pull-up counts the local comment among the rows held, so it asks from row 1.
    EXPECT_EQ(server.lastRequest(QStringLiteral("QueryUserQueByActId")).params.value("startRow"), "1");
}

TEST_F(TraceDetailCommentsTest, ATappedCommentIsAnsweredWithTheReplyMarkupToItsAuthor)
{
    openWithEverySection();
    // Tapping another user's comment makes its author the reply target and opens the keyboard with
    // the placeholder naming them.
    tapRow(table(), 2);
    ASSERT_TRUE(keyboardSettled(true));
    EXPECT_EQ(box()->placeholderLab()->text(), "回复：网友2");
    EXPECT_EQ(list()->replyModel()->userID, "w2");

    typeText(QStringLiteral("同去"));
    publish(envelope(QJsonObject{ { "userQueId", "q78" } }));
    const RecordedRequest sent = server.lastRequest(QStringLiteral("InsertUserQueNew"));
    // A reply is sent as markup naming the author before the typed text, and the author's id goes
    // in userQueAnswerId; the local comment holds the same markup.
    EXPECT_EQ(sent.params.value("content"), "回复<font color='#00377F'>@网友2:</font>同去");
    EXPECT_EQ(sent.params.value("userQueAnswerId"), "w2");
    EXPECT_EQ(list()->commentAry().first().content, "回复<font color='#00377F'>@网友2:</font>同去");
    ASSERT_TRUE(keyboardSettled(false));
    // A successful reply clears the target and the placeholder, so the next comment is not a
    // reply.
    EXPECT_FALSE(list()->replyModel().has_value());
    EXPECT_TRUE(box()->placeholderLab()->text().isEmpty());
}

TEST_F(TraceDetailCommentsTest, TappingOnesOwnCommentDoesNothing)
{
    scriptEverySection();
    QJsonArray rows = comments(QStringLiteral("c"), 3);
    QJsonObject own = rows.at(1).toObject();
    // The middle row is given the signed-in user's id, so the tap lands on one's own comment.
    own.insert("userId", "me");
    rows.replace(1, own);
    server.setReply(QStringLiteral("QueryUserQueByActId"), envelope(rows));
    push();
    ASSERT_TRUE(waitForFollowUps());
    // The tap does not make a reply target and does not open the keyboard.
    tapRow(table(), 1);
    EXPECT_FALSE(list()->replyModel().has_value());
    EXPECT_FALSE(box()->textView()->isFirstResponder());
    EXPECT_TRUE(box()->placeholderLab()->text().isEmpty());
}

TEST_F(TraceDetailCommentsTest, ATapOnTheMaskDiscardsTheTextAndTheReplyTarget)
{
    openWithEverySection();
    // Row 0 becomes the reply target before the text is typed, so the mask tap is checked to clear
    // both.
    tapRow(table(), 0);
    typeText(QStringLiteral("写了一半"));
    ASSERT_TRUE(keyboardSettled(true));
    // Above the input bar, over the head.
    tapView(view()->maskBtn(), QPoint(view()->maskBtn()->width() / 2, 40));
    ASSERT_TRUE(keyboardSettled(false));
    EXPECT_TRUE(box()->textView()->text().isEmpty());
    EXPECT_FALSE(list()->replyModel().has_value());
    EXPECT_FALSE(box()->sendBtn()->isEnabled());
    // No publish is sent by the tap: the text is dropped, not sent.
    EXPECT_EQ(server.requestCount(QStringLiteral("InsertUserQueNew")), 0);
}

// Each row gives its name to the test, the reply the publish gets, and the toast expected for it.
struct PublishFailureRow
{
    const char* name;
    ScriptedReply reply;
    const char* toast;
};

class TracePublishFailureTest : public TraceDetailCommentsTest, public testing::WithParamInterface<PublishFailureRow>
{
};

// The server drops the connection before replying; set as the standing reply, it also drops the
// client's one retry.
ScriptedReply lostReply()
{
    ScriptedReply reply;
    reply.drop = ScriptedReply::Drop::BeforeReply;
    return reply;
}

const PublishFailureRow kPublishFailures[] = {
    { "refused", TraceDetailScreen::envelope(QJsonValue(), 2, 0, QStringLiteral("内容含有敏感词")), "内容含有敏感词" },
    { "lost", lostReply(), "网络不太稳定哟~" },
};

// Whether refused or lost, a failed publish keeps the typed text, the reply target and the
// keyboard, and adds nothing to the ten comments held.
TEST_P(TracePublishFailureTest, KeepsTheTextAndTheReplyTarget)
{
    openWithEverySection();
    tapRow(table(), 3);
    typeText(QStringLiteral("再试"));
    publish(GetParam().reply);
    EXPECT_EQ(box()->textView()->text(), "再试");
    ASSERT_TRUE(list()->replyModel().has_value());
    EXPECT_EQ(list()->replyModel()->userID, "w3");
    EXPECT_EQ(list()->commentAry().size(), 10);
    EXPECT_TRUE(frame->toastTexts().contains(QString::fromUtf8(GetParam().toast)));
    EXPECT_TRUE(keyboard()->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Endings, TracePublishFailureTest, testing::ValuesIn(kPublishFailures), RowNamed());

// Each row gives the author written into the first comment, the screen its head button should
// open, and the id the route carries.
struct HeadRow
{
    const char* name;
    const char* author;
    Destination destination;
    const char* id;
};

class TraceCommenterPageTest : public TraceDetailCommentsTest, public testing::WithParamInterface<HeadRow>
{
};

// One's own page is opened with an empty id; another user's page carries that user's id.
const HeadRow kHeads[] = {
    { "another user's comment opens that user's page", "w7", Destination::FriendPage, "w7" },
    { "one's own comment opens one's own page", "me", Destination::Mine, "" },
};

TEST_P(TraceCommenterPageTest, TheHeadButtonOpensTheAuthorsPage)
{
    const HeadRow& row = GetParam();
    scriptEverySection();
    QJsonArray rows = comments(QStringLiteral("c"), 2);
    QJsonObject comment = rows.at(0).toObject();
    comment.insert("userId", row.author);
    rows.replace(0, comment);
    server.setReply(QStringLiteral("QueryUserQueByActId"), envelope(rows));
    push();
    ASSERT_TRUE(waitForFollowUps());
    std::optional<Route> opened;
    // While in scope, the factory takes the route for this destination, keeps it and returns a
    // plain controller, so no real screen is built.
    ScopedScreenFactory factory(row.destination, [&opened](const Route& route) {
        opened = route;
        return new ViewController;
    });
    table()->scrollToRowAtIndexPath(IndexPath(0, 0), TableView::ScrollPosition::Top, false);
    auto* cell = qobject_cast<CommentCell*>(table()->cellForRowAtIndexPath(IndexPath(0, 0)));
    ASSERT_NE(cell, nullptr);
    // The head button of row 0 carries the base tag itself.
    EXPECT_EQ(cell->headBtn()->tag(), CommentCell::kHeadButtonTagBase);
    tapView(cell->headBtn());
    ASSERT_TRUE(waitUntil([&opened] { return opened.has_value(); }));
    EXPECT_EQ(opened->id, row.id);
}

INSTANTIATE_TEST_SUITE_P(Authors, TraceCommenterPageTest, testing::ValuesIn(kHeads), RowNamed());

TEST_F(TraceDetailCommentsTest, TheCommentButtonScrollsToTheCommentsOnlyWhenTheHeadIsTallerThanTheTable)
{
    // A bare trail: the head (cover and performers strip) fits in the table.
    scriptEverySection();
    // With no finder nickname, no synopsis and every other section empty, the head is only the
    // cover and the performers strip.
    QJsonObject bare = detail();
    bare.insert("finderNickName", "");
    bare.insert("synopsisInfo", "");
    server.setReply(QStringLiteral("QueryStarTrailDetail"), envelope(bare));
    for (const char* action : { "QueryStarTrailChannelList", "QueryStarTrailOfNewsById", "QueryStarTrailMultimediaList" })
        server.setReply(QString::fromLatin1(action), envelope(QJsonArray()));
    for (const char* action : { "QueryRecStarTrailList", "QueryActByStarTrailId" })
        server.setReply(QString::fromLatin1(action), envelope(QJsonArray()));
    server.setReply(QStringLiteral("QueryUserQueByActId"), envelope(comments(QStringLiteral("c"), 2)));
    push();
    ASSERT_TRUE(waitForFollowUps());
    ASSERT_LE(view()->headView()->frameHeight(), table()->frameHeight());
    tapView(view()->editToolbar()->commentBtn());
    // With a head that fits, the comment button leaves the table at the top.
    EXPECT_EQ(table()->contentOffset().y(), 0);

    // Every section: the head is taller, and two comments do not fill a table below it.
    server.setReply(QStringLiteral("QueryStarTrailDetail"), envelope(detail()));
    scriptEverySection();
    server.setReply(QStringLiteral("QueryUserQueByActId"), envelope(comments(QStringLiteral("c"), 2)));
    // A second trail is pushed, and waitForFollowUps(2) waits for the follow-up requests of this
    // second screen.
    push(QStringLiteral("t2"));
    ASSERT_TRUE(waitUntil([this] { return view() && view()->isVisible(); }));
    ASSERT_TRUE(waitForFollowUps(2));
    ASSERT_GT(view()->headView()->frameHeight(), table()->frameHeight());
    tapView(view()->editToolbar()->commentBtn());
    // Two comments under a head taller than the table cannot bring the comments to the top, so the
    // scroll stops at the greatest offset: content 1500 high in a table 600 high gives 900.
    const double end = table()->contentSize().height() - table()->frameHeight();
    ASSERT_TRUE(waitUntil([this, end] { return qAbs(table()->contentOffset().y() - end) < 0.5; }));
}

TEST_F(TraceDetailCommentsTest, TheFiveHundredCharacterCutKeepsWholeCharacters)
{
    openWithEverySection();
    typeText(QString(499, QLatin1Char('a')));
    // A character outside the basic plane is two UTF-16 units: it would end at unit 501.
    QKeyEvent emoji(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\U0001F600"));
    QCoreApplication::sendEvent(box()->textView()->plainTextEdit(), &emoji);
    // 499 units plus the two of the emoji would give 501, past the limit, so the emoji is refused
    // whole and not cut in half.
    EXPECT_EQ(box()->textView()->text(), QString(499, QLatin1Char('a')));
    typeText(QStringLiteral("b"));
    // One more single-unit character fills the box exactly to kMaxLength, and send stays enabled
    // at the limit.
    EXPECT_EQ(box()->textView()->text().size(), EditBoxView::kMaxLength);
    EXPECT_TRUE(box()->sendBtn()->isEnabled());
}
