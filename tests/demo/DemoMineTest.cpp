// The demo server's personal centre: the daily sign-in, notices and comments made from what the
// user did, a partner who answers private messages and an operator who answers feedback.
#include "DemoServerTest.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

TEST_F(DemoServerTest, TheSignInCountsOnceADay)
{
    const QString session = logInDemoAccount();
    const auto points = [&] {
        return get(u"QueryUserInfoDetails"_s, { { "se", session }, { "userId", "" }, { "userInfoId", "" } }).datastr().toObject();
    };
    const int before = points().value("userAllPoint").toInt();
    EXPECT_EQ(points().value("isSignIn").toInt(), 0);

    const Reply first = get(u"AddPoint"_s, { { "pointTypeId", "1" }, { "se", session } });
    EXPECT_EQ(first.errorcode(), 0);
    EXPECT_FALSE(first.message().isEmpty());
    EXPECT_EQ(points().value("userAllPoint").toInt(), before + 5);
    EXPECT_EQ(points().value("isSignIn").toInt(), 1);

    const Reply again = get(u"AddPoint"_s, { { "pointTypeId", "1" }, { "se", session } });
    EXPECT_NE(again.errorcode(), 0);
    EXPECT_FALSE(again.message().isEmpty());
    EXPECT_EQ(points().value("userAllPoint").toInt(), before + 5);

    EXPECT_EQ(get(u"AddPoint"_s, { { "pointTypeId", "1" }, { "se", "" } }).errorcode(), 1);
}

TEST_F(DemoServerTest, APrivateMessageIsAnsweredAndShowsAsAConversation)
{
    const QString session = logInDemoAccount();
    EXPECT_EQ(get(u"UserSendEmail"_s, { { "userId", "10002" }, { "se", session }, { "content", "你好" }, { "title", "我" } }).errorcode(), 0);
    EXPECT_NE(get(u"UserSendEmail"_s, { { "userId", "10002" }, { "se", session }, { "content", "" }, { "title", "我" } }).errorcode(), 0);
    EXPECT_EQ(get(u"UserSendEmail"_s, { { "userId", "10002" }, { "se", "" }, { "content", "x" }, { "title", "我" } }).errorcode(), 1);

    const QJsonArray partners = get(u"QueryMessageList"_s, { { "se", session } }).datastr().toArray();
    ASSERT_EQ(partners.size(), 1);
    EXPECT_EQ(partners.first().toObject().value("sender").toString(), u"10002"_s);

    const QJsonArray lines
        = get(u"QueryUserNoticeGroup"_s, { { "se", session }, { "startRow", "0" }, { "pageSize", "1000" }, { "sender", "10002" }, { "type", "3" } })
              .datastr()
              .toArray();
    ASSERT_EQ(lines.size(), 2);
    // Newest first: the answer, then what the user wrote.
    EXPECT_EQ(lines.at(0).toObject().value("sender").toString(), u"10002"_s);
    EXPECT_EQ(lines.at(1).toObject().value("content").toString(), u"你好"_s);
}

TEST_F(DemoServerTest, FeedbackIsAnsweredByAnOperator)
{
    const QString session = logInDemoAccount();
    EXPECT_TRUE(get(u"QueryIdeaList"_s, { { "se", session }, { "pageSize", "1000" }, { "startRow", "0" } }).datastr().toArray().isEmpty());
    EXPECT_EQ(get(u"UserInsertIdea"_s, { { "se", session }, { "content", "闪退了" } }).errorcode(), 0);
    const QJsonArray lines = get(u"QueryIdeaList"_s, { { "se", session }, { "pageSize", "1000" }, { "startRow", "0" } }).datastr().toArray();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).toObject().value("isUserIdea").toInt(), 1);
    EXPECT_EQ(lines.at(1).toObject().value("isUserIdea").toInt(), 0);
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
    EXPECT_EQ(notices.first().toObject().value("unionType").toString(), u"1"_s);
    EXPECT_EQ(notices.first().toObject().value("unionId").toString(), u"2001"_s);

    const QJsonArray comments = get(u"QueryUserCommentList"_s, { { "se", session }, { "pageSize", "30" }, { "startRow", "0" } }).datastr().toArray();
    ASSERT_FALSE(comments.isEmpty());
    EXPECT_EQ(comments.first().toObject().value("content").toString(), u"好看"_s);
    EXPECT_EQ(comments.first().toObject().value("type").toInt(), 0);
    EXPECT_EQ(get(u"QueryUserCommentList"_s, { { "se", session }, { "pageSize", "30" }, { "startRow", "30" } }).datastr().toArray().size(), 0);
}
