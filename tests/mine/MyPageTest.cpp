// The mine page's header follows the server's details, the daily sign-in answers with the
// server's message, and the menu opens its screens for a logged-in user only.
#include "MineScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "mine/messages/MessageViewController.h"
#include "mine/page/MyCell.h"
#include "mine/page/MyViewController.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/RoutePrinter.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonObject>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the mine page against a scripted server. Each test logs in a session, scripts the replies
// for the details query (kDetails) and the sign-in (kAddPoint) by action name, and shows a fresh
// MyViewController. It then waits on a label, a toast or a request count before asserting. The
// details reply fills the header labels and the sign-in button. A granted sign-in fetches the
// details again, while a refused or failed one does not. A parameterised suite replays
// expired-session replies for both actions, with the asking session either still current or
// already replaced by another login.
const QString kDetails = u"QueryUserInfoDetails"_s;
const QString kAddPoint = u"AddPoint"_s;

class MyPageTest : public MineScreen
{
protected:
    // Returns the page just pushed; callers that read the header script kDetails before calling
    // this, because the page's details request goes out as it appears.
    MyViewController* show() { return showNew<MyViewController>(); }
    // Opens every screen the page may open as a bare page, noting the route.
    void recordRoutes()
    {
        MineScreen::recordRoutes({ Destination::ProfileEditor, Destination::FocusAndFans, Destination::MyStarTrace, Destination::MyActivity,
            Destination::FollowedStars, Destination::Settings });
    }
};

} // namespace

// attentionedCount arrives as an empty string and must show as 0. Each count label is styled with
// its first character at size 17 and its last at size 14. For example, "关注  1234" has eight
// characters, so index 0 is checked at 17 and index 7 at 14.
TEST_F(MyPageTest, TheDetailsFillTheHeaderAndTheCounts)
{
    logIn(u"S-1"_s, u"u1"_s);
    server.setEnvelope(kDetails, 0,
        QJsonObject{ { "nickName", "小叶" }, { "attentionCount", 1234 }, { "attentionedCount", "" }, { "userAllPoint", 88 }, { "isSignIn", 0 } });
    MyViewController* page = show();
    // The score label stays empty until the details reply lands, so its filling is the signal that
    // the whole header has been written.
    ASSERT_TRUE(waitUntil([&] { return !page->scoreLab()->text().isEmpty(); }));
    EXPECT_EQ(page->scoreLab()->text(), u"累计积分：88"_s);
    EXPECT_EQ(page->myName()->text(), u"小叶"_s);
    // isSignIn 0 leaves the sign-in button enabled.
    EXPECT_TRUE(page->signInBtn()->isEnabled());
    const auto checkCount = [](Label* label, const QString& text) {
        const AttributedString styled = label->attributedText();
        EXPECT_EQ(styled.text(), text);
        EXPECT_EQ(styled.attributesAt(0).fontSize, 17);
        EXPECT_EQ(styled.attributesAt(int(text.size()) - 1).fontSize, 14);
    };
    checkCount(page->focusLabel(), u"关注  1234"_s);
    checkCount(page->fansLabel(), u"粉丝  0"_s);
}

TEST_F(MyPageTest, ThePointsLineWaitsForTheFirstReplyAndShowsNothingForAMissingTotal)
{
    logIn(u"S-1"_s, u"u1"_s);
    // The reply is held 200 ms so the empty label can be seen first. It is served as text/html and
    // still parsed as JSON. Its datastr has no userAllPoint, so the label ends with the prefix
    // alone.
    server.setReply(kDetails, ScriptedReply{ R"({"errorcode":0,"datastr":{"nickName":"小叶"}})", "text/html", 200, 200 });
    MyViewController* page = show();
    EXPECT_TRUE(page->scoreLab()->text().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !page->scoreLab()->text().isEmpty(); }));
    EXPECT_EQ(page->scoreLab()->text(), u"累计积分："_s);
}

TEST_F(MyPageTest, IsSignInOneAsNumberOrTextDisablesTheButton)
{
    logIn(u"S-1"_s, u"u1"_s);
    // Both the number 1 and the string "1" count as signed in. userAllPoint is sent as a string
    // here.
    for (const QJsonValue& value : { QJsonValue(1), QJsonValue(u"1"_s) }) {
        server.setEnvelope(kDetails, 0, QJsonObject{ { "isSignIn", value }, { "userAllPoint", "5" } });
        // Each pass pushes a new page over the previous one, so the wait reads the page just
        // shown.
        MyViewController* page = show();
        ASSERT_TRUE(waitUntil([&] { return !page->signInBtn()->isEnabled(); }));
        EXPECT_EQ(page->signInBtn()->currentTitle(), u"已签到"_s);
    }
}

TEST_F(MyPageTest, TheSignInShowsTheServersMessageAndFetchesAgainOnlyWhenGranted)
{
    logIn(u"S-1"_s, u"u1"_s);
    server.setEnvelope(kDetails, 0, QJsonObject{ { "isSignIn", 0 } });
    MyViewController* page = show();
    // Waiting for the first details request and then for an idle network makes the later count of
    // one details request cover this load alone.
    ASSERT_TRUE(server.waitForRequests(kDetails, 1));
    ASSERT_TRUE(waitForIdleNetwork());

    // Refused: the message, no fetch.
    server.setEnvelope(kAddPoint, 3, QJsonValue(QJsonValue::Undefined), u"今天已签到"_s);
    // The tap goes through the window, so the button must be visible and enabled for it to reach
    // the page.
    tapThroughWindow(page->signInBtn());
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(u"今天已签到"_s); }));
    // The sign-in sends pointTypeId 1 together with the session id as se.
    EXPECT_EQ(server.lastRequest(kAddPoint).params, (QMap<QString, QString>{ { "pointTypeId", "1" }, { "se", "S-1" } }));
    ASSERT_TRUE(waitForIdleNetwork());
    // Error code 3 is a refusal: its message is toasted, but the details are not fetched again.
    EXPECT_EQ(server.requestCount(kDetails), 1);

    // Granted: the message, then the details again, which disable the button.
    server.setEnvelope(kAddPoint, 0, QJsonValue(QJsonValue::Undefined), u"签到成功"_s);
    // Scripted before the tap because a granted sign-in reloads the details right away. Its
    // isSignIn "1" is what disables the button, and its total of 6 replaces the score.
    server.setEnvelope(kDetails, 0, QJsonObject{ { "isSignIn", "1" }, { "userAllPoint", "6" } });
    tapThroughWindow(page->signInBtn());
    // The button turning off proves the reload has landed, so the toast and the score can be read
    // directly after.
    ASSERT_TRUE(waitUntil([&] { return !page->signInBtn()->isEnabled(); }));
    EXPECT_TRUE(frame->toastTexts().contains(u"签到成功"_s));
    EXPECT_EQ(page->scoreLab()->text(), u"累计积分：6"_s);
}

TEST_F(MyPageTest, AFailedSignInSaysSo)
{
    logIn(u"S-1"_s, u"u1"_s);
    server.setEnvelope(kDetails, 0, QJsonObject{ { "isSignIn", 0 } });
    MyViewController* page = show();
    ASSERT_TRUE(waitForIdleNetwork());

    // Drop::BeforeReply ends the request with no answer, and the page reports this as "签到失败".
    server.setReply(kAddPoint, ScriptedReply{ {}, "text/html", 200, 0, ScriptedReply::Drop::BeforeReply });
    tapThroughWindow(page->signInBtn());
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(u"签到失败"_s); }));
    ASSERT_TRUE(waitForIdleNetwork());
    // A failed sign-in, like a refused one, leaves the details at their single first fetch.
    EXPECT_EQ(server.requestCount(kDetails), 1);
}

namespace {

// One row of the expired-session table: which request gets the expired reply, and whether another
// login replaces the session before that reply arrives.
struct ExpiredCase
{
    // Used both by PrintTo and as the generated test name, so it must stay a valid gtest name made
    // of letters, digits and underscores.
    const char* name;
    // Either kDetails or kAddPoint; the test branches on it to decide when the expired reply is
    // queued.
    QString action;
    // What the page says of an ordinary failure of that request.
    QString ownNotice;
    // Whether the session the request was asked with is still the current one when the reply comes.
    bool current;
    // Lets gtest print a failing row by its name rather than by its raw bytes.
    friend void PrintTo(const ExpiredCase& c, std::ostream* os) { *os << c.name; }
};

class MyPageExpiredTest : public MyPageTest, public ::testing::WithParamInterface<ExpiredCase>
{
};

} // namespace

// The session's end is told by the client alone (请重新登录, and only when it was the current
// session): the page adds no failure notice of its own. (For the current session the client's
// notice comes last and takes the one toast: the rows of an ended session are those that would
// show a notice of the page's own.)
TEST_P(MyPageExpiredTest, AnExpiredReplyShowsNoNoticeOfThePagesOwn)
{
    const ExpiredCase& c = GetParam();
    // Held long enough for the next login to come first.
    const ScriptedReply expired{ R"({"errorcode":1,"message":"会话过期"})", "text/html", 200, 1000 };
    logIn(u"S-1"_s, u"u1"_s);
    server.setEnvelope(kDetails, 0, QJsonObject{ { "isSignIn", 0 } });
    // Queued before show() so that the page's very first details load is the request that receives
    // the expired reply.
    if (c.action == kDetails)
        server.enqueueReply(kDetails, expired);
    MyViewController* page = show();
    if (c.action == kAddPoint) {
        // The page's own details load has to finish first, so that the expired reply goes to the
        // sign-in alone.
        ASSERT_TRUE(waitForIdleNetwork());
        server.enqueueReply(kAddPoint, expired);
        tapThroughWindow(page->signInBtn());
    }
    // The request is out under S-1. Logging in as S-2 during the 1000 ms hold makes the reply
    // belong to a session that has ended.
    ASSERT_TRUE(server.waitForRequests(c.action, 1));
    if (!c.current)
        logIn(u"S-2"_s, u"u2"_s);

    ASSERT_TRUE(waitForIdleNetwork());
    // Draining both the network and the queued calls ensures that any toast the reply causes has
    // already been posted before the list is read.
    ASSERT_TRUE(waitForQueuedCalls());
    const QStringList toasts = frame->toastTexts();
    EXPECT_FALSE(toasts.contains(c.ownNotice)) << toasts.join(u", "_s).toStdString();
    EXPECT_FALSE(toasts.contains(u"会话过期"_s));
    EXPECT_EQ(toasts.contains(u"请重新登录"_s), c.current);
    // An expired reply for the current session clears the session to empty. For an ended session,
    // S-2 is left untouched.
    EXPECT_EQ(LoginInfo::sharedInstance().session(), c.current ? u""_s : u"S-2"_s);
}

INSTANTIATE_TEST_SUITE_P(Requests, MyPageExpiredTest,
    ::testing::Values(ExpiredCase{ "DetailsOfTheCurrentSession", kDetails, u"加载失败"_s, true },
        ExpiredCase{ "DetailsOfAnEndedSession", kDetails, u"加载失败"_s, false },
        ExpiredCase{ "SignInOfTheCurrentSession", kAddPoint, u"签到失败"_s, true },
        ExpiredCase{ "SignInOfAnEndedSession", kAddPoint, u"签到失败"_s, false }),
    [](const ::testing::TestParamInfo<ExpiredCase>& info) { return std::string(info.param.name); });

// The reply is held 300 ms so the page is popped before it arrives; the nickname must still reach
// LoginInfo.
TEST_F(MyPageTest, ALateDetailsReplyStillReachesTheSessionAfterThePageHasGone)
{
    logIn(u"S-1"_s, u"u1"_s);
    server.setReply(kDetails, ScriptedReply{ R"({"errorcode":0,"datastr":{"nickName":"晚到"}})", "text/html", 200, 300 });
    show();
    ASSERT_TRUE(server.waitForRequests(kDetails, 1));
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([&] { return LoginInfo::sharedInstance().nickName() == u"晚到"_s; }));
}

TEST_F(MyPageTest, ALateDetailsReplyForAnEarlierSessionWritesNothing)
{
    server.setReply(kDetails,
        ScriptedReply{ R"({"errorcode":0,"datastr":{"userId":"u1","nickName":"一号","phone":"13800000001","isSignIn":1}})", "text/html", 200, 300 });
    // A QPointer, so that ASSERT_TRUE(page) in the checks catches the page having been deleted.
    QPointer<MyViewController> page;
    whileAReplyIsHeldTheSessionEnds(
        kDetails, [&] { page = show(); },
        [](bool anotherLogin) {
            if (anotherLogin)
                LoginInfo::sharedInstance().setNickName(u"二号"_s);
        },
        [&](bool anotherLogin) {
            const LoginInfo& session = LoginInfo::sharedInstance();
            // The held reply for account u1 must leave the current user id, nickname and phone as
            // they are. It must also leave the page's name untouched and its button enabled, even
            // though that reply carries isSignIn 1.
            EXPECT_EQ(session.userID(), anotherLogin ? u"u2"_s : u""_s);
            EXPECT_EQ(session.nickName(), anotherLogin ? u"二号"_s : u""_s);
            EXPECT_EQ(session.userPhone(), u""_s);
            ASSERT_TRUE(page);
            EXPECT_NE(page->myName()->text(), u"一号"_s);
            EXPECT_TRUE(page->signInBtn()->isEnabled());
            // Nor on disk: the next launch finds nothing of the first account.
            LoginInfo::reloadForTesting();
            EXPECT_EQ(LoginInfo::sharedInstance().userPhone(), u""_s);
            EXPECT_EQ(LoginInfo::sharedInstance().userID(), anotherLogin ? u"u2"_s : u""_s);
        });
}

TEST_F(MyPageTest, TheDetailsFailureIsToldOnTheMainWindow)
{
    logIn(u"S-1"_s, u"u1"_s);
    server.setReply(kDetails, ScriptedReply{ {}, "text/html", 200, 0, ScriptedReply::Drop::BeforeReply });
    show();
    // A dropped details request is reported with the "加载失败" toast.
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(u"加载失败"_s); }));
}

TEST_F(MyPageTest, MenuRowsOpenTheirScreensForALoggedInUserAndAreAlwaysDeselected)
{
    recordRoutes();
    MyViewController* page = show();
    TableView* table = page->mTableView();
    // Three sections holding one, three and one rows; IndexPath(1, 0) is the first row of the
    // middle section.
    ASSERT_EQ(page->dataArray(), (QList<QStringList>{ { u"消息"_s }, { u"星踪"_s, u"活动"_s, u"明星"_s }, { u"设置"_s } }));

    // Nobody logged in: the login screen, nothing opened, the row deselected.
    tapRowThroughWindow(table, IndexPath(1, 0));
    // With no session, the tap presents the login stack instead of recording a route, and the row
    // is still deselected.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(table->indexPathsForSelectedRows().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return frame->presentedLoginStack() != nullptr; }));
    // Dismissed so that the later taps reach the page and not the login stack.
    frame->presentedLoginStack()->dismissViewController(false);

    logIn(u"S-1"_s, u"u1"_s);
    // Each tap opens a screen; backTo then returns to the page, so the next tap hits the same
    // table.
    for (const IndexPath& path : { IndexPath(1, 0), IndexPath(1, 1), IndexPath(1, 2), IndexPath(2, 0) }) {
        tapRowThroughWindow(table, path);
        EXPECT_TRUE(table->indexPathsForSelectedRows().isEmpty());
        backTo(page);
    }
    EXPECT_EQ(
        opened, (QList<Route>{ Route::myStarTrace(0), Route::myActivity(0), Route::to(Destination::FollowedStars), Route::settings({}, {}, {}) }));

    // The message row is not among the recorded destinations, so it is checked by the type of the
    // screen on top of the stack.
    tapRowThroughWindow(table, IndexPath(0, 0));
    EXPECT_TRUE(qobject_cast<MessageViewController*>(frame->stack(0)->topViewController()));
}

TEST_F(MyPageTest, TheCountsOpenTheFollowsAndTheFansAndTheHeadImageTheEditor)
{
    recordRoutes();
    logIn(u"S-1"_s, u"u1"_s);
    MyViewController* page = show();
    for (Button* button : { page->focusButton(), page->fansButton(), page->editButton() }) {
        tapThroughWindow(button);
        backTo(page);
    }
    // The focus and fans buttons open the same destination, with first argument 0 for follows and
    // 1 for fans.
    EXPECT_EQ(opened, (QList<Route>{ Route::focusAndFans(0, 0), Route::focusAndFans(1, 0), Route::to(Destination::ProfileEditor) }));
}

// One cell is refreshed in place three times, as a table reuses it. Each call must add or remove
// the divider by whether the row is the last of its section. Row 0 of the two-row section gets a
// divider. Row 1 of that section does not, and neither does the only row of section 0.
TEST(MyCellTest, EveryRowButTheLastOfItsSectionHasADivider)
{
    const QList<QStringList> menu{ { u"a"_s }, { u"b"_s, u"c"_s } };
    MyCell cell;
    cell.refreshCellWithIconImg(u"my_star"_s, u"b"_s, menu, IndexPath(1, 0), true);
    EXPECT_NE(cell.separator(), nullptr);
    EXPECT_EQ(cell.iconLabel()->text(), u"b"_s);
    // Reused for the last row: no divider left over.
    cell.refreshCellWithIconImg(u"my_star"_s, u"c"_s, menu, IndexPath(1, 1), true);
    EXPECT_EQ(cell.separator(), nullptr);
    cell.refreshCellWithIconImg(u"my_star"_s, u"a"_s, menu, IndexPath(0, 0), true);
    EXPECT_EQ(cell.separator(), nullptr);
}
