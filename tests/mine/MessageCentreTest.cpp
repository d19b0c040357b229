// The message centre loads its three lists together, pages notices and comments by 30 rows without
// skipping any, tells each list's failures its own way and opens what a row concerns.
#include "MineScreen.h"

#include "core/session/LoginInfo.h"
#include "mine/messages/MessageViewController.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/ManualClock.h"
#include "support/RoutePrinter.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tests MessageViewController, whose notices, conversations and comments lists sit as pages in one
// horizontal scroll view, chosen by title buttons above an underline marker. show() waits for the
// first request of all three lists and for the network to go quiet. Later loads are driven by
// calling the screen's pull-up, pull-down and request methods directly. Each test starts logged
// in, and taps on rows that lead to detail or chat screens are recorded in opened. The union tests
// put one record in both the notices and the comments lists and expect the same route from each.
const QString kNotices = u"QueryNoticeList"_s;
const QString kConversations = u"QueryMessageList"_s;
const QString kComments = u"QueryUserCommentList"_s;

// Builds count notice rows numbered from from. The title and unionId carry the number, so a row's
// position can be read back: notices(30, 60) gives rows 60 to 89.
QJsonArray notices(int count, int from = 0)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(QJsonObject{ { "title", u"通知%1"_s.arg(from + i) }, { "unionType", "1" }, { "unionId", QString::number(from + i) } });
    return rows;
}

class MessageCentreTest : public MineScreen
{
protected:
    void SetUp() override
    {
        MineScreen::SetUp();
        logIn(u"S-1"_s, u"u1"_s);
        // Detail and chat screens reached from rows are recorded instead of shown.
        recordRoutes({ Destination::ActivityDetail, Destination::TrailDetail, Destination::NewsDetail, Destination::Feedback });
    }

    MessageViewController* show()
    {
        auto* screen = showNew<MessageViewController>();
        EXPECT_TRUE(server.waitForRequests(kNotices, 1));
        EXPECT_TRUE(server.waitForRequests(kConversations, 1));
        EXPECT_TRUE(server.waitForRequests(kComments, 1));
        EXPECT_TRUE(waitForIdleNetwork());
        return screen;
    }
    // Brings the given list page into view through its title button and the page scroll view.
    void showList(MessageViewController* screen, int page) { showPage(screen->titleButton(page), screen->bgScrolView(), page); }
};

} // namespace

TEST_F(MessageCentreTest, OpeningSendsTheThreeRequestsAndSwitchingNone)
{
    server.setEnvelope(kNotices, 0, notices(3));
    MessageViewController* screen = show();
    // Notices and comments both ask for the first 30 rows; conversations send only the session.
    EXPECT_EQ(server.lastRequest(kNotices).params, (QMap<QString, QString>{ { "se", "S-1" }, { "startRow", "0" }, { "pageSize", "30" } }));
    EXPECT_EQ(server.lastRequest(kConversations).params, (QMap<QString, QString>{ { "se", "S-1" } }));
    EXPECT_EQ(server.lastRequest(kComments).params, (QMap<QString, QString>{ { "se", "S-1" }, { "pageSize", "30" }, { "startRow", "0" } }));
    EXPECT_EQ(screen->notiData().size(), 3);

    // The manual clock lets each marker move run its course. After 300 ms the underline's left
    // edge must sit at 8 + 69 × page, for example 146 for page 2.
    ManualClock clock;
    for (int page : { 2, 1, 0 }) {
        tapThroughWindow(screen->titleButton(page));
        clock.advance(300);
        EXPECT_EQ(screen->underLine()->left(), 8 + 69 * page);
    }
    // Switching pages by title sends nothing beyond the three opening requests.
    EXPECT_EQ(server.requests().size(), 3);
}

TEST_F(MessageCentreTest, ASwipeThatComesToRestMovesTheMarker)
{
    MessageViewController* screen = show();
    ManualClock clock;
    ScrollView* pages = screen->bgScrolView();
    // A swipe counts as finished once the scroll view is neither moving nor being dragged.
    const auto resting = [pages] { return !pages->isMoving() && !pages->isDragging(); };
    const struct
    {
        Swipe swipe;
        int page;
    } swipes[] = { { Swipe::Left, 1 }, { Swipe::Left, 2 }, { Swipe::Right, 1 }, { Swipe::Right, 0 } };
    for (const auto& s : swipes) {
        SCOPED_TRACE(s.page);
        swipeThroughWindow(pages, s.swipe);
        // Allows up to 2000 ms for the swipe to settle, then 300 ms more for the marker. The
        // offset must then land on a whole page, for example one frame width for page 1.
        ASSERT_TRUE(clock.advanceUntil(resting, 2000));
        clock.advance(300);
        EXPECT_DOUBLE_EQ(pages->contentOffset().x(), s.page * pages->frameWidth());
        EXPECT_EQ(screen->underLine()->left(), 8 + 69 * s.page);
    }
}

TEST_F(MessageCentreTest, PullUpsAskFor30Then60AndAFailedPageIsAskedForAgain)
{
    // A full first page of 30 rows makes the next pull-up ask from row 30.
    server.setEnvelope(kNotices, 0, notices(30));
    MessageViewController* screen = show();
    screen->notificationPullUp();
    ASSERT_TRUE(server.waitForRequests(kNotices, 2));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.lastRequest(kNotices).params.value("startRow"), u"30"_s);

    // Refused: the message in the screen, the offset given back.
    server.setEnvelope(kNotices, 5, QJsonValue(QJsonValue::Undefined), u"稍后再试"_s);
    screen->notificationPullUp();
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(u"稍后再试"_s); }));
    // After the 30-row second page the next start is 60. The refused pull-up must give that offset
    // back, so the next try asks for 60 again.
    EXPECT_EQ(server.lastRequest(kNotices).params.value("startRow"), u"60"_s);
    // Failed: the toast on the main window, the offset given back.
    server.setReply(kNotices, ScriptedReply{ {}, "text/html", 200, 0, ScriptedReply::Drop::BeforeReply });
    screen->notificationPullUp();
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(u"获取数据失败"_s); }));
    EXPECT_EQ(server.lastRequest(kNotices).params.value("startRow"), u"60"_s);

    ASSERT_TRUE(waitForIdleNetwork());
    server.setEnvelope(kNotices, 0, notices(30, 60));
    screen->notificationPullUp();
    // Only now does the page at 60 land, giving 90 rows with no gap, and the footer must return to
    // idle.
    ASSERT_TRUE(waitUntil([&] { return screen->notiData().size() == 90; }));
    EXPECT_EQ(server.lastRequest(kNotices).params.value("startRow"), u"60"_s);
    EXPECT_EQ(screen->notiData().size(), 90);
    EXPECT_EQ(screen->notiTabView()->refreshFooter()->state(), RefreshComponent::State::Idle);
}

TEST_F(MessageCentreTest, AnEmptyPageShowsTheNoticeOnlyWhileNoRowsAreHeld)
{
    server.setEnvelope(kNotices, 0, notices(30));
    server.setEnvelope(kComments, 0, QJsonArray());
    MessageViewController* screen = show();
    // The empty comments list shows its notice label, while the notices list, holding 30 rows,
    // must have none.
    EXPECT_EQ(screen->noticeLabel(2)->text(), u"暂无评论"_s);
    EXPECT_EQ(screen->noticeLabel(0), nullptr);

    server.setEnvelope(kNotices, 0, QJsonArray());
    // An empty pull-up must add nothing, keep the 30 rows without a notice, and not set the footer
    // to no more data.
    screen->notificationPullUp();
    ASSERT_TRUE(server.waitForRequests(kNotices, 2));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(screen->noticeLabel(0), nullptr);
    EXPECT_EQ(screen->notiData().size(), 30);
    EXPECT_NE(screen->notiTabView()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);

    // A pull-down coming back empty: the list empty with its notice; rows later take it away.
    screen->notificationPullDown();
    ASSERT_TRUE(server.waitForRequests(kNotices, 3));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(screen->notiData().isEmpty());
    ASSERT_NE(screen->noticeLabel(0), nullptr);
    EXPECT_EQ(screen->noticeLabel(0)->text(), u"暂无通知"_s);
    server.setEnvelope(kNotices, 0, notices(2));
    screen->notificationPullDown();
    ASSERT_TRUE(server.waitForRequests(kNotices, 4));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(screen->noticeLabel(0), nullptr);
    EXPECT_EQ(screen->notiData().size(), 2);
}

TEST_F(MessageCentreTest, APullDownSupersedesThePageInFlight)
{
    server.setEnvelope(kNotices, 0, notices(30));
    MessageViewController* screen = show();
    // The queued reply to the pull-up is held back 300 ms, so the pull-down, which asks from row
    // 0, goes out while that reply is still pending.
    server.enqueueReply(
        kNotices, ScriptedReply{ QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "datastr", notices(30, 30) } }).toJson(), "text/html", 200, 300 });
    screen->notificationPullUp();
    ASSERT_TRUE(server.waitForRequests(kNotices, 2));
    server.setEnvelope(kNotices, 0, notices(4, 100));
    screen->notificationPullDown();
    ASSERT_TRUE(server.waitForRequests(kNotices, 3));
    EXPECT_EQ(server.lastRequest(kNotices).params.value("startRow"), u"0"_s);
    ASSERT_TRUE(waitForIdleNetwork());
    // Only the pull-down's four rows, starting at 通知100, may remain; the late page for rows 30
    // onward must not be added.
    ASSERT_EQ(screen->notiData().size(), 4);
    EXPECT_EQ(screen->notiData().first().title, u"通知100"_s);
}

TEST_F(MessageCentreTest, EachListTellsItsFailureItsOwnWay)
{
    server.setEnvelope(kNotices, 0, notices(1));
    // Conversations fail at the network and comments are refused with a message. Only the network
    // failure toast is expected, the comments list shows no notice label, and its header must stop
    // refreshing.
    server.setReply(kConversations, ScriptedReply{ {}, "text/html", 200, 0, ScriptedReply::Drop::BeforeReply });
    server.setEnvelope(kComments, 4, QJsonValue(QJsonValue::Undefined), u"评论出错"_s);
    MessageViewController* screen = show();
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(u"获取数据失败"_s); }));
    EXPECT_FALSE(frame->toastTexts().contains(u"评论出错"_s));
    EXPECT_EQ(screen->noticeLabel(2), nullptr);
    EXPECT_FALSE(screen->commentTabView()->refreshHeader()->isRefreshing());
}

TEST_F(MessageCentreTest, ConversationsAreReplacedWholeAndOpenThePrivateChat)
{
    const QJsonArray partners{ QJsonObject{ { "sender", "u7" }, { "nickName", "小七" }, { "content", "在吗" } },
        QJsonObject{ { "sender", "u8" }, { "nickName", "小八" } } };
    server.setEnvelope(kConversations, 0, partners);
    MessageViewController* screen = show();
    // A second conversation load with the same two partners must replace the list and leave two
    // rows, not four.
    screen->message_requestData();
    ASSERT_TRUE(server.waitForRequests(kConversations, 2));
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_EQ(screen->messageData().size(), 2);
    showList(screen, 1);
    // Row 1 must open the private chat with that row's sender and nickname.
    tapRowThroughWindow(screen->messageTabView(), IndexPath(0, 1));
    EXPECT_EQ(opened, (QList<Route>{ Route::feedback(0, u"u8"_s, u"小八"_s) }));
}

// One case holds the test's name, the unionType and unionId to put in the record, and the expected
// route, or none. Undefined leaves the key out.
struct UnionRow
{
    std::string name;
    QJsonValue unionType;
    QJsonValue unionId;
    std::optional<Route> expected;
};

class MessageCentreUnionTest : public MessageCentreTest, public ::testing::WithParamInterface<UnionRow>
{
};

TEST_P(MessageCentreUnionTest, ANoticeAndACommentOpenWhatTheyConcern)
{
    const UnionRow& row = GetParam();
    QJsonObject record{ { "title", "t" }, { "content", "c" } };
    // An undefined value leaves the key out, while a null value is inserted as JSON null, so the
    // missing and null cases differ.
    if (!row.unionType.isUndefined())
        record.insert("unionType", row.unionType);
    if (!row.unionId.isUndefined())
        record.insert("unionId", row.unionId);
    server.setEnvelope(kNotices, 0, QJsonArray{ record });
    server.setEnvelope(kComments, 0, QJsonArray{ record });
    MessageViewController* screen = show();
    tapRowThroughWindow(screen->notiTabView(), IndexPath(0, 0));
    backTo(screen);
    showList(screen, 2);
    tapRowThroughWindow(screen->commentTabView(), IndexPath(0, 0));
    // Each list is tapped once, so a case with a route expects that route twice, and every other
    // case expects nothing.
    const QList<Route> expected = row.expected ? QList<Route>{ *row.expected, *row.expected } : QList<Route>{};
    EXPECT_EQ(opened, expected);
}

// Types 0, 1 and 2 open activity, trail and news details, with a number form among them. Another
// type, or a type or id that is missing, empty or null, opens nothing.
INSTANTIATE_TEST_SUITE_P(Unions, MessageCentreUnionTest,
    ::testing::Values(UnionRow{ "activity", u"0"_s, u"a1"_s, Route::activityDetail(u"a1"_s) },
        UnionRow{ "trail as number", 1, 77, Route::trailDetail(u"77"_s) }, UnionRow{ "news", u"2"_s, u"n3"_s, Route::newsDetail(u"n3"_s) },
        UnionRow{ "another type", u"3"_s, u"x"_s, std::nullopt },
        UnionRow{ "missing type", QJsonValue(QJsonValue::Undefined), u"a1"_s, std::nullopt }, UnionRow{ "empty type", u""_s, u"a1"_s, std::nullopt },
        UnionRow{ "missing id", u"1"_s, QJsonValue(QJsonValue::Undefined), std::nullopt }, UnionRow{ "empty id", u"1"_s, u""_s, std::nullopt },
        UnionRow{ "null type", QJsonValue(QJsonValue::Null), u"a1"_s, std::nullopt },
        UnionRow{ "null id", u"1"_s, QJsonValue(QJsonValue::Null), std::nullopt }),
    RowNamed());
