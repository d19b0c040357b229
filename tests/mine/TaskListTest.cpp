// The task list follows the server's tasks: the header's points, streak and sign-in, the rows'
// buttons by their counts, and claims that reload the list when granted.
#include "MineScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "mine/tasks/FindTableFootView.h"
#include "mine/tasks/TaskListCell.h"
#include "mine/tasks/TaskListCellDelegate.h"
#include "mine/tasks/TaskListVC.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tests the task list screen, TaskListVC, and its row cell, TaskListCell, against scripted
// QueryPointTaskList and AddPoint replies. task() builds one record and leaves out any count or id
// given as undefined. load() wraps the records with a streak count and an optional total. The
// fixture logs in S-1, and shown() waits for the record label to fill, since the header stays
// empty until the first reply. The cell tests drive a cell directly with a ClaimRecorder as its
// delegate. The screen tests tap through the window and watch toasts, request counts and reloads.
const QString kTasks = u"QueryPointTaskList"_s;
const QString kAddPoint = u"AddPoint"_s;

// An undefined value is skipped rather than inserted, so a test can build a record that lacks that
// key entirely.
QJsonObject task(const QString& name, int type, const QJsonValue& done, const QJsonValue& daily, const QJsonValue& isGot, const QJsonValue& typeId)
{
    QJsonObject record{ { "pointName", name }, { "pointDescribe", name + u"，每天一次"_s }, { "type", type }, { "pointAward", 5 } };
    for (const auto& [key, value] :
        { std::pair{ "doneTimes", done }, std::pair{ "pointDailyTimes", daily }, std::pair{ "isGot", isGot }, std::pair{ "pointTypeId", typeId } }) {
        if (!value.isUndefined())
            record.insert(QLatin1String(key), value);
    }
    return record;
}

// Type 3, with 0 done of 1 a day; typeId defaults to 1.
QJsonObject signInRecord(const QJsonValue& isGot, const QJsonValue& typeId = 1) { return task(u"签到"_s, 3, 0, 1, isGot, typeId); }

QJsonObject load(const QJsonArray& records, int signCount = 0, const QJsonValue& points = 120)
{
    QJsonObject envelope{ { "errorcode", 0 }, { "message", "ok" }, { "signCount", signCount }, { "datastr", records } };
    // Passing an undefined total drops userAllPoint from the envelope entirely.
    if (!points.isUndefined())
        envelope.insert("userAllPoint", points);
    return envelope;
}

class TaskListTest : public MineScreen
{
protected:
    void SetUp() override
    {
        MineScreen::SetUp();
        logIn(u"S-1"_s, u"u1"_s);
    }

    TaskListVC* show(const QJsonObject& envelope)
    {
        server.setReply(kTasks, json(envelope));
        return showNew<TaskListVC>();
    }
    // Shows the screen and waits for its first load to land.
    TaskListVC* shown(const QJsonObject& envelope)
    {
        TaskListVC* screen = show(envelope);
        EXPECT_TRUE(waitUntil([&] { return !screen->recordLab()->text().isEmpty(); }));
        EXPECT_TRUE(waitForIdleNetwork());
        return screen;
    }
    TaskListCell* row(TaskListVC* screen, int section, int item)
    {
        // Laying out first makes the row's cell exist before it is looked up.
        screen->taskTableView()->layoutIfNeeded();
        return qobject_cast<TaskListCell*>(screen->taskTableView()->cellForRowAtIndexPath(IndexPath(section, item)));
    }
};

// Collects the pointName of each claim the cell hands to its delegate.
struct ClaimRecorder : TaskListCellDelegate
{
    void getAwardClickWithModel(const TaskListModel& model) override { claimed << model.pointName; }
    QStringList claimed;
};

} // namespace

TEST(TaskListCellTest, TheButtonFollowsTheCountsAndOnlyAClaimableRewardTaps)
{
    struct Case
    {
        const char* name;
        int type;
        QJsonValue done, daily, isGot;
        QString title;
        bool filled, bordered, claims;
    };
    const QJsonValue none(QJsonValue::Undefined);
    // When done equals daily with isGot 0, the claim is offered; isGot 1, as a number or as text,
    // shows "已完成". Below daily shows the fraction. With no daily count, one done can be claimed
    // and none done shows "未完成". A daily count of 0 with nothing done can still be claimed. Done
    // above daily leaves the title empty.
    const Case cases[] = {
        { "claimed", 0, 3, 3, 1, u"已完成"_s, false, true, false },
        { "claimed as text", 0, 3, 3, "1", u"已完成"_s, false, true, false },
        { "two of three", 0, 2, 3, 0, u"2/3"_s, true, false, false },
        { "three of three", 0, 3, 3, 0, u"领取奖励"_s, false, true, true },
        { "same text, number and text", 0, 3, "3", 0, u"领取奖励"_s, false, true, true },
        { "once, no daily count", 1, 1, none, 0, u"领取奖励"_s, false, true, true },
        { "not done, no daily count", 1, 0, none, 0, u"未完成"_s, true, false, false },
        { "not done, daily count 0", 1, 0, 0, 0, u"领取奖励"_s, false, true, true },
        { "more than asked", 0, 4, 3, 0, QString(), false, false, false },
    };
    ClaimRecorder recorder;
    TaskListCell cell(u"cell"_s);
    cell.setDelegate(&recorder);
    // Given a size and shown, so that the simulated click reaches the button.
    cell.resize(375, 56);
    cell.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.claimed.clear();
        cell.setCellValueWithModel(TaskListModel::instanceFromDic(task(QString::fromUtf8(c.name), c.type, c.done, c.daily, c.isGot, 7)), 1);
        EXPECT_EQ(cell.stateBtn()->currentTitle(), c.title);
        // "Filled" means a background that is not transparent; "bordered" means a border drawn in
        // the title's colour.
        EXPECT_EQ(cell.stateBtn()->backgroundColor().alpha() != 0, c.filled);
        EXPECT_EQ(cell.stateBtn()->borderWidth() > 0, c.bordered);
        if (c.bordered) {
            EXPECT_EQ(cell.stateBtn()->borderColor(), cell.stateBtn()->currentTitleColor());
        }
        // Every case is clicked, but only the rows marked as claims may reach the recorder.
        QTest::mouseClick(cell.stateBtn(), Qt::LeftButton);
        EXPECT_EQ(recorder.claimed.size(), c.claims ? 1 : 0);
    }
}

TEST(TaskListCellTest, DescriptionsAreCutAtTheFirstChineseComma)
{
    // The description is cut before the first "，"; a leading comma therefore gives an empty
    // string.
    EXPECT_EQ(TaskListModel::shortDescription(u"分享一次，可得积分，每天"_s), u"分享一次"_s);
    EXPECT_EQ(TaskListModel::shortDescription(u"评论一条"_s), u"评论一条"_s);
    EXPECT_EQ(TaskListModel::shortDescription(u"，开头"_s), QString());
    // Input that is not an object gives a default model.
    EXPECT_EQ(TaskListModel::instanceFromDic(QJsonArray{ 1 }), TaskListModel());
}

TEST_F(TaskListTest, TheHeaderWaitsForTheFirstReplyThenShowsTotalStreakAndGroups)
{
    // Held 200 ms so the screen's state before the reply can be checked first.
    server.setReply(kTasks,
        json(load({ task(u"登录"_s, 0, 1, 1, 0, 2), task(u"分享"_s, 1, 0, 3, 0, 3), task(u"其他"_s, 5, 0, 1, 0, 4), task(u"评论"_s, 0, 0, 2, 0, 5) },
                 12, "860"),
            200));
    auto* screen = new TaskListVC;
    frame->stack(0)->pushViewController(screen, false);
    EXPECT_TRUE(screen->recordLab()->text().isEmpty());
    EXPECT_EQ(screen->signInNoticeLab()->attributedText().text(), u"已连续签到 0 天"_s);
    EXPECT_EQ(screen->taskTableView()->numberOfSections(), 0);

    ASSERT_TRUE(waitUntil([&] { return !screen->recordLab()->text().isEmpty(); }));
    EXPECT_EQ(screen->recordLab()->text(), u"860"_s);
    // The total is also written to LoginInfo, taken as the text "860" that the server sent.
    EXPECT_EQ(LoginInfo::sharedInstance().userAllPoint(), u"860"_s);
    const AttributedString streak = screen->signInNoticeLab()->attributedText();
    EXPECT_EQ(streak.text(), u"已连续签到 12 天"_s);
    // In "已连续签到 12 天", only indexes 6 and 7, the digits of 12, are coloured 253,208,0. The space
    // at index 5 and the one at index 8 stay white.
    EXPECT_EQ(streak.attributesAt(5).color, QColor(255, 255, 255));
    EXPECT_EQ(streak.attributesAt(6).color, QColor(253, 208, 0));
    EXPECT_EQ(streak.attributesAt(7).color, QColor(253, 208, 0));
    EXPECT_EQ(streak.attributesAt(8).color, QColor(255, 255, 255));

    // Other types are dropped; the groups keep the server's order.
    ASSERT_EQ(screen->taskTableView()->numberOfSections(), 2);
    EXPECT_EQ(screen->taskTableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(screen->taskTableView()->numberOfRowsInSection(1), 1);
    TaskListCell* login = row(screen, 0, 0);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->iconImg()->frame(), QRectF(15, 14, 22, 28));
    EXPECT_EQ(login->noticeLab()->text(), u"登录"_s);
    EXPECT_FALSE(login->topLine()->isHidden());
    TaskListCell* comment = row(screen, 0, 1);
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->titleLab()->text(), u"评论"_s);
    EXPECT_EQ(comment->iconImg()->frame(), QRectF(15, 17, 22, 22));
    EXPECT_TRUE(comment->topLine()->isHidden());

    // No sign-in record: the button stays on without a reward, and a tap asks for nothing.
    EXPECT_TRUE(screen->signInBtnBg()->isEnabled());
    EXPECT_EQ(screen->signInBtn()->currentTitle(), QString());
    tapThroughWindow(screen->signInBtn());
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kAddPoint), 0);
    EXPECT_EQ(screen->tableFootView()->lineBottom(), 216);
}

TEST_F(TaskListTest, AReplyWithoutATotalKeepsTheSessionsAndAListlessReplyShowsItsMessage)
{
    // The reply has no userAllPoint, so the session's own 40 is kept and is also what the label
    // shows. The string datastr toasts the message and leaves no sections, while the streak still
    // updates to 3.
    LoginInfo::sharedInstance().setUserAllPoint(u"40"_s);
    QJsonObject envelope = load({}, 3, QJsonValue(QJsonValue::Undefined));
    envelope.insert("datastr", "no tasks");
    envelope.insert("message", "任务维护中");
    TaskListVC* screen = shown(envelope);
    EXPECT_EQ(LoginInfo::sharedInstance().userAllPoint(), u"40"_s);
    EXPECT_EQ(screen->recordLab()->text(), u"40"_s);
    EXPECT_EQ(screen->signInNoticeLab()->attributedText().text(), u"已连续签到 3 天"_s);
    EXPECT_TRUE(frame->toastTexts().contains(u"任务维护中"_s));
    EXPECT_EQ(screen->taskTableView()->numberOfSections(), 0);
}

TEST_F(TaskListTest, TheSignInClaimsItsRecordAndTurnsOffForGood)
{
    struct Case
    {
        const char* name;
        QJsonValue typeId;
        QString sent;
    };
    // Covers a record with its own pointTypeId, 9, and one without an id, where 1 is sent instead.
    // Each case's message is its name, so the toast of each pass can be told apart.
    for (const Case& c : { Case{ "own id", 9, u"9"_s }, Case{ "no id", QJsonValue(QJsonValue::Undefined), u"1"_s } }) {
        SCOPED_TRACE(c.name);
        TaskListVC* screen = shown(load({ signInRecord(0, c.typeId), task(u"分享"_s, 1, 0, 3, 0, 3) }));
        EXPECT_TRUE(screen->signInBtn()->isEnabled());
        EXPECT_EQ(screen->signInBtn()->currentTitle(), u"（+5积分）"_s);

        server.setEnvelope(kAddPoint, 0, QJsonValue(QJsonValue::Undefined), QString::fromUtf8(c.name));
        // The reload still reports isGot 0; the test checks that this does not turn the button
        // back on.
        server.setReply(kTasks, json(load({ signInRecord(0, c.typeId) }, 1, 125)));
        const int loads = server.requestCount(kTasks);
        tapThroughWindow(screen->signInBtn());
        ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(QString::fromUtf8(c.name)); }));
        EXPECT_EQ(server.lastRequest(kAddPoint).params, (QMap<QString, QString>{ { "pointTypeId", c.sent }, { "se", "S-1" } }));
        // Signed in at once, and the reload (still saying "not claimed") does not turn it back on.
        EXPECT_FALSE(screen->signInBtnBg()->isEnabled());
        EXPECT_EQ(screen->signInBtnBg()->currentTitle(), u"已签到"_s);
        ASSERT_TRUE(server.waitForRequests(kTasks, loads + 1));
        ASSERT_TRUE(waitUntil([&] { return screen->recordLab()->text() == u"125"_s; }));
        EXPECT_FALSE(screen->signInBtn()->isEnabled());
        // Popped so the next case pushes a fresh screen.
        frame->stack(0)->popViewControllerAnimated(false);
        ASSERT_TRUE(waitForIdleNetwork());
    }
}

TEST_F(TaskListTest, AClaimedSignInShowsSignedInOnArrivalAndTapsDoNothing)
{
    // isGot given as the text "1" marks the sign-in as already claimed.
    TaskListVC* screen = shown(load({ signInRecord("1") }));
    EXPECT_FALSE(screen->signInBtnBg()->isEnabled());
    EXPECT_EQ(screen->signInIcon()->frame(), QRectF(42, 14, 24, 18));
    tapThroughWindow(screen->signInBtn());
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kAddPoint), 0);
}

TEST_F(TaskListTest, ARowsClaimAnsweredRefusedFailedOrExpired)
{
    TaskListVC* screen
        = shown(load({ signInRecord(0), task(u"评论"_s, 0, 2, 2, 0, 6), task(u"无编号"_s, 0, 1, 1, 0, QJsonValue(QJsonValue::Undefined)) }));
    // The type-3 sign-in record is not a table row, so row (0, 0) is 评论.
    TaskListCell* comment = row(screen, 0, 0);
    ASSERT_TRUE(comment);
    const int loads = server.requestCount(kTasks);

    // Refused: the message, nothing reloaded.
    server.setEnvelope(kAddPoint, 3, QJsonValue(QJsonValue::Undefined), u"已领取过"_s);
    tapThroughWindow(comment->stateBtn());
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(u"已领取过"_s); }));
    EXPECT_EQ(server.lastRequest(kAddPoint).params.value("pointTypeId"), u"6"_s);

    // Failed: "失败".
    server.setReply(kAddPoint, ScriptedReply{ {}, "text/html", 500, 0, ScriptedReply::Drop::None, {} });
    tapThroughWindow(comment->stateBtn());
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(u"失败"_s); }));

    // A record without its own id is never claimed.
    TaskListCell* noId = row(screen, 0, 1);
    ASSERT_TRUE(noId);
    EXPECT_EQ(noId->stateBtn()->currentTitle(), u"领取奖励"_s);
    tapThroughWindow(noId->stateBtn());
    ASSERT_TRUE(waitForIdleNetwork());
    // Two AddPoint requests so far, the refused one and the failed one; the tap on the record
    // without an id sent nothing.
    EXPECT_EQ(server.requestCount(kAddPoint), 2);

    // Answered: the message and a reload; the sign-in stays on.
    server.setEnvelope(kAddPoint, 0, QJsonValue(QJsonValue::Undefined), u"领取成功"_s);
    // The reload marks 评论 as claimed with isGot 1 and raises the total to 130.
    server.setReply(kTasks, json(load({ signInRecord(0), task(u"评论"_s, 0, 2, 2, 1, 6) }, 0, 130)));
    tapThroughWindow(comment->stateBtn());
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(u"领取成功"_s); }));
    ASSERT_TRUE(waitUntil([&] { return screen->recordLab()->text() == u"130"_s; }));
    EXPECT_TRUE(screen->signInBtn()->isEnabled());
    TaskListCell* claimed = row(screen, 0, 0);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->stateBtn()->currentTitle(), u"已完成"_s);

    // Expired: the client's own words only, and no reload.
    server.setEnvelope(kAddPoint, 1, QJsonValue(QJsonValue::Undefined), u"会话过期"_s);
    tapThroughWindow(screen->signInBtn());
    // This is the fourth AddPoint request, after the refused, failed and granted ones.
    ASSERT_TRUE(server.waitForRequests(kAddPoint, 4));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_FALSE(frame->toastTexts().contains(u"会话过期"_s));
    // Only the granted claim reloaded the list; refused, failed and expired claims did not.
    EXPECT_EQ(server.requestCount(kTasks), loads + 1);
}

TEST_F(TaskListTest, ALateLoadStillReachesTheSessionAfterTheScreenHasGone)
{
    LoginInfo::sharedInstance().setUserAllPoint(u"1"_s);
    // Held 300 ms so the screen is popped before the reply arrives; the total 777 must still reach
    // LoginInfo.
    server.setReply(kTasks, json(load({}, 0, 777), 300));
    auto* screen = new TaskListVC;
    frame->stack(0)->pushViewController(screen, false);
    ASSERT_TRUE(server.waitForRequests(kTasks, 1));
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([&] { return LoginInfo::sharedInstance().userAllPoint() == u"777"_s; }));
}

TEST_F(TaskListTest, ALatePointsReplyForAnEarlierSessionWritesNothing)
{
    server.setReply(kTasks, json(load({}, 0, 777), 300));
    // Whether or not another account logs in while the request is held, the first session's 777
    // total is dropped, both in memory and in what a reload from storage finds.
    whileAReplyIsHeldTheSessionEnds(
        kTasks, [&] { frame->stack(0)->pushViewController(new TaskListVC, false); },
        [](bool anotherLogin) {
            if (anotherLogin)
                LoginInfo::sharedInstance().setUserAllPoint(u"5"_s);
        },
        [](bool anotherLogin) {
            EXPECT_EQ(LoginInfo::sharedInstance().userAllPoint(), anotherLogin ? u"5"_s : u""_s);
            // Nor on disk: a missing total loads as "0".
            LoginInfo::reloadForTesting();
            EXPECT_EQ(LoginInfo::sharedInstance().userAllPoint(), anotherLogin ? u"5"_s : u"0"_s);
        });
}
