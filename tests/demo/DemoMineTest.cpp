// The demo server's personal centre: the daily sign-in, notices and comments made from what the
// user did, a partner who answers private messages and an operator who answers feedback.
#include "DemoServerTest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

TEST_F(DemoServerTest, TheSignInCountsOnceADay)
{
    const QString session = logInDemoAccount();
    // Re-reads the details on every call, so each check sees the server's state at that moment.
    const auto points = [&] {
        return get(u"QueryUserInfoDetails"_s, { { "se", session }, { "userId", "" }, { "userInfoId", "" } }).datastr().toObject();
    };
    const int before = points().value("userAllPoint").toInt();
    EXPECT_EQ(points().value("isSignIn").toInt(), 0);

    // pointTypeId 1 is the daily sign-in. It adds 5 to userAllPoint and sets isSignIn to 1.
    const Reply first = get(u"AddPoint"_s, { { "pointTypeId", "1" }, { "se", session } });
    EXPECT_EQ(first.errorcode(), 0);
    EXPECT_FALSE(first.message().isEmpty());
    EXPECT_EQ(points().value("userAllPoint").toInt(), before + 5);
    EXPECT_EQ(points().value("isSignIn").toInt(), 1);

    // A second sign-in the same day is refused with a message, and the total stays at before + 5.
    const Reply again = get(u"AddPoint"_s, { { "pointTypeId", "1" }, { "se", session } });
    EXPECT_NE(again.errorcode(), 0);
    EXPECT_FALSE(again.message().isEmpty());
    EXPECT_EQ(points().value("userAllPoint").toInt(), before + 5);

    // An empty session gives errorcode 1, the code these tests expect for a missing login.
    EXPECT_EQ(get(u"AddPoint"_s, { { "pointTypeId", "1" }, { "se", "" } }).errorcode(), 1);
}

TEST_F(DemoServerTest, APrivateMessageIsAnsweredAndShowsAsAConversation)
{
    const QString session = logInDemoAccount();
    EXPECT_EQ(get(u"UserSendEmail"_s, { { "userId", "10002" }, { "se", session }, { "content", "你好" }, { "title", "我" } }).errorcode(), 0);
    // Empty content is refused. An empty session gives errorcode 1 whatever the content.
    EXPECT_NE(get(u"UserSendEmail"_s, { { "userId", "10002" }, { "se", session }, { "content", "" }, { "title", "我" } }).errorcode(), 0);
    EXPECT_EQ(get(u"UserSendEmail"_s, { { "userId", "10002" }, { "se", "" }, { "content", "x" }, { "title", "我" } }).errorcode(), 1);

    const QJsonArray partners = get(u"QueryMessageList"_s, { { "se", session } }).datastr().toArray();
    // The new message joins the sample account's existing exchange, so there is still exactly one
    // partner.
    ASSERT_EQ(partners.size(), 1);
    EXPECT_EQ(partners.first().toObject().value("sender").toString(), u"10002"_s);

    const QJsonArray lines
        = get(u"QueryUserNoticeGroup"_s, { { "se", session }, { "startRow", "0" }, { "pageSize", "1000" }, { "sender", "10002" }, { "type", "3" } })
              .datastr()
              .toArray();
    // Newest first: the answer, then what the user wrote, then the sample exchange of the days before.
    ASSERT_EQ(lines.size(), 5);
    // Index 0 is the answer from 10002 and index 1 the user's line. Index 4 is the oldest line of
    // the earlier exchange, also from 10002. Indexes 2 and 3 are unchecked.
    EXPECT_EQ(lines.at(0).toObject().value("sender").toString(), u"10002"_s);
    EXPECT_EQ(lines.at(1).toObject().value("content").toString(), u"你好"_s);
    EXPECT_EQ(lines.at(4).toObject().value("sender").toString(), u"10002"_s);
}

TEST_F(DemoServerTest, OnlyTheSampleAccountStartsWithAnExchange)
{
    const QString sample = logInDemoAccount();
    const auto ideas = [&](const QString& session) {
        return get(u"QueryIdeaList"_s, { { "se", session }, { "pageSize", "1000" }, { "startRow", "0" } }).datastr().toArray();
    };
    EXPECT_EQ(get(u"QueryMessageList"_s, { { "se", sample } }).datastr().toArray().size(), 1);
    // The sample account starts with one conversation and two feedback lines, while a fresh
    // third-party login starts with neither.
    EXPECT_EQ(ideas(sample).size(), 2);

    const Reply other = get(u"UserThirdLogin"_s, { { "uuid", "qq-new-fan" }, { "type", "qq" } });
    ASSERT_EQ(other.errorcode(), 0);
    // The newcomer's session is the se field of the login's datastr.
    const QString newcomer = other.datastr().toObject().value("se").toString();
    EXPECT_TRUE(get(u"QueryMessageList"_s, { { "se", newcomer } }).datastr().toArray().isEmpty());
    EXPECT_TRUE(ideas(newcomer).isEmpty());
}

TEST_F(DemoServerTest, FeedbackIsAnsweredByAnOperator)
{
    const QString session = logInDemoAccount();
    const auto ideas = [&] {
        return get(u"QueryIdeaList"_s, { { "se", session }, { "pageSize", "1000" }, { "startRow", "0" } }).datastr().toArray();
    };
    const qsizetype before = ideas().size();
    EXPECT_EQ(get(u"UserInsertIdea"_s, { { "se", session }, { "content", "闪退了" } }).errorcode(), 0);
    // Oldest first: what the user wrote, then the operator's answer.
    const QJsonArray lines = ideas();
    // Each feedback adds two lines, the user's at index before and the operator's at before + 1.
    // With 2 existing lines the new ones sit at 2 and 3.
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines.at(before).toObject().value("content").toString(), u"闪退了"_s);
    // isUserIdea tells the two apart: 1 for the user's line, 0 for the operator's.
    EXPECT_EQ(lines.at(before).toObject().value("isUserIdea").toInt(), 1);
    EXPECT_EQ(lines.at(before + 1).toObject().value("isUserIdea").toInt(), 0);
}

TEST_F(DemoServerTest, CommentsAndTheirRepliesMakeNoticesAndCommentRows)
{
    const QString session = logInDemoAccount();
    ASSERT_EQ(
        get(u"InsertUserQueNew"_s, { { "content", "好看" }, { "se", session }, { "type", "1" }, { "actId", "2001" }, { "userQueAnswerId", "" } })
            .errorcode(),
        0);
    const QJsonArray notices = get(u"QueryNoticeList"_s, { { "se", session }, { "startRow", "0" }, { "pageSize", "30" } }).datastr().toArray();
    ASSERT_FALSE(notices.isEmpty());
    // The comment on 2001 becomes the newest notice, with unionType 1 and unionId 2001.
    EXPECT_EQ(notices.first().toObject().value("unionType").toString(), u"1"_s);
    EXPECT_EQ(notices.first().toObject().value("unionId").toString(), u"2001"_s);

    const QJsonArray comments = get(u"QueryUserCommentList"_s, { { "se", session }, { "pageSize", "30" }, { "startRow", "0" } }).datastr().toArray();
    ASSERT_FALSE(comments.isEmpty());
    EXPECT_EQ(comments.first().toObject().value("content").toString(), u"好看"_s);
    // The comment was posted with type "1", but its row reads type 0.
    EXPECT_EQ(comments.first().toObject().value("type").toInt(), 0);
    // An offset past the end gives an empty page, not an error.
    EXPECT_EQ(get(u"QueryUserCommentList"_s, { { "se", session }, { "pageSize", "30" }, { "startRow", "30" } }).datastr().toArray().size(), 0);
}

TEST_F(DemoServerTest, TasksGrowWithWhatTheUserDoesAndEachRewardIsClaimedOnce)
{
    const QString session = logInDemoAccount();
    const auto load = [&] { return get(u"QueryPointTaskList"_s, { { "se", session } }); };
    // Finds a task by pointTypeId. It returns an empty object when none matches, whose values then
    // read as 0.
    const auto taskOf = [](const Reply& reply, const QString& typeId) {
        for (const QJsonValue& value : reply.datastr().toArray()) {
            if (value.toObject().value("pointTypeId").toString() == typeId)
                return value.toObject();
        }
        return QJsonObject();
    };
    // The key is spelled "pointTaks" as the server sends it. Its value reads "done/total".
    const auto progress = [&] { return get(u"QueryAnLiStarTrail"_s, { { "se", session } }).json.value("pointTaks").toString(); };
    const Reply first = load();
    ASSERT_EQ(first.errorcode(), 0);
    // Six tasks. The sign-in task has type 3 and is not yet claimed.
    EXPECT_EQ(first.datastr().toArray().size(), 6);
    EXPECT_EQ(first.json.value("signCount").toInt(), 0);
    EXPECT_EQ(taskOf(first, "1").value("type").toInt(), 3);
    EXPECT_EQ(taskOf(first, "1").value("isGot").toInt(), 0);
    // Logged in, and whatever the sample account has collected and followed.
    const QString before = progress();
    ASSERT_TRUE(before.endsWith(u"/6"_s));
    // The part before '/' is the number done, so "2/6" gives 2.
    const int doneBefore = before.section(u'/', 0, 0).toInt();
    // userAllPoint is a string in this reply, while the details reply reads it as a number.
    const int points = first.json.value("userAllPoint").toString().toInt();

    // Sharing: not done, then done twice, claimed once.
    EXPECT_NE(get(u"AddPoint"_s, { { "pointTypeId", "4" }, { "se", session } }).errorcode(), 0);
    // Shares twice, so doneTimes must read 2 before the share reward can be claimed.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(get(u"UserShare"_s, { { "contentId", "2005" }, { "type", "1" }, { "se", session } }).errorcode(), 0);
    EXPECT_EQ(taskOf(load(), "4").value("doneTimes").toInt(), 2);
    // The share reward is claimed once; a second claim and an unknown type 99 are both refused.
    EXPECT_EQ(get(u"AddPoint"_s, { { "pointTypeId", "4" }, { "se", session } }).errorcode(), 0);
    EXPECT_NE(get(u"AddPoint"_s, { { "pointTypeId", "4" }, { "se", session } }).errorcode(), 0);
    EXPECT_NE(get(u"AddPoint"_s, { { "pointTypeId", "99" }, { "se", session } }).errorcode(), 0);

    // The sign-in: the streak starts, the record reads claimed.
    EXPECT_EQ(get(u"AddPoint"_s, { { "pointTypeId", "1" }, { "se", session } }).errorcode(), 0);
    const Reply after = load();
    EXPECT_EQ(after.json.value("signCount").toInt(), 1);
    EXPECT_EQ(taskOf(after, "1").value("isGot").toInt(), 1);
    EXPECT_EQ(taskOf(after, "4").value("isGot").toInt(), 1);
    // Each claim adds 5, one for sharing and one for the sign-in.
    EXPECT_EQ(after.json.value("userAllPoint").toString().toInt(), points + 5 + 5);
    // Both claims move progress by 2, so "3/6" would become "5/6".
    EXPECT_EQ(progress(), u"%1/6"_s.arg(doneBefore + 2));

    // Without a session the task list gives errorcode 1.
    EXPECT_EQ(get(u"QueryPointTaskList"_s, { { "se", "" } }).errorcode(), 1);
}

TEST_F(DemoServerTest, ThePointsLogSpansANewYearAndGainsTheSignIn)
{
    const QString session = logInDemoAccount();
    const auto log = [&] { return get(u"QueryUserPointLogList"_s, { { "se", session }, { "startRow", "0" }, { "pageSize", "40" } }); };
    const Reply before = log();
    ASSERT_EQ(before.errorcode(), 0);
    QSet<QString> years;
    for (const QJsonValue& value : before.datastr().toArray())
        years.insert(value.toObject().value("createTime").toString().left(4));
    // The years are taken from the first four characters of createTime, and exactly two distinct
    // years must appear.
    EXPECT_EQ(years.size(), 2);
    EXPECT_EQ(before.json.value("userTodayPoint").toInt(), 0);

    ASSERT_EQ(get(u"AddPoint"_s, { { "pointTypeId", "1" }, { "se", session } }).errorcode(), 0);
    const Reply after = log();
    EXPECT_EQ(after.datastr().toArray().size(), before.datastr().toArray().size() + 1);
    // The sign-in row comes first, as the newest, and today's points go from 0 to 5.
    EXPECT_EQ(after.datastr().toArray().first().toObject().value("pointName").toString(), u"每日签到"_s);
    EXPECT_EQ(after.json.value("userTodayPoint").toInt(), 5);
}

TEST_F(DemoServerTest, FollowsAndFansListBothSidesAndTheToggleNeedsASession)
{
    const QString session = logInDemoAccount();
    const auto list = [&](const QString& userId, const QString& type) {
        QStringList ids;
        for (const QJsonValue& row :
            get(u"QueryUserAttentionList"_s, { { "se", session }, { "userId", userId }, { "type", type } }).datastr().toArray())
            ids << row.toObject().value("userId").toString();
        return ids;
    };
    // Type 0 lists whom a user follows and type 1 their fans. The session's user 10001 follows
    // 10002 and 10003 in that order.
    EXPECT_EQ(list(u"10001"_s, u"0"_s), (QStringList{ u"10002"_s, u"10003"_s }));
    EXPECT_TRUE(list(u"10002"_s, u"1"_s).contains(u"10001"_s));
    const QJsonObject fan
        = get(u"QueryUserAttentionList"_s, { { "se", session }, { "userId", "10001" }, { "type", "1" } }).datastr().toArray().first().toObject();
    EXPECT_FALSE(fan.value("nickName").toString().isEmpty());
    EXPECT_FALSE(fan.value("userInfoId").toString().isEmpty());

    EXPECT_EQ(get(u"PayOrCancelAttentionUser"_s, { { "userId", "10002" }, { "se", "" } }).errorcode(), 1);
    // The same action toggles. Since 10001 already follows 10002, this cancels the follow, which
    // drops it from both lists and sets ifMyAttention to 0.
    EXPECT_EQ(get(u"PayOrCancelAttentionUser"_s, { { "userId", "10002" }, { "se", session } }).errorcode(), 0);
    EXPECT_FALSE(list(u"10001"_s, u"0"_s).contains(u"10002"_s));
    EXPECT_FALSE(list(u"10002"_s, u"1"_s).contains(u"10001"_s));
    const QJsonObject profile
        = get(u"QueryUserInfoDetails"_s, { { "se", session }, { "userId", "10002" }, { "userInfoId", "" } }).datastr().toObject();
    EXPECT_EQ(profile.value("ifMyAttention").toInt(), 0);
}

TEST_F(DemoServerTest, EachUserHasJoinedAndCollectedActivitiesAndCollectedTrails)
{
    const QString session = logInDemoAccount();
    const auto ids = [&](const QString& action, const QString& userId, const char* key) {
        QStringList found;
        for (const QJsonValue& row :
            get(action, { { "se", session }, { "startRow", "0" }, { "pageSize", "20" }, { "userId", userId } }).datastr().toArray())
            found << row.toObject().value(QLatin1StringView(key)).toString();
        return found;
    };
    // An empty userId means the session's own user, who has joined only 3007. User 10002 has
    // joined 3007 and 3004, in that order.
    EXPECT_EQ(ids(u"QueryUserJoinAct"_s, u""_s, "actInfoId"), (QStringList{ u"3007"_s }));
    EXPECT_EQ(ids(u"QueryUserJoinAct"_s, u"10002"_s, "actInfoId"), (QStringList{ u"3007"_s, u"3004"_s }));
    // The own user has collected two activities; 10002 has collected 3007 and three trails.
    EXPECT_EQ(ids(u"QueryUserCollectAct"_s, u""_s, "actInfoId").size(), 2);
    EXPECT_EQ(ids(u"QueryUserCollectAct"_s, u"10002"_s, "actInfoId"), (QStringList{ u"3007"_s }));
    EXPECT_EQ(ids(u"QueryUserCollectStarTrail"_s, u"10002"_s, "starTrailInfoId").size(), 3);
    // One's own joined activity has its order.
    EXPECT_EQ(get(u"QueryUserJoinActDetail"_s, { { "se", session }, { "actId", "3007" } }).errorcode(), 0);
    // Without a session, even the own list gives errorcode 1.
    EXPECT_EQ(get(u"QueryUserJoinAct"_s, { { "se", "" }, { "startRow", "0" }, { "pageSize", "20" }, { "userId", "" } }).errorcode(), 1);
}
