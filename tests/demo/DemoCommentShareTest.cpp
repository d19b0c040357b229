// The comment, collect and share actions of the demo server for every kind of content that the
// detail screens show.
#include "DemoServerTest.h"

#include "support/RowName.h"

#include <QJsonArray>

namespace {

// One content item to comment on: name labels the test instance, kind goes out as type or
// destType, and id goes out as actId or destId.
struct CommentedRow
{
    const char* name;
    const char* kind; // the `type` / `destType` code
    const char* id;
};

// One item for each of kinds 0, 1 and 2; each test below runs once per row.
const CommentedRow kCommented[] = {
    { "activity", "0", "3001" },
    { "trail", "1", "2005" },
    { "news", "2", "5002" },
};

class DemoCommentTest : public DemoServerTest, public testing::WithParamInterface<CommentedRow>
{
protected:
    // Fetches the row's comments, starting at row startRow and holding at most pageSize entries.
    QJsonArray commentPage(int startRow, int pageSize) const
    {
        return get(QStringLiteral("QueryUserQueByActId"),
            { { QStringLiteral("startRow"), QString::number(startRow) }, { QStringLiteral("pageSize"), QString::number(pageSize) },
                { QStringLiteral("actId"), QString::fromLatin1(GetParam().id) }, { QStringLiteral("type"), QString::fromLatin1(GetParam().kind) } })
            .datastr()
            .toArray();
    }

    // Posts a comment on the row's content under session. An empty answerUserId makes a plain
    // comment, and a user id makes a reply to that user. It returns the whole Reply so callers can
    // check the error code and message.
    Reply publish(const QString& session, const QString& content, const QString& answerUserId) const
    {
        return get(QStringLiteral("InsertUserQueNew"),
            { { QStringLiteral("content"), content }, { QStringLiteral("se"), session },
                { QStringLiteral("type"), QString::fromLatin1(GetParam().kind) }, { QStringLiteral("actId"), QString::fromLatin1(GetParam().id) },
                { QStringLiteral("userQueAnswerId"), answerUserId } });
    }

    // Flips the collect state of the row's content for user 10001 and returns isCollect: 1 right
    // after collecting, 0 right after cancelling. 10001 is also the userId the tests expect on the
    // demo account's own comments.
    QString collect() const
    {
        return get(QStringLiteral("AddOrCancelCollect"),
            { { QStringLiteral("userId"), QStringLiteral("10001") }, { QStringLiteral("destType"), QString::fromLatin1(GetParam().kind) },
                { QStringLiteral("destId"), QString::fromLatin1(GetParam().id) } })
            .datastr()
            .toObject()
            .value(QStringLiteral("isCollect"))
            .toString();
    }
};

// Takes one string field from each object, in order; an element that lacks the key adds an empty
// string.
QStringList texts(const QJsonArray& list, const char* key)
{
    QStringList found;
    for (const QJsonValue& value : list)
        found << value.toObject().value(QLatin1String(key)).toString();
    return found;
}

} // namespace

TEST_P(DemoCommentTest, SampleCommentsAndRepliesComeNewestFirstPageByPage)
{
    // A page of 100 is taken as the full sample list and serves as the reference for both the
    // order check and the paging check.
    const QJsonArray all = commentPage(0, 100);
    ASSERT_GE(all.size(), 2);
    const QStringList dates = texts(all, "createDate");
    // Reverse iterators make is_sorted require a non-increasing order: dates c, b, a read
    // backwards as a, b, c and pass. The dates are compared as text.
    EXPECT_TRUE(std::is_sorted(dates.crbegin(), dates.crend())) << dates.join(QLatin1Char(',')).toStdString();
    // The sample holds a reply: its markup names the answered user, whose id comes with it.
    bool hasReply = false;
    for (const QJsonValue& value : all) {
        const QJsonObject comment = value.toObject();
        // Only entries that carry an answered user's id count, and their content must open with
        // the same reply markup that the next test publishes.
        if (!comment.value(QStringLiteral("userQueAnswerId")).toString().isEmpty())
            hasReply = hasReply || comment.value(QStringLiteral("content")).toString().startsWith(QStringLiteral("回复<font color='#00377F'>@"));
    }
    EXPECT_TRUE(hasReply);

    // Pages of one row follow one another without gap or overlap, and the last page is empty.
    QJsonArray paged;
    // Each one-row page must hold exactly the entry at that position in the full list; a skipped
    // or repeated row makes paged differ from all.
    for (int row = 0; row < all.size(); ++row) {
        const QJsonArray page = commentPage(row, 1);
        ASSERT_EQ(page.size(), 1) << row;
        paged.append(page.first());
    }
    EXPECT_EQ(paged, all);
    EXPECT_TRUE(commentPage(int(all.size()), 10).isEmpty());
}

TEST_P(DemoCommentTest, ACommentAndAReplyArePublishedOnTopAndCollectingToggles)
{
    const QString session = logInDemoAccount();
    // The plain comment goes in first, so the reply becomes the newest entry and the plain comment
    // sits second on the top page.
    ASSERT_EQ(publish(session, QStringLiteral("第一条"), QString()).errorcode(), 0);
    const QString reply = QStringLiteral("回复<font color='#00377F'>@夏天的风:</font>同去");
    const Reply published = publish(session, reply, QStringLiteral("10003"));
    ASSERT_EQ(published.errorcode(), 0);
    // What the detail screens toast once the comment is in.
    EXPECT_EQ(published.message(), QStringLiteral("评论成功"));
    const QString newId = published.datastr().toObject().value(QStringLiteral("userQueId")).toString();

    const QJsonArray top = commentPage(0, 2);
    ASSERT_EQ(top.size(), 2);
    const QJsonObject newest = top.first().toObject();
    EXPECT_EQ(newest.value(QStringLiteral("userQueId")).toString(), newId);
    EXPECT_EQ(newest.value(QStringLiteral("content")).toString(), reply);
    EXPECT_EQ(newest.value(QStringLiteral("userQueAnswerId")).toString(), QStringLiteral("10003"));
    EXPECT_EQ(newest.value(QStringLiteral("userId")).toString(), QStringLiteral("10001"));
    EXPECT_EQ(top.at(1).toObject().value(QStringLiteral("content")).toString(), QStringLiteral("第一条"));

    // A reply to nobody known is refused and not listed.
    EXPECT_NE(publish(session, QStringLiteral("回复谁"), QStringLiteral("99999")).errorcode(), 0);
    // The top entry is still the earlier reply, which shows the refused reply was not stored ahead
    // of it.
    EXPECT_EQ(commentPage(0, 1).first().toObject().value(QStringLiteral("userQueId")).toString(), newId);

    // Two calls flip the state there and back. The first must report 1, so the content has to
    // start uncollected for this user.
    EXPECT_EQ(collect(), QStringLiteral("1"));
    EXPECT_EQ(collect(), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DemoCommentTest, testing::ValuesIn(kCommented), rowName<CommentedRow>);

namespace {

// One content item to share; the kinds go beyond those commented on, adding 3 and 10.
struct SharedRow
{
    const char* name;
    const char* kind;
    const char* id;
};

const SharedRow kShared[] = {
    { "activity", "0", "3002" },
    { "trail", "1", "2001" },
    { "news", "2", "5001" },
    { "live_room", "3", "4001" },
    { "itinerary", "10", "101" },
};

class DemoShareTest : public DemoServerTest, public testing::WithParamInterface<SharedRow>
{
protected:
    // Shares the given content id under the row's kind with an empty session, so no logged-in user
    // is involved.
    Reply share(const QString& id) const
    {
        return get(
            QStringLiteral("UserShare"), { { QStringLiteral("contentId"), id }, { QStringLiteral("type"), QString::fromLatin1(GetParam().kind) },
                                             { QStringLiteral("se"), QString() } });
    }
};

} // namespace

TEST_P(DemoShareTest, EachShareIsCountedForItsContent)
{
    const QString id = QString::fromLatin1(GetParam().id);
    // Share counts run 1, 2, 3 across this test, so each row's content must start unshared. The
    // refused share in between leaves the count at 2, and the third call reaches 3.
    EXPECT_EQ(share(id).datastr().toObject().value(QStringLiteral("shareCount")).toString(), QStringLiteral("1"));
    EXPECT_EQ(share(id).datastr().toObject().value(QStringLiteral("shareCount")).toString(), QStringLiteral("2"));
    // Content of the kind that does not exist is refused and counts nothing.
    const Reply unknown = share(QStringLiteral("987654"));
    EXPECT_NE(unknown.errorcode(), 0);
    EXPECT_FALSE(unknown.message().isEmpty());
    EXPECT_EQ(share(id).datastr().toObject().value(QStringLiteral("shareCount")).toString(), QStringLiteral("3"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DemoShareTest, testing::ValuesIn(kShared), rowName<SharedRow>);

TEST_F(DemoServerTest, AShareOfAnUnknownKindIsRefused)
{
    // Type 7 is not among the kinds in kShared, so the share is refused even though 2001 exists
    // under kind 1.
    EXPECT_NE(
        get(QStringLiteral("UserShare"), { { QStringLiteral("contentId"), QStringLiteral("2001") }, { QStringLiteral("type"), QStringLiteral("7") } })
            .errorcode(),
        0);
}
