// The follow and fans lists load the whole list at every appearance, show one's own row without a
// toggle, turn the row a confirmed toggle was made for (never a button that now shows someone
// else) and open other users' pages.
#include "MineScreen.h"

#include "content/stars/cells/MyStarCell.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "mine/lists/FocusAndFansVC.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/RoutePrinter.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives FocusAndFansVC against a scripted server: each test sets the list reply, pushes the
// screen through show(), waits for that request and for the network to go quiet, then reads cells
// back through row(). The follow endpoint is scripted just before each tap, so every toggle's
// request and reply can be checked on its own. Replies are built by envelope() around records from
// user(). The login done in SetUp supplies the session and user id that reappear in the expected
// request parameters.
const QString kList = u"QueryUserAttentionList"_s;
const QString kFollow = u"PayOrCancelAttentionUser"_s;

// Builds one list record whose userInfoId is the name prefixed with 61, so a row's expected route
// follows from its name: user(77, "他") gives userInfoId "61他". userId and followed are JSON values
// so cases can send numbers or text, and followed defaults to 0, an unfollowed row.
QJsonObject user(const QJsonValue& userId, const QString& name, const QJsonValue& followed = 0)
{
    return { { "userId", userId }, { "userInfoId", u"61"_s + name }, { "nickName", name }, { "headImg", "" }, { "ifMyAttention", followed } };
}

// Wraps datastr in a reply body. A non-zero errorcode makes a refusal while the HTTP status stays
// 200, and delayMs holds the reply back; the reload test uses the delay to let a second list
// arrive before the toggle is answered.
ScriptedReply envelope(const QJsonValue& datastr, int errorcode = 0, int delayMs = 0)
{
    const QJsonObject body{ { "errorcode", errorcode }, { "message", "m" }, { "datastr", datastr } };
    return ScriptedReply{ QJsonDocument(body).toJson(QJsonDocument::Compact), "text/html", 200, delayMs, ScriptedReply::Drop::None, {} };
}

class FollowListsTest : public MineScreen
{
protected:
    void SetUp() override
    {
        MineScreen::SetUp();
        // The logged-in id 123 is the owner expected for viewType 0 and the id the own-row test
        // sends in its rows.
        logIn(u"S-1"_s, u"123"_s);
    }

    // Takes the request count before pushing, so the wait is for this screen's own load and not
    // for one left over from an earlier push in the same test. The defaults make a follow list of
    // another user, 9.
    FocusAndFansVC* show(const ScriptedReply& list, int type = 0, int viewType = 1, const QString& userId = u"9"_s)
    {
        server.setReply(kList, list);
        const int before = server.requestCount(kList);
        auto* screen = new FocusAndFansVC;
        screen->setType(type);
        screen->setViewType(viewType);
        screen->setUserId(userId);
        push(screen);
        EXPECT_TRUE(server.waitForRequests(kList, before + 1));
        EXPECT_TRUE(waitForIdleNetwork());
        return screen;
    }

    // qobject_cast yields null if the cell at that row of section 0 is not a MyStarCell, so
    // callers read rows only after the list has loaded.
    static MyStarCell* row(FocusAndFansVC* screen, int index)
    {
        return qobject_cast<MyStarCell*>(screen->fFTableView()->cellForRowAtIndexPath(IndexPath(0, index)));
    }
};

// Gives an empty string when the title view is absent or is not a QLabel, so a wrong title shows
// up as a failed comparison instead of a crash.
QString titleOf(ViewController* screen)
{
    auto* label = qobject_cast<QLabel*>(screen->navigationItem()->titleView());
    return label ? label->text() : QString();
}

} // namespace

TEST_F(FollowListsTest, WhoseListAndWhichListChooseTitleOwnerAndType)
{
    // viewType 0 is expected to send the logged-in 123 as owner and any other viewType the given
    // 9. In the last case a viewType of 2 reads as another user's list and a type of 5 is sent as
    // 1.
    const struct
    {
        int viewType;
        int type;
        const char* title;
        const char* owner;
        const char* typeSent;
    } cases[] = {
        { 0, 0, "我关注的", "123", "0" },
        { 0, 1, "我的粉丝", "123", "1" },
        { 1, 0, "TA关注的", "9", "0" },
        { 1, 1, "TA的粉丝", "9", "1" },
        { 2, 5, "TA的粉丝", "9", "1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        FocusAndFansVC* screen = show(envelope(QJsonArray{}), c.type, c.viewType);
        EXPECT_EQ(titleOf(screen), QString::fromUtf8(c.title));
        EXPECT_EQ(server.lastRequest(kList).params,
            (QMap<QString, QString>{ { "se", "S-1" }, { "userId", QString::fromUtf8(c.owner) }, { "type", QString::fromUtf8(c.typeSent) } }));
        // Pops the screen so the next case pushes a fresh one onto the same stack.
        frame->stack(0)->popViewControllerAnimated(false);
    }
}

TEST_F(FollowListsTest, OnesOwnRowHasNoToggleAndOpensNothingWhetherTheIdIsANumberOrText)
{
    recordRoutes({ Destination::FriendPage });
    // Rows 0 and 1 carry the logged-in id as a number and as text; row 2 is another user who is
    // already followed.
    FocusAndFansVC* screen = show(envelope(QJsonArray{ user(123, u"我"_s), user(u"123"_s, u"也是我"_s), user(77, u"他"_s, 1) }));
    ASSERT_EQ(screen->dataArr().size(), 3);
    EXPECT_TRUE(row(screen, 0)->stateBtn()->isHidden());
    EXPECT_TRUE(row(screen, 1)->stateBtn()->isHidden());
    EXPECT_FALSE(row(screen, 2)->stateBtn()->isHidden());
    EXPECT_TRUE(row(screen, 2)->stateBtn()->isSelected());

    TableView* table = screen->fFTableView();
    // The selection must be cleared after each tap, and only row 2 may record a route, so exactly
    // one FriendPage route is expected.
    for (int index : { 0, 1, 2 }) {
        tapRowThroughWindow(table, IndexPath(0, index));
        EXPECT_TRUE(table->indexPathsForSelectedRows().isEmpty());
    }
    EXPECT_EQ(opened, (QList<Route>{ Route::friendPage(u"77"_s, u"61他"_s) }));
}

TEST_F(FollowListsTest, EachConfirmedToggleTurnsItsRowAndARefusedOneTurnsNothing)
{
    FocusAndFansVC* screen = show(envelope(QJsonArray{ user(5, u"甲"_s, 0), user(6, u"乙"_s, 1) }));
    // Sets the follow reply before the tap and waits for one more request than before, so each tap
    // is counted on its own. The ASSERTs return only from the lambda, not from the test.
    const auto tap = [&](int index, const ScriptedReply& reply) {
        server.setReply(kFollow, reply);
        const int before = server.requestCount(kFollow);
        tapThroughWindow(row(screen, index)->stateBtn());
        ASSERT_TRUE(server.waitForRequests(kFollow, before + 1));
        ASSERT_TRUE(waitForIdleNetwork());
    };
    // An accepted reply turns row 0 on, both in its button and in the model's ifMyAttention; the
    // second accepted tap turns it off again.
    tap(0, envelope(QJsonObject{}));
    EXPECT_EQ(server.lastRequest(kFollow).params, (QMap<QString, QString>{ { "se", "S-1" }, { "userId", "5" } }));
    EXPECT_TRUE(row(screen, 0)->stateBtn()->isSelected());
    EXPECT_TRUE(MyStarModel::followFlag(screen->dataArr().at(0).ifMyAttention));
    tap(0, envelope(QJsonObject{}));
    EXPECT_FALSE(row(screen, 0)->stateBtn()->isSelected());

    // Row 1 starts followed. A refusal (errorcode 3) and an HTTP 500 must both leave it selected
    // and show no toast.
    tap(1, envelope(QJsonObject{}, 3));
    EXPECT_TRUE(row(screen, 1)->stateBtn()->isSelected());
    tap(1, ScriptedReply{ {}, "text/html", 500 });
    EXPECT_TRUE(row(screen, 1)->stateBtn()->isSelected());
    EXPECT_TRUE(frame->toastTexts().isEmpty());
}

TEST_F(FollowListsTest, AToggleAnsweredAfterAReloadNeverFlipsTheRowThatNowShowsSomeoneElse)
{
    FocusAndFansVC* screen = show(envelope(QJsonArray{ user(5, u"甲"_s, 0), user(6, u"乙"_s, 0) }));
    // The 300 ms delay keeps the follow reply pending while the list is loaded again in the new
    // order.
    server.setReply(kFollow, envelope(QJsonObject{}, 0, 300));
    tapThroughWindow(row(screen, 0)->stateBtn());
    ASSERT_TRUE(server.waitForRequests(kFollow, 1));
    // The list comes again, in another order, already showing the follow of 甲.
    server.setReply(kList, envelope(QJsonArray{ user(6, u"乙"_s, 0), user(5, u"甲"_s, 1) }));
    screen->requestData();
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    ASSERT_TRUE(waitForIdleNetwork());
    // Once the late follow reply for 甲 lands, row 0 now shows 乙 and must stay unselected. Row 1
    // shows 甲 as selected, taken from the reloaded list itself.
    EXPECT_EQ(row(screen, 0)->model().nickName, u"乙"_s);
    EXPECT_FALSE(row(screen, 0)->stateBtn()->isSelected());
    EXPECT_TRUE(row(screen, 1)->stateBtn()->isSelected());
}

TEST_F(FollowListsTest, EveryAppearanceLoadsTheListAndAnEmptyListEmptiesIt)
{
    FocusAndFansVC* screen = show(envelope(QJsonArray{ user(5, u"甲"_s) }));
    ASSERT_EQ(screen->fFTableView()->numberOfRowsInSection(0), 1);
    server.setReply(kList, envelope(QJsonArray{}));
    // Pushing and popping another screen makes the list screen appear again, and that appearance
    // is expected to send a second list request.
    frame->stack(0)->pushViewController(new ViewController, false);
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(screen->dataArr().isEmpty());
    EXPECT_EQ(screen->fFTableView()->numberOfRowsInSection(0), 0);

    // A refusal keeps what was shown.
    server.setReply(kList, envelope(QJsonArray{ user(5, u"甲"_s) }, 2));
    // The refused reply carries one row, yet dataArr must stay empty: a non-zero errorcode must
    // not replace the rows already held.
    screen->requestData();
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(screen->dataArr().isEmpty());
}

TEST_F(FollowListsTest, NoTableBeforeAFirstListAndAFailureIsToldInTheScreen)
{
    // An HTTP 500 on the first load must show the failure toast and create no table.
    FocusAndFansVC* screen = show(ScriptedReply{ {}, "text/html", 500 });
    EXPECT_EQ(screen->fFTableView(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return frame->toastTexts().contains(u"加载失败"_s); }));
    // A refused second load carrying a row must still leave the table uncreated.
    server.setReply(kList, envelope(QJsonArray{ user(5, u"甲"_s) }, 2));
    screen->requestData();
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(screen->fFTableView(), nullptr);
}
