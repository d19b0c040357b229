// The comment flow of detail screens on a plain body view that carries only the comment views,
// against the scripted server on real widgets offscreen: paging, the empty row, reply mode,
// publishing, the input bar and the keyboard, collecting, sharing and head taps. Every case runs
// once for each detail screen, with the parameters that screen gives the flow.
#include "core/comments/CommentCell.h"
#include "core/comments/CommentHeaderView.h"
#include "core/comments/CommentHostView.h"
#include "core/comments/DetailCommentFlow.h"
#include "core/comments/EditBoxView.h"
#include "core/comments/EditToolbar.h"
#include "core/comments/NoCommentCell.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "core/tools/ReplyMarkup.h"
#include "platform/services/LocalShareService.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/ReplyGate.h"
#include "support/RowName.h"
#include "support/ScopedScreenFactory.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Each test scripts the server by action name with these constants, drives the flow through taps,
// typing and the manual clock, then checks the logged requests, the rows and the toasts. The
// fixture asks the pure virtual screenRow which screen it runs as: DetailCommentFlowTest takes
// that from a single parameter, and CommentFlowTable takes it from the first element of a tuple
// whose second element is a case row. Helpers such as load and publish wait for the request count
// to rise and for the network to go idle, so the checks after them see the answered state.
const QString kList = QStringLiteral("QueryUserQueByActId");
const QString kPublish = QStringLiteral("InsertUserQueNew");
const QString kCollect = QStringLiteral("AddOrCancelCollect");
const QString kShare = QStringLiteral("UserShare");
// Sent as actId and destId and put on every scripted comment; the same id ends the link in the
// fixture's share source.
const QString kContentID = QStringLiteral("n42");

// What a detail screen hands the flow: its content kind, whether the flow collects and shares
// (the trail detail does both itself), and whether an accepted comment's message is shown.
struct ScreenRow
{
    // Used only to name the generated cases, through rowName.
    std::string name;
    ContentKind kind;
    // When false, SetUp leaves isCollect, setIsCollect and share unset, and the collect and share
    // tests either skip or expect the flow to send nothing.
    bool collectsAndShares;
    // Passed as it is into the flow's parameters; the publishing test expects the accepted message
    // as a toast only when this is true.
    bool showsAcceptedMessage;
};

// Every parameterised suite below runs once for each row here; the trail row is the only one with
// both flags false.
const ScreenRow kScreens[] = {
    { "news", ContentKind::news(), true, true },
    { "activity", ContentKind::activity(), true, true },
    { "trail", ContentKind::starTrail(), false, false },
};

// The name of a row of a screen crossed with a row of a case table.
struct ScreenAndRowNamed
{
    // Templated on the case row, so one naming object serves every CommentFlowTable instantiation,
    // joining rowName of the screen and rowName of the row with an underscore.
    template<typename Row>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<ScreenRow, Row>>& info) const
    {
        return rowName(std::get<0>(info.param).name) + "_" + rowName(std::get<1>(info.param).name);
    }
};

// The cast is unchecked, so the shared share service must be a LocalShareService here; SetUp and
// TearDown reset it so shown sheets do not carry over between cases.
LocalShareService* localService() { return static_cast<LocalShareService*>(ShareService::shared()); }

// The least a body view holds for the flow: a head of 300 points, the comment table, the toolbar,
// the mask and the input bar, laid out as the detail screens lay them out.
class PlainCommentHost : public View, public CommentHostView
{
public:
    // The body is the screen height less 64, the same 64 the bar tests subtract when checking
    // where the input bar sits.
    explicit PlainCommentHost(QWidget* parent)
        : View(QRectF(0, 0, Screen::width(), Screen::height() - 64), parent)
    {
        const double w = Screen::width();
        const double h = frameHeight();
        // The table ends where the toolbar begins, so the toolbar at h - kHeight sits under the
        // last row rather than over it.
        m_table = new TableView(QRectF(0, 0, w, h - EditToolbar::kHeight), TableView::Style::Plain, this);
        m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
        // The head is created without a parent, and setTableHeaderView places it; the
        // comment-button test later grows it to 900 and sets it again.
        m_head = new View(QRectF(0, 0, w, 300));
        m_table->setTableHeaderView(m_head);
        m_toolbar = new EditToolbar(QRectF(0, h - EditToolbar::kHeight, 0, 0), this);
        // The mask covers the whole body; the tests expect it shown while the input bar is up and
        // tap it to dismiss the bar.
        m_mask = new Button(QRectF(0, 0, w, h), this);
        // The input bar starts below the body, kRestingOffset past its bottom edge; the toolbar
        // and the bar are given zero width and height.
        m_box = new EditBoxView(QRectF(0, h + EditBoxView::kRestingOffset, 0, 0), this);
        // Runs only after all five views exist, since the accessors below hand those views back.
        setUpCommentInput(this);
    }

    // The flow reaches the views through these overrides, and the tests use them to find the same
    // widgets.
    TableView* commentTabView() const override { return m_table; }
    View* headView() const override { return m_head; }
    EditToolbar* editToolbar() const override { return m_toolbar; }
    EditBoxView* editBoxView() const override { return m_box; }
    Button* maskBtn() const override { return m_mask; }

private:
    TableView* m_table;
    View* m_head;
    EditToolbar* m_toolbar;
    Button* m_mask;
    EditBoxView* m_box;
};

// Builds one comment in the shape the list action returns; type "2" and the date are the same on
// every row, and the content defaults unless a test passes its own.
QJsonObject comment(const QString& id, const QString& userID, const QString& nickName, const QString& content = QStringLiteral("好看"))
{
    return { { "userQueId", id }, { "userId", userID }, { "actId", kContentID }, { "content", content }, { "type", "2" },
        { "createDate", "2026-05-01 19:30" }, { "nickName", nickName }, { "headImg", "" } };
}

// `count` comments by other users, ids "<prefix>0" ...
QJsonArray comments(const QString& prefix, int count)
{
    QJsonArray list;
    // The authors are other0, other1 and so on, so none of these rows is by the logged-in user
    // "me" and each one can be answered.
    for (int i = 0; i < count; ++i)
        list.append(comment(QStringLiteral("%1%2").arg(prefix).arg(i), QStringLiteral("other%1").arg(i), QStringLiteral("路人%1").arg(i)));
    return list;
}

// Wraps datastr in the envelope every scripted action answers with. A non-zero errorcode with a
// message is how the tests script a refusal, and delayMs holds the reply back, as the late pull-up
// case does with 600.
ScriptedReply envelope(const QJsonValue& datastr, int errorcode = 0, const QString& message = {}, int delayMs = 0)
{
    ScriptedReply reply;
    reply.body
        = QJsonDocument(QJsonObject{ { "errorcode", errorcode }, { "message", message }, { "datastr", datastr } }).toJson(QJsonDocument::Compact);
    reply.delayMs = delayMs;
    return reply;
}

// The colour the text view draws each character of its text in.
QList<QColor> drawnColours(TextView* view)
{
    QList<QColor> colours;
    // Walks each block and each fragment, adding one colour for each character position, so for
    // single-block text index i lines up with character i of the text.
    for (QTextBlock block = view->plainTextEdit()->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            for (int i = 0; i < it.fragment().length(); ++i)
                colours.append(it.fragment().charFormat().foreground().color());
        }
    }
    return colours;
}

// The server drops the connection without answering; the failure tables expect the
// unstable-network toast for this.
ScriptedReply dropped()
{
    ScriptedReply reply;
    reply.drop = ScriptedReply::Drop::BeforeReply;
    return reply;
}

class CommentFlowFixture : public ApiTestFixture
{
protected:
    // Each concrete fixture names the screen it runs as; SetUp reads it before any test body runs.
    virtual const ScreenRow& screenRow() const = 0;
    // The flow sends this code as type in list and publish requests and as destType in collect
    // requests.
    QString kindCode() const { return screenRow().kind.code(); }

    void SetUp() override
    {
        ApiTestFixture::SetUp();
        localService()->reset();
        // The publish request carries this token as se, while the collect request carries the user
        // id instead.
        logIn(QStringLiteral("SESSION-TOKEN"), QStringLiteral("me"));
        // The publish test expects a new row to carry this nickname and head image and the id
        // "me".
        LoginInfo::sharedInstance().setNickName(QStringLiteral("本人"));
        LoginInfo::sharedInstance().setHeadImgUrl(QStringLiteral("http://img.example/me.png"));
        frame = std::make_unique<AppFrame>();
        screen = new ViewController;
        // Pushed over the tab bar, as every detail screen is.
        screen->setHidesBottomBarWhenPushed(true);
        frame->stack(0)->pushViewController(screen, false);
        host = new PlainCommentHost(screen->view());
        host->show();
        DetailCommentFlow::Parameters parameters;
        parameters.kind = screenRow().kind;
        parameters.contentID = kContentID;
        parameters.showsAcceptedMessage = screenRow().showsAcceptedMessage;
        if (screenRow().collectsAndShares) {
            // The lambdas capture the fixture, so the flow reads and writes the member isCollect,
            // which the collect test watches flip.
            parameters.isCollect = [this] { return isCollect; };
            parameters.setIsCollect = [this](const QString& value) { isCollect = value; };
            // The fields are title, text, link, an empty field and the id the share report sends
            // as contentId, as the share test checks.
            parameters.share = [] {
                return DetailCommentFlow::ShareSource{ QStringLiteral("新片定档"), QStringLiteral("「澜叶」最新娱乐资讯"),
                    QStringLiteral("http://share.example/news/n42"), QString(), QStringLiteral("info42") };
            };
        }
        flow = new DetailCommentFlow(screen, parameters);
        // attach comes only after the host is shown and every parameter is set.
        flow->attach(host);
    }

    void TearDown() override
    {
        // Dropping the frame first ends the screen stack before the shared services are reset and
        // the base fixture tears down.
        frame.reset();
        localService()->reset();
        // Resets a process-wide keyboard setting between cases.
        Keyboard::setShowsPredictionBar(false);
        ApiTestFixture::TearDown();
    }

    // Asks for the page at `page` and waits for the table to show its answer.
    void load(qsizetype page)
    {
        // Counting before the call lets the wait stop on this request rather than on one already
        // served; waiting for the network to go idle then lets the answer reach the table.
        const int before = server.requestCount(kList);
        flow->setPage(page);
        flow->getCommentList();
        // ASSERT_ inside a helper returns only from the helper, so a failed wait lets the test go
        // on and fail on its own checks.
        ASSERT_TRUE(server.waitForRequests(kList, before + 1));
        ASSERT_TRUE(waitForIdleNetwork());
    }

    void openWith(const QJsonArray& rows)
    {
        // The reply is queued first, so the single list request that load sends takes it.
        server.enqueueReply(kList, envelope(rows));
        load(0);
    }

    TableView* table() const { return host->commentTabView(); }
    EditBoxView* box() const { return host->editBoxView(); }
    TextView* textView() const { return box()->textView(); }
    Keyboard* keyboard() const { return Keyboard::forWindow(frame->window()); }
    // Reads one key of the last logged request for the action; a missing key gives an empty
    // string.
    QString lastParam(const QString& action, const char* key) const { return server.lastRequest(action).params.value(QLatin1String(key)); }

    // Types as the user would: an edit the text view reports as the user's own.
    void type(const QString& text)
    {
        // Pasting lands the whole text as one edit, so a run longer than the limit meets the cut
        // all at once, as TheInputCut needs; it overwrites the system clipboard.
        QGuiApplication::clipboard()->setText(text);
        textView()->plainTextEdit()->paste();
    }

    // Taps a comment's row in its empty top right corner, off the head picture (which opens the
    // author's page) and off the comment's text, as a reader picks a comment to answer.
    void tapComment(int row)
    {
        // The point is five points in from the row's right edge and five down from its top, in the
        // row's own coordinates.
        const QRectF rect = table()->rectForRowAtIndexPath(IndexPath(0, row));
        tapRowThroughWindow(table(), IndexPath(0, row), QPoint(int(rect.width()) - 5, 5));
        // Lets the keyboard finish rising or staying down before the test checks the bar.
        keyboard()->finishAnimation();
    }

    void publish()
    {
        const int before = server.requestCount(kPublish);
        // The bar rises with the keyboard; the finger meets its button once both are up.
        keyboard()->finishAnimation();
        // Half a second on the manual clock lets timed animations end before the tap; every send
        // in this file comes after the same step.
        clock.advance(500);
        tapThroughWindow(box()->sendBtn());
        ASSERT_TRUE(server.waitForRequests(kPublish, before + 1));
        ASSERT_TRUE(waitForIdleNetwork());
        // Lets the keyboard come down after an accepted comment, or settle where it is after a
        // refusal.
        keyboard()->finishAnimation();
    }

    QStringList rowIDs() const
    {
        QStringList ids;
        // The ids in the flow's own order, which is the order the table shows; a published comment
        // comes first.
        for (const CommentModel& model : flow->commentAry())
            ids << model.userQueID;
        return ids;
    }

    // Time moves only when a test advances it, and advanceUntil steps it on until its condition
    // holds or the given limit passes.
    ManualClock clock;
    std::unique_ptr<AppFrame> frame;
    // A QPointer, because the stack holds the screen and TearDown destroys it through the frame.
    QPointer<ViewController> screen;
    PlainCommentHost* host = nullptr;
    DetailCommentFlow* flow = nullptr;
    // The collect record the flow reads and writes through the parameters: "1" after a successful
    // collect, "0" before and after an uncollect.
    QString isCollect = QStringLiteral("0");
};

class DetailCommentFlowTest : public CommentFlowFixture, public ::testing::WithParamInterface<ScreenRow>
{
protected:
    // Takes the screen from the single parameter, one instantiation for each row of kScreens.
    const ScreenRow& screenRow() const override { return GetParam(); }
};

// A case table of its own, run for every screen.
template<typename Row>
class CommentFlowTable : public CommentFlowFixture, public ::testing::WithParamInterface<std::tuple<ScreenRow, Row>>
{
protected:
    // this-> is needed because GetParam comes from a base class that depends on Row.
    const ScreenRow& screenRow() const override { return std::get<0>(this->GetParam()); }
    const Row& row() const { return std::get<1>(this->GetParam()); }
};

TEST_P(DetailCommentFlowTest, PagesByTheRowsHeldAndKeepsPagingAfterAShortPage)
{
    openWith(comments(QStringLiteral("a"), 10));
    // The first page asks from row 0 for ten rows, with the content id and the screen's kind code.
    EXPECT_EQ(server.lastRequest(kList).params,
        (QMap<QString, QString>{ { "startRow", "0" }, { "pageSize", "10" }, { "actId", kContentID }, { "type", kindCode() } }));
    ASSERT_EQ(table()->numberOfRowsInSection(0), 10);

    server.enqueueReply(kList, envelope(comments(QStringLiteral("b"), 3)));
    table()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    ASSERT_TRUE(waitForIdleNetwork());
    // The next offset is the number of rows held, 10, rather than a page number times a page size.
    EXPECT_EQ(lastParam(kList, "startRow"), QStringLiteral("10"));
    EXPECT_EQ(table()->numberOfRowsInSection(0), 13);
    EXPECT_EQ(rowIDs().last(), QStringLiteral("b2"));
    // A short page does not end the paging while comments are held.
    EXPECT_NE(table()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);

    server.enqueueReply(kList, envelope(QJsonArray()));
    table()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    ASSERT_TRUE(waitForIdleNetwork());
    // After the short page of 3, the next pull-up asks from 13, the rows held, so no row is
    // skipped or asked for twice.
    EXPECT_EQ(lastParam(kList, "startRow"), QStringLiteral("13"));
    EXPECT_EQ(table()->numberOfRowsInSection(0), 13);

    // A pull-down that brings nothing keeps what is shown; one that brings rows replaces it.
    server.enqueueReply(kList, envelope(QJsonArray()));
    // load(0) acts as a pull-down: page 0 with a fresh reply.
    load(0);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 13);
    server.enqueueReply(kList, envelope(comments(QStringLiteral("c"), 2)));
    load(0);
    EXPECT_EQ(rowIDs(), QStringList({ "c0", "c1" }));
}

TEST_P(DetailCommentFlowTest, AnEmptyListShowsOneEmptyRowUnderTheHeaderAndNoMoreData)
{
    openWith(QJsonArray());
    // An empty answer still gives one row, the empty cell, at its own fixed height.
    ASSERT_EQ(table()->numberOfRowsInSection(0), 1);
    EXPECT_NE(qobject_cast<NoCommentCell*>(table()->cellForRowAtIndexPath(IndexPath(0, 0))), nullptr);
    EXPECT_DOUBLE_EQ(table()->rectForRowAtIndexPath(IndexPath(0, 0)).height(), NoCommentCell::kRowHeight);
    auto* header = qobject_cast<CommentHeaderView*>(table()->headerViewForSection(0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->titleLab()->text(), QStringLiteral("评论"));
    EXPECT_DOUBLE_EQ(table()->rectForHeaderInSection(0).height(), CommentHeaderView::kHeight);
    // With nothing held, the footer reports no more data straight away, unlike the short page in
    // the test above.
    EXPECT_EQ(table()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);
    // Selecting the empty row opens no reply.
    tapComment(0);
    EXPECT_FALSE(flow->replyModel().has_value());
    EXPECT_FALSE(textView()->isFirstResponder());
}

TEST_P(DetailCommentFlowTest, APullUpThatAnswersAfterANewerPullDownIsDropped)
{
    openWith(comments(QStringLiteral("a"), 10));
    // The pull-up's reply is held for 600 ms, so the pull-down sent after it is answered first.
    server.enqueueReply(kList, envelope(comments(QStringLiteral("late"), 10), 0, {}, 600));
    server.enqueueReply(kList, envelope(comments(QStringLiteral("fresh"), 4)));
    // setPage(10) followed by getCommentList is a pull-up from row 10; setPage(0) followed by the
    // same call is a pull-down.
    flow->setPage(10);
    flow->getCommentList();
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    flow->setPage(0);
    flow->getCommentList();
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    ASSERT_TRUE(waitForIdleNetwork());
    // The late page has been answered or given up by now.
    const int late = server.requestsFor(kList).at(1).connection;
    ASSERT_TRUE(waitUntil([this, late] { return server.repliesWrittenOn(late) > 0 || server.isConnectionClosed(late); }));
    ASSERT_TRUE(waitForIdleNetwork());
    // Only the pull-down's four rows remain: the late page neither adds rows to them nor replaces
    // them.
    EXPECT_EQ(rowIDs(), QStringList({ "fresh0", "fresh1", "fresh2", "fresh3" }));
}

// The server puts a published comment on top of its list, as the flow does: a pull-up's page asked
// before, at the offset of the rows held then, starts one row early once the comment is in and
// would repeat the last row held. It is dropped, its footer ends, and the next pull-up asks from
// the rows held now.
TEST_P(DetailCommentFlowTest, APageAskedBeforeACommentWasPublishedShowsNoRowTwice)
{
    openWith(comments(QStringLiteral("a"), 10));
    ReplyGate gate;
    QJsonArray shifted = comments(QStringLiteral("b"), 9);
    // The late page starts with a9, the last row held, followed by nine new rows, as the server's
    // list looks once a comment has been put on top.
    shifted.prepend(comment(QStringLiteral("a9"), QStringLiteral("other9"), QStringLiteral("路人9")));
    ScriptedReply late = envelope(shifted);
    // The gate keeps the pull-up unanswered until the publish has landed.
    late.gate = &gate;
    server.enqueueReply(kList, late);
    table()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    EXPECT_EQ(lastParam(kList, "startRow"), QStringLiteral("10"));
    const int pullUp = server.requestsFor(kList).at(1).connection;

    ASSERT_TRUE(textView()->becomeFirstResponder());
    keyboard()->finishAnimation();
    type(QStringLiteral("沙发"));
    server.enqueueReply(kPublish, envelope(QJsonObject{ { "userQueId", "new1" } }, 0, QStringLiteral("评论成功")));
    clock.advance(500);
    tapThroughWindow(box()->sendBtn());
    ASSERT_TRUE(server.waitForRequests(kPublish, 1));
    // 11 rows means the new comment is on top of the ten held.
    ASSERT_TRUE(waitUntil([this] { return flow->commentAry().size() == 11; }));

    gate.open();
    ASSERT_TRUE(waitUntil([&] { return server.repliesWrittenOn(pullUp) > 0 || server.isConnectionClosed(pullUp); }));
    ASSERT_TRUE(waitForIdleNetwork());
    // Lets calls that the flow queued on the event loop run before the rows are read.
    ASSERT_TRUE(waitForQueuedCalls());
    QStringList expected{ QStringLiteral("new1") };
    for (int i = 0; i < 10; ++i)
        expected << QStringLiteral("a%1").arg(i);
    // Only new1 and a0 to a9 are held: the whole shifted page was dropped, the repeated a9 and the
    // new b rows alike.
    EXPECT_EQ(rowIDs(), expected);
    EXPECT_FALSE(table()->refreshFooter()->isRefreshing());

    server.enqueueReply(kList, envelope(comments(QStringLiteral("b"), 10)));
    table()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    ASSERT_TRUE(waitForIdleNetwork());
    // The next pull-up asks from 11, the rows held now, and its ten rows bring the total to 21
    // with no id twice.
    EXPECT_EQ(lastParam(kList, "startRow"), QStringLiteral("11"));
    const QStringList ids = rowIDs();
    EXPECT_EQ(ids.size(), 21);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 21);
}

struct FailedPageRow
{
    std::string name;
    // Answers the list action on every request, because it is set as a standing reply.
    ScriptedReply reply;
    // The one toast the case expects; it is compared against the whole toast list.
    QString toast;
};

using AFailedCommentPage = CommentFlowTable<FailedPageRow>;

TEST_P(AFailedCommentPage, KeepsTheListAndEndsTheRefreshWithAToast)
{
    openWith(comments(QStringLiteral("a"), 10));
    // Standing rather than one-shot: the client asks again once when a connection drops.
    server.setReply(kList, row().reply);
    // A pull-down, so a failure has to keep the ten rows from the opening load rather than clear
    // them.
    table()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    ASSERT_TRUE(waitUntil([this] { return !frame->toastTexts().isEmpty(); }));
    EXPECT_EQ(frame->toastTexts(), QStringList{ row().toast });
    // The refused reply carries two rows, yet ten remain, so rows in a refused answer are not
    // shown.
    EXPECT_EQ(table()->numberOfRowsInSection(0), 10);
    EXPECT_FALSE(table()->refreshHeader()->isRefreshing());
}

// Crosses each failure with every screen: a non-zero errorcode that still carries rows, and a
// dropped connection.
INSTANTIATE_TEST_SUITE_P(Rows, AFailedCommentPage,
    ::testing::Combine(::testing::ValuesIn(kScreens),
        ::testing::Values(FailedPageRow{ "refused with rows", envelope(comments(QStringLiteral("x"), 2), 3, QStringLiteral("评论已关闭")),
                              QStringLiteral("评论已关闭") },
            FailedPageRow{ "no reply", dropped(), QStringLiteral("网络不太稳定哟~") })),
    ScreenAndRowNamed());

TEST_P(DetailCommentFlowTest, OnlyAnotherUsersCommentStartsAReply)
{
    // c0 is by the logged-in user and c1 by another user.
    QJsonArray rows{ comment("c0", "me", "本人"), comment("c1", "u7", "小星") };
    openWith(rows);

    tapComment(0);
    EXPECT_FALSE(flow->replyModel().has_value());
    EXPECT_FALSE(textView()->isFirstResponder());
    // Tapping one's own comment also leaves the placeholder empty.
    EXPECT_EQ(box()->placeholderLab()->text(), QString());

    tapComment(1);
    ASSERT_TRUE(flow->replyModel().has_value());
    EXPECT_EQ(flow->replyModel()->userQueID, QStringLiteral("c1"));
    EXPECT_EQ(box()->placeholderLab()->text(), QStringLiteral("回复：小星"));
    EXPECT_FALSE(box()->placeholderLab()->isHidden());
    EXPECT_TRUE(textView()->isFirstResponder());
    // The mask shows with the keyboard, so a tap above the bar can end the reply.
    EXPECT_FALSE(host->maskBtn()->isHidden());
}

struct PublishRow
{
    std::string name;
    // Whether the test taps the comment to answer it before typing.
    bool reply;
    QString nickName; // of the replied comment's author
    // The text pasted into the bar.
    QString typed;
    // The content param the publish request must carry, which is also the new row's content.
    QString sent;
    // The userQueAnswerId param: the replied author's user id, or empty for a plain comment.
    QString answered;
    // The text the new row's cell displays.
    QString shown;
    // Where the replied user's name is drawn in its own colour; -1: nowhere.
    int nameStart;
    // Counted in characters of shown: in "回复@小星:同去", a start of 2 with length 4 covers "@小星:", and
    // with the nickname "小</font>星" a length of 11 covers "@小</font>星:".
    int nameLength;
};

using Publishing = CommentFlowTable<PublishRow>;

TEST_P(Publishing, SendsTheTextWithoutMarkupOfTheUsersAndShowsTheNewCommentOnTop)
{
    const PublishRow& row = this->row();
    // One comment by u7, whose nickname comes from the row.
    openWith({ comment("c0", "u7", row.nickName) });
    if (row.reply)
        tapComment(0);
    else
        ASSERT_TRUE(textView()->becomeFirstResponder());
    keyboard()->finishAnimation();
    type(row.typed);
    server.enqueueReply(kPublish, envelope(QJsonObject{ { "userQueId", "new1" } }, 0, QStringLiteral("评论成功")));
    publish();

    // Every publish sends the session token as se, the kind code and the content id; only content
    // and userQueAnswerId change from row to row.
    EXPECT_EQ(server.lastRequest(kPublish).params, (QMap<QString, QString>{ { "content", row.sent }, { "se", "SESSION-TOKEN" },
                                                       { "type", kindCode() }, { "actId", kContentID }, { "userQueAnswerId", row.answered } }));
    ASSERT_EQ(flow->commentAry().size(), 2);
    const CommentModel& top = flow->commentAry().first();
    EXPECT_EQ(top.userQueID, QStringLiteral("new1"));
    EXPECT_EQ(top.userID, QStringLiteral("me"));
    // The new row carries an empty actID, unlike the rows from the list, which carry the content
    // id.
    EXPECT_EQ(top.actID, QString(""));
    EXPECT_EQ(top.content, row.sent);
    EXPECT_EQ(top.type, kindCode());
    EXPECT_EQ(top.nickName, QStringLiteral("本人"));
    EXPECT_EQ(top.headImgURL, QStringLiteral("http://img.example/me.png"));
    // The date is set by the flow, so the test checks only that it is present.
    EXPECT_FALSE(top.createDate.isEmpty());
    // The row shows the text as typed: markup and HTML of the user's own stay text, and only the
    // reply the app wrote colours a name.
    auto* cell = qobject_cast<CommentCell*>(table()->cellForRowAtIndexPath(IndexPath(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->commentTextView()->text(), row.shown);
    const QList<QColor> colours = drawnColours(cell->commentTextView());
    // One drawn colour for each shown character; a mismatch here means the cell's text and its
    // drawn characters differ.
    ASSERT_EQ(colours.size(), row.shown.size());
    for (int i = 0; i < colours.size(); ++i) {
        // A nameStart of -1 expects every character to be drawn in the text colour.
        const bool inName = row.nameStart >= 0 && i >= row.nameStart && i < row.nameStart + row.nameLength;
        EXPECT_EQ(colours.at(i), inName ? ReplyMarkup::kNameColor : ReplyMarkup::kTextColor) << "at " << i;
    }
    // The keyboard went down: reply mode ended and the bar is empty and cannot send.
    EXPECT_FALSE(textView()->isFirstResponder());
    EXPECT_FALSE(flow->replyModel().has_value());
    EXPECT_EQ(textView()->text(), QString());
    EXPECT_EQ(box()->placeholderLab()->text(), QString());
    EXPECT_FALSE(box()->sendBtn()->isEnabled());
    // The trail detail tells only of a refusal.
    EXPECT_EQ(frame->toastTexts(), screenRow().showsAcceptedMessage ? QStringList{ QStringLiteral("评论成功") } : QStringList());
}

// U+2060 after a "<" makes a tag the user typed inert: what the server stores shows as typed.
const QString kInert = QString(QChar(ReplyMarkup::kInertMark));

// In the reply rows, the app's font tag around "@name:" stays live. A mark goes after the "<" of a
// typed reply-coloured font tag and after the "<" of a typed closing font tag, whether it is in
// the text or in the replied nickname. The "<b>" tags and a font tag of another colour are sent as
// typed, and the shown text loses only the app's tag.
INSTANTIATE_TEST_SUITE_P(Rows, Publishing,
    ::testing::Combine(::testing::ValuesIn(kScreens),
        ::testing::Values(PublishRow{ "plain", false, QStringLiteral("小星"), QStringLiteral("期待"), QStringLiteral("期待"), QString(""),
                              QStringLiteral("期待"), -1, 0 },
            PublishRow{ "reply", true, QStringLiteral("小星"), QStringLiteral("同去"), QStringLiteral("回复<font color='#00377F'>@小星:</font>同去"),
                QStringLiteral("u7"), QStringLiteral("回复@小星:同去"), 2, 4 },
            PublishRow{ "markup typed", false, QStringLiteral("小星"), QStringLiteral("<b>粗</b></font><font color='red'>"),
                "<b>粗</b><" + kInert + "/font><font color='red'>", QString(""), QStringLiteral("<b>粗</b></font><font color='red'>"), -1, 0 },
            PublishRow{ "a reply tag typed in a plain comment", false, QStringLiteral("小星"),
                QStringLiteral("回复<font color='#00377F'>@x:</font>hi"), "回复<" + kInert + "font color='#00377F'>@x:<" + kInert + "/font>hi",
                QString(""), QStringLiteral("回复<font color='#00377F'>@x:</font>hi"), -1, 0 },
            PublishRow{ "a closing tag typed in a reply", true, QStringLiteral("小星"), QStringLiteral("a</font>b"),
                "回复<font color='#00377F'>@小星:</font>a<" + kInert + "/font>b", QStringLiteral("u7"), QStringLiteral("回复@小星:a</font>b"), 2, 4 },
            PublishRow{ "a closing tag in the replied name", true, QStringLiteral("小</font>星"), QStringLiteral("好"),
                "回复<font color='#00377F'>@小<" + kInert + "/font>星:</font>好", QStringLiteral("u7"), QStringLiteral("回复@小</font>星:好"), 2,
                11 })),
    ScreenAndRowNamed());

TEST_P(DetailCommentFlowTest, ASecondTapWhileThePublicationIsHeldSendsNothing)
{
    openWith({ comment("c0", "u7", QStringLiteral("小星")) });
    ASSERT_TRUE(textView()->becomeFirstResponder());
    keyboard()->finishAnimation();
    type(QStringLiteral("一次"));
    // A standing reply held for 400 ms keeps the first publication open while the second click
    // lands.
    server.setReply(kPublish, envelope(QJsonObject{ { "userQueId", "new1" } }, 0, {}, 400));
    clock.advance(500);
    // QTest clicks the button directly, so the second click comes while the first request is still
    // unanswered.
    QTest::mouseClick(box()->sendBtn(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kPublish, 1));
    QTest::mouseClick(box()->sendBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return flow->commentAry().size() == 2; }));
    ASSERT_TRUE(waitForIdleNetwork());
    // One request and one added row, even though the button was clicked twice.
    EXPECT_EQ(server.requestCount(kPublish), 1);
    EXPECT_EQ(flow->commentAry().size(), 2);
}

struct FailedPublishRow
{
    std::string name;
    ScriptedReply reply;
    QString toast;
};

using AFailedPublish = CommentFlowTable<FailedPublishRow>;

TEST_P(AFailedPublish, KeepsTheTextTheReplyAndTheKeyboard)
{
    openWith({ comment("c0", "u7", QStringLiteral("小星")) });
    tapComment(0);
    // Typed after the tap, so the text belongs to the reply.
    type(QStringLiteral("ok"));
    server.setReply(kPublish, row().reply);
    publish();

    EXPECT_EQ(frame->toastTexts(), QStringList{ row().toast });
    // A failed publish adds no row.
    EXPECT_EQ(flow->commentAry().size(), 1);
    EXPECT_EQ(textView()->text(), QStringLiteral("ok"));
    EXPECT_TRUE(flow->replyModel().has_value());
    EXPECT_TRUE(textView()->isFirstResponder());
}

INSTANTIATE_TEST_SUITE_P(Rows, AFailedPublish,
    ::testing::Combine(::testing::ValuesIn(kScreens),
        ::testing::Values(
            FailedPublishRow{ "refused", envelope(QJsonObject{ { "userQueId", "x" } }, 5, QStringLiteral("内容违规")), QStringLiteral("内容违规") },
            FailedPublishRow{ "no reply", dropped(), QStringLiteral("网络不太稳定哟~") })),
    ScreenAndRowNamed());

TEST_P(DetailCommentFlowTest, TheBarRisesAboveTheKeyboardAndHidingItDiscardsTheText)
{
    openWith(comments(QStringLiteral("a"), 2));
    // Here the toolbar's edit button is what makes the text view first responder.
    tapThroughWindow(host->editToolbar()->editBtn());
    ASSERT_TRUE(textView()->isFirstResponder());
    keyboard()->finishAnimation();
    // Steps time on, up to a second, until the bar has left its resting place.
    ASSERT_TRUE(clock.advanceUntil([this] { return !qFuzzyCompare(box()->top(), box()->restingTop()); }, 1000));
    clock.advance(500);
    // In the window: the keyboard's top less the bar's 104 points; in the body view under the
    // 64-point bar: 64 less again.
    const double keyboardTop = keyboard()->endFrame().top();
    EXPECT_DOUBLE_EQ(box()->top(), keyboardTop - 104 - 64);
    EXPECT_FALSE(host->maskBtn()->isHidden());

    type(QStringLiteral("半句"));
    EXPECT_TRUE(box()->sendBtn()->isEnabled());
    // A tap on the dimmed page above the bar.
    tapThroughWindow(host->maskBtn(), QPoint(host->maskBtn()->width() / 2, 20));
    keyboard()->finishAnimation();
    clock.advance(500);
    // Back at rest, the bar's top is the body height plus 64, so the bar lies below the body.
    EXPECT_DOUBLE_EQ(box()->top(), host->frameHeight() + 64);
    EXPECT_TRUE(host->maskBtn()->isHidden());
    EXPECT_EQ(textView()->text(), QString());
    EXPECT_FALSE(box()->sendBtn()->isEnabled());
}

struct CutRow
{
    std::string name;
    QString pasted;
    // How many UTF-16 units of pasted remain after the cut.
    qsizetype kept;
};

using TheInputCut = CommentFlowTable<CutRow>;

TEST_P(TheInputCut, KeepsWholeCharactersWithinFiveHundredUnits)
{
    ASSERT_TRUE(textView()->becomeFirstResponder());
    type(row().pasted);
    EXPECT_EQ(textView()->text(), row().pasted.left(row().kept));
}

// An emoji takes two UTF-16 units. One starting at unit 499 would end at 501, so the cut keeps 499
// units; one starting at 498 ends at 500 and is kept whole, and the "b" after it is cut.
INSTANTIATE_TEST_SUITE_P(Rows, TheInputCut,
    ::testing::Combine(
        ::testing::ValuesIn(kScreens), ::testing::Values(CutRow{ "501 units", QString(501, QLatin1Char('a')), 500 },
                                           CutRow{ "an emoji across the cut", QString(499, QLatin1Char('a')) + QStringLiteral("😀b"), 499 },
                                           CutRow{ "an emoji ending at the cut", QString(498, QLatin1Char('a')) + QStringLiteral("😀b"), 500 })),
    ScreenAndRowNamed());

TEST_P(DetailCommentFlowTest, CollectingTwiceFlipsTheRecordBackAndAFailureChangesNothing)
{
    if (!screenRow().collectsAndShares)
        GTEST_SKIP() << "the screen collects by itself";
    // Three one-shot replies are used up in order, and then the standing dropped reply answers the
    // fourth tap.
    server.enqueueReply(kCollect, envelope(QJsonValue()));
    server.enqueueReply(kCollect, envelope(QJsonValue()));
    server.enqueueReply(kCollect, envelope(QJsonValue(), 1002, QStringLiteral("操作失败")));
    server.setReply(kCollect, dropped());
    // The first success sets "1" and the second sets "0"; the refusal and the drop leave it at
    // "0".
    const QStringList expected{ "1", "0", "0", "0" };
    for (int i = 0; i < expected.size(); ++i) {
        tapThroughWindow(host->editToolbar()->attentionBtn());
        ASSERT_TRUE(server.waitForRequests(kCollect, i + 1));
        ASSERT_TRUE(waitForIdleNetwork());
        EXPECT_EQ(isCollect, expected.at(i)) << i;
    }
    // The keys the server has always had: the user's id and no session token.
    EXPECT_EQ(
        server.lastRequest(kCollect).params, (QMap<QString, QString>{ { "userId", "me" }, { "destType", kindCode() }, { "destId", kContentID } }));
    // Neither the refusal nor the drop shows a toast when collecting.
    EXPECT_TRUE(frame->toastTexts().isEmpty());
}

TEST_P(DetailCommentFlowTest, ACompletedShareIsToldAndReportedOnceAndACancelledOneIsNot)
{
    if (!screenRow().collectsAndShares)
        GTEST_SKIP() << "the screen shares by itself";
    // A standing accepted envelope for the share report.
    server.setEnvelope(kShare, 0);
    tapThroughWindow(host->editToolbar()->shareBtn());
    ASSERT_TRUE(waitUntil([] { return localService()->shownShareSheet() != nullptr; }));
    const ShareSheetRequest sheet = localService()->presentedSheets().last();
    EXPECT_EQ(sheet.text, QStringLiteral("「澜叶」最新娱乐资讯"));
    EXPECT_EQ(sheet.content.title(), QStringLiteral("新片定档"));
    // Choosing a target completes the share, which is then reported and told; the cancel later
    // sends nothing.
    ASSERT_TRUE(localService()->chooseTarget(QStringLiteral("wxsession")));
    ASSERT_TRUE(server.waitForRequests(kShare, 1));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(frame->toastTexts(), QStringList{ QStringLiteral("分享成功！") });
    // The report sends the share source's last field as contentId.
    EXPECT_EQ(lastParam(kShare, "contentId"), QStringLiteral("info42"));
    EXPECT_EQ(lastParam(kShare, "type"), kindCode());

    // The clock moves on three seconds before the second tap; after it the test expects no toast
    // and still only one report.
    clock.advance(3000);
    tapThroughWindow(host->editToolbar()->shareBtn());
    ASSERT_TRUE(waitUntil([] { return localService()->shownShareSheet() != nullptr; }));
    ASSERT_TRUE(localService()->cancelShareSheet());
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kShare), 1);
    EXPECT_TRUE(frame->toastTexts().isEmpty());
}

TEST_P(DetailCommentFlowTest, WithoutTheRecordTheCollectAndShareButtonsStayTheScreens)
{
    if (screenRow().collectsAndShares)
        GTEST_SKIP() << "the flow collects and shares";
    // An accepted collect reply is set so that any request would be answered, yet none is
    // expected.
    server.setEnvelope(kCollect, 0);
    tapThroughWindow(host->editToolbar()->attentionBtn());
    tapThroughWindow(host->editToolbar()->shareBtn());
    ASSERT_TRUE(waitForIdleNetwork());
    clock.advance(3000);
    EXPECT_EQ(server.requestCount(kCollect), 0);
    EXPECT_TRUE(localService()->presentedSheets().isEmpty());
}

TEST_P(DetailCommentFlowTest, AHeadOpensTheUsersOwnPageOrTheCommentersAndATagOutsideTheListNothing)
{
    QList<Route> opened;
    // Each factory records the route it is asked for and returns a bare screen.
    ScopedScreenFactory mine(Destination::Mine, [&opened](const Route& route) {
        opened << route;
        return new ViewController;
    });
    ScopedScreenFactory friendPage(Destination::FriendPage, [&opened](const Route& route) {
        opened << route;
        return new ViewController;
    });
    openWith({ comment("c0", "me", "本人"), comment("c1", "u7", "小星") });

    auto* cell = qobject_cast<CommentCell*>(table()->cellForRowAtIndexPath(IndexPath(0, 1)));
    ASSERT_NE(cell, nullptr);
    // A head button's tag is 1000 plus its row, so row 1 has tag 1001.
    EXPECT_EQ(cell->headBtn()->tag(), 1001);
    tapThroughWindow(cell->headBtn());
    // 1000 is row 0, the user's own comment, which opens Mine; 999 and 1002 fall outside the two
    // rows and open nothing.
    flow->headBtnClick(1000);
    flow->headBtnClick(999);
    flow->headBtnClick(1002);
    // Two routes: the friend page for u7 from the tap, then Mine.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0), Route::friendPage(QStringLiteral("u7")));
    EXPECT_EQ(opened.at(1), Route::to(Destination::Mine));
}

TEST_P(DetailCommentFlowTest, TheCommentButtonScrollsTheCommentsUpUnlessTheHeadFits)
{
    openWith(comments(QStringLiteral("a"), 10));
    tapThroughWindow(host->editToolbar()->commentBtn());
    ASSERT_TRUE(clock.advanceUntil([this] { return !table()->isMoving(); }, 2000));
    // The head (300) is shorter than the table: nothing moves.
    EXPECT_DOUBLE_EQ(table()->contentOffset().y(), 0);

    // A 900-point head is taller than the table, so the button now scrolls the table down to the
    // head's bottom, offset 900.
    host->headView()->setHeight(900);
    table()->setTableHeaderView(host->headView());
    tapThroughWindow(host->editToolbar()->commentBtn());
    ASSERT_TRUE(clock.advanceUntil([this] { return !table()->isMoving(); }, 2000));
    EXPECT_DOUBLE_EQ(table()->contentOffset().y(), 900);
}

// The plain suite, with each case named by its screen alone.
INSTANTIATE_TEST_SUITE_P(Screens, DetailCommentFlowTest, ::testing::ValuesIn(kScreens), RowNamed());

} // namespace
