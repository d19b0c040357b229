// The demo server's live rooms in full: the detail of each kind of room, the posts of a replay
// paged by row offset, and the room live today, which gains a post every 20 seconds and answers
// newer and older posts around an anchor.
#include "DemoServerTest.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <atomic>

namespace {

// Collects each post's imageTextId in list order. A value that is not an array gives an empty
// list.
QStringList ids(const QJsonValue& list)
{
    QStringList out;
    for (const QJsonValue& post : list.toArray())
        out << post.toObject().value(QStringLiteral("imageTextId")).toString();
    return out;
}

} // namespace

TEST_F(DemoServerTest, EachKindOfRoomHasItsDetail)
{
    // Expected type, state and isOverdueTime for each room. 4001 and 4007 differ only in
    // isOverdueTime, and 4003 is the one type 1 room.
    const struct
    {
        const char* id;
        int type;
        int state;
        const char* overdue;
    } rooms[] = { { "4004", 0, 1, "0" }, { "4001", 0, 2, "0" }, { "4007", 0, 2, "1" }, { "4008", 0, 0, "0" }, { "4003", 1, 1, "0" } };
    for (const auto& room : rooms) {
        const Reply reply = get(QStringLiteral("QueryLiveDetail"), { { QStringLiteral("liveInfoId"), QString::fromLatin1(room.id) } });
        ASSERT_EQ(reply.errorcode(), 0) << room.id;
        const QJsonObject detail = reply.datastr().toObject();
        EXPECT_EQ(detail.value(QStringLiteral("type")).toInt(), room.type) << room.id;
        EXPECT_EQ(detail.value(QStringLiteral("state")).toInt(), room.state) << room.id;
        EXPECT_EQ(detail.value(QStringLiteral("isOverdueTime")).toString(), QString::fromLatin1(room.overdue)) << room.id;
        // Only the presence of these keys is checked, not their values. The names are spelled as
        // the server sends them.
        for (const char* key : { "vedioUrlHls", "vedioPlaybackUrl", "shareUrl", "countFlower", "countComment", "isVest" })
            EXPECT_TRUE(detail.contains(QLatin1String(key))) << room.id << " " << key;
    }
    // An unknown room id must fail rather than answer an empty detail.
    EXPECT_NE(get(QStringLiteral("QueryLiveDetail"), { { QStringLiteral("liveInfoId"), QStringLiteral("999") } }).errorcode(), 0);
}

TEST_F(DemoServerTest, AReplaysPostsPageByRowOffsetNewestFirst)
{
    QStringList all;
    // Four pages of 10 at offsets 0, 10, 20 and 30 give 10 + 10 + 3 + 0 = 23. The page at 30 must
    // therefore succeed with nothing, rather than repeat posts or fail.
    for (const int start : { 0, 10, 20, 30 }) {
        const Reply page = get(QStringLiteral("QueryLiveImageTextList"),
            { { QStringLiteral("liveInfoId"), QStringLiteral("4001") }, { QStringLiteral("startRow"), QString::number(start) },
                { QStringLiteral("pageSize"), QStringLiteral("10") } });
        ASSERT_EQ(page.errorcode(), 0);
        all << ids(page.datastr());
    }
    ASSERT_EQ(all.size(), 23);
    // Newest first means the ids count down from 23 to 1 across the page boundaries.
    EXPECT_EQ(all.first(), QStringLiteral("23"));
    EXPECT_EQ(all.last(), QStringLiteral("1"));
    // An upcoming room has none.
    EXPECT_TRUE(
        get(QStringLiteral("QueryLiveImageTextList"), { { QStringLiteral("liveInfoId"), QStringLiteral("4008") } }).datastr().toArray().isEmpty());
}

TEST_F(DemoServerTest, TheLiveRoomGainsAPostEveryTwentySecondsAndPagesAroundAnAnchor)
{
    // The clock lambda captures the shared counter, so writing it after startServer moves this
    // server's time. start is fixed once, so each reading is start plus offset seconds.
    auto offset = std::make_shared<std::atomic<qint64>>(0);
    const QDateTime start = QDateTime::currentDateTime();
    DemoOptions options;
    options.clock = [offset, start] { return start.addSecs(offset->load()); };
    const std::unique_ptr<DemoServer> ticking = startServer(options);
    // Hands a built request straight to this server's handle, so the answer comes from the server
    // with the movable clock and not from the fixture's server.
    const auto call = [&ticking](const QString& action, const QString& anchor) {
        DemoRequest request;
        request.method = "GET";
        request.path = QStringLiteral("/mirelo-war-2.0.0/") + action + QStringLiteral("/index.do");
        request.params = { { QStringLiteral("liveInfoId"), QStringLiteral("4004") }, { QStringLiteral("pageSize"), QStringLiteral("10") },
            { QStringLiteral("imageTextId"), anchor } };
        return QJsonDocument::fromJson(ticking->handle(request).body).object().value(QStringLiteral("datastr"));
    };
    // At offset 0 the live room already holds three posts. Anchor "0" asks for the newest, listed
    // newest first.
    EXPECT_EQ(ids(call(QStringLiteral("QueryLiveImageTextListRefresh"), QStringLiteral("0"))), QStringList({ "3", "2", "1" }));
    *offset = 41;
    // After 41 seconds two more 20-second ticks have passed, at 20 and at 40. The posts newer than
    // anchor 3 are therefore 5 and 4.
    EXPECT_EQ(ids(call(QStringLiteral("QueryLiveImageTextListRefresh"), QStringLiteral("3"))), QStringList({ "5", "4" }));
    // The Page action goes the other way from the anchor and lists the older posts, here 2 and 1.
    EXPECT_EQ(ids(call(QStringLiteral("QueryLiveImageTextListPage"), QStringLiteral("3"))), QStringList({ "2", "1" }));
    // Nothing is older than post 1, so paging from it gives an empty array.
    EXPECT_TRUE(call(QStringLiteral("QueryLiveImageTextListPage"), QStringLiteral("1")).toArray().isEmpty());
}

namespace {

// Like ids, but collects each comment's content.
QStringList contents(const QJsonValue& list)
{
    QStringList out;
    for (const QJsonValue& comment : list.toArray())
        out << comment.toObject().value(QStringLiteral("content")).toString();
    return out;
}

} // namespace

TEST_F(DemoServerTest, LiveCommentsPageOldestFirstAndTakeWhatUsersSend)
{
    const auto page = [this](const QString& room, int start, int size) {
        return get(
            QStringLiteral("QueryLiveCommentList"), { { QStringLiteral("liveInfoId"), room }, { QStringLiteral("startRow"), QString::number(start) },
                                                        { QStringLiteral("pageSize"), QString::number(size) } });
    };
    // Comments run oldest first. The replay room holds 12, starting at id 1, so a page at offset
    // 10 holds 2.
    const QJsonArray replay = page(QStringLiteral("4001"), 0, 100).datastr().toArray();
    ASSERT_EQ(replay.size(), 12);
    EXPECT_EQ(replay.first().toObject().value(QStringLiteral("liveCommentId")).toString(), QStringLiteral("1"));
    EXPECT_FALSE(replay.first().toObject().value(QStringLiteral("nickName")).toString().isEmpty());
    EXPECT_EQ(page(QStringLiteral("4001"), 10, 10).datastr().toArray().size(), 2);
    EXPECT_TRUE(page(QStringLiteral("4008"), 0, 100).datastr().toArray().isEmpty());

    const QString session = logInDemoAccount();
    const Params comment{ { QStringLiteral("se"), session }, { QStringLiteral("liveInfoId"), QStringLiteral("4001") },
        { QStringLiteral("content"), QStringLiteral("<b>太棒了</b>") }, { QStringLiteral("reminderUserId"), QString() },
        { QStringLiteral("parentId"), QString() } };
    ASSERT_EQ(get(QStringLiteral("AddLiveComment"), comment).errorcode(), 0);
    // The new comment lands at row 12, after the 12 already there, with its markup kept as sent.
    EXPECT_EQ(contents(page(QStringLiteral("4001"), 12, 100).datastr()), QStringList{ "<b>太棒了</b>" });
    // Without a session nothing is taken.
    Params anonymous = comment;
    anonymous.remove(QStringLiteral("se"));
    EXPECT_NE(get(QStringLiteral("AddLiveComment"), anonymous).errorcode(), 0);
    // The total is 13, which shows the refused anonymous comment added nothing.
    EXPECT_EQ(page(QStringLiteral("4001"), 0, 100).datastr().toArray().size(), 13);

    const Params flower{ { QStringLiteral("se"), session }, { QStringLiteral("liveInfoId"), QStringLiteral("4001") } };
    const Reply first = get(QStringLiteral("AddLiveFlower"), flower);
    ASSERT_EQ(first.errorcode(), 0);
    const Reply second = get(QStringLiteral("AddLiveFlower"), flower);
    // countFlower comes back as a string. Each call adds one, so the second reply shows the first
    // reply's count plus 1.
    EXPECT_EQ(second.datastr().toObject().value(QStringLiteral("countFlower")).toString().toInt(),
        first.datastr().toObject().value(QStringLiteral("countFlower")).toString().toInt() + 1);
}

TEST_F(DemoServerTest, OnlyTheRoomsAnchorPublishesAndThePostComesWithTheNextPolls)
{
    const QString se = logInDemoAccount();
    const auto detail = [this](const QString& id, const QString& token) {
        return get(QStringLiteral("QueryLiveDetail"), { { QStringLiteral("liveInfoId"), id }, { QStringLiteral("se"), token } })
            .datastr()
            .toObject()
            .value(QStringLiteral("isVest"))
            .toString();
    };
    // isVest reads "1" only for the room's own anchor: 4005 with the session. Without a session,
    // or on room 4004, it reads "0".
    EXPECT_EQ(detail(QStringLiteral("4005"), se), QStringLiteral("1"));
    EXPECT_EQ(detail(QStringLiteral("4005"), QString()), QStringLiteral("0"));
    EXPECT_EQ(detail(QStringLiteral("4004"), se), QStringLiteral("0"));

    const auto publish = [this](const QString& id, const QString& token) {
        return get(QStringLiteral("AddLiveImageText"),
            { { QStringLiteral("liveInfoId"), id }, { QStringLiteral("se"), token }, { QStringLiteral("title"), QStringLiteral("<b>现场</b>") },
                { QStringLiteral("imgUrl"), QStringLiteral("http://127.0.0.1/media/files/p.png") } });
    };
    const auto newest = [this](const QString& id) {
        return get(QStringLiteral("QueryLiveImageTextListRefresh"),
            { { QStringLiteral("liveInfoId"), id }, { QStringLiteral("imageTextId"), QStringLiteral("0") },
                { QStringLiteral("pageSize"), QStringLiteral("10") } })
            .datastr()
            .toArray();
    };
    const QJsonArray before = newest(QStringLiteral("4005"));
    // Publishing needs both a session and a room that session's user anchors. Each call missing
    // one of them is refused before the accepted post is made.
    EXPECT_NE(publish(QStringLiteral("4005"), QString()).errorcode(), 0);
    EXPECT_NE(publish(QStringLiteral("4004"), se).errorcode(), 0);
    ASSERT_EQ(publish(QStringLiteral("4005"), se).errorcode(), 0);

    const QJsonArray after = newest(QStringLiteral("4005"));
    ASSERT_FALSE(after.isEmpty());
    const QJsonObject post = after.first().toObject();
    EXPECT_EQ(post.value(QStringLiteral("title")).toString(), QStringLiteral("<b>现场</b>"));
    EXPECT_EQ(post.value(QStringLiteral("imgUrl")).toString(), QStringLiteral("http://127.0.0.1/media/files/p.png"));
    // Next in line after the room's own posts; those before it keep their ids.
    EXPECT_EQ(post.value(QStringLiteral("imageTextId")).toString().toInt(),
        before.first().toObject().value(QStringLiteral("imageTextId")).toString().toInt() + 1);
    // The new list is the old one shifted down by one, so with a full page of 10 the old tenth
    // post falls off.
    EXPECT_EQ(ids(after).mid(1), ids(before).mid(0, after.size() - 1));
}

TEST_F(DemoServerTest, TheLiveListOpensWithOneRoomOfEachStateAndNoRoomTwice)
{
    const QJsonArray rooms
        = get(QStringLiteral("QueryStarTrailLiveList"), { { QStringLiteral("se"), QString() }, { QStringLiteral("startRow"), QStringLiteral("0") },
                                                            { QStringLiteral("pageSize"), QStringLiteral("10") } })
              .datastr()
              .toArray();
    // At least three rooms are needed, since the first three states are read by index.
    ASSERT_GE(rooms.size(), 3);
    // Live, upcoming, replay: the list's first screen shows every tag.
    QList<int> leading;
    for (int i = 0; i < 3; ++i)
        leading << rooms.at(i).toObject().value(QStringLiteral("state")).toInt(-1);
    EXPECT_EQ(leading, (QList<int>{ 1, 0, 2 }));
    QSet<QString> titles;
    for (const QJsonValue& room : rooms)
        titles.insert(room.toObject().value(QStringLiteral("title")).toString());
    // As many distinct titles as rooms means no room appears twice in the first page of 10.
    EXPECT_EQ(titles.size(), rooms.size());
}
