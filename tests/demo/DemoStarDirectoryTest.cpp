// The demo server's star directory and star pages: thousands of generated stars over the five
// regions beside the hand-made ones, the same on every run; the region and name filters; the
// followed stars of the person logged in last; and a fan followed by the public number the star
// page sends.
#include "DemoServerTest.h"

#include "demo/content/StarGenerator.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace {

// Builds directory parameters. An empty area or keyword means no filter in these tests. The
// default page of 6000 rows has to hold every star, because the region counts below are compared
// against this single answer.
DemoServerTest::Params directory(const QString& area, const QString& keyword = {}, const QString& pageSize = QStringLiteral("6000"))
{
    return { { QStringLiteral("startRow"), QStringLiteral("0") }, { QStringLiteral("pageSize"), pageSize }, { QStringLiteral("keyword"), keyword },
        { QStringLiteral("area"), area } };
}

TEST_F(DemoServerTest, TheDirectoryHoldsThousandsOfStarsOverTheFiveRegionsWithTheHandMadeOnesKept)
{
    const QJsonArray all = get(QStringLiteral("QueryAllStarList"), directory(QString())).datastr().toArray();
    ASSERT_GE(all.size(), 3000);
    QSet<QString> ids;
    QHash<QString, int> perArea;
    for (const QJsonValue& value : all) {
        const QJsonObject star = value.toObject();
        ids.insert(star.value(QStringLiteral("starInfoId")).toString());
        ++perArea[star.value(QStringLiteral("area")).toString()];
    }
    // The id set is as large as the list, so no star appears twice.
    EXPECT_EQ(ids.size(), all.size());
    // The hand-made star 101 comes before the generated ones.
    EXPECT_EQ(all.at(0).toObject().value(QStringLiteral("starInfoId")).toString(), QStringLiteral("101"));
    EXPECT_EQ(all.at(0).toObject().value(QStringLiteral("starName")).toString(), QStringLiteral("林知夏"));
    for (const char* area : { "1", "2", "3", "4", "5" }) {
        SCOPED_TRACE(area);
        // Counted from the unfiltered list; each region needs more than 50 stars.
        EXPECT_GT(perArea.value(QString::fromLatin1(area)), 50);
        const QJsonArray region = get(QStringLiteral("QueryAllStarList"), directory(QString::fromLatin1(area))).datastr().toArray();
        // Filtering by region must return exactly the stars counted for that region, and each must
        // carry that area.
        EXPECT_EQ(region.size(), perArea.value(QString::fromLatin1(area)));
        for (const QJsonValue& value : region)
            ASSERT_EQ(value.toObject().value(QStringLiteral("area")).toString(), QString::fromLatin1(area));
    }
    // The first page size bounds the answer.
    EXPECT_EQ(get(QStringLiteral("QueryAllStarList"), directory(QString(), QString(), QStringLiteral("3000"))).datastr().toArray().size(), 3000);
}

TEST_F(DemoServerTest, GeneratedStarsAreTheSameForTheSameSeed)
{
    // Same count (200), same seed (7) and same excluded id. Each generated record must match its
    // twin, and no generated id may take the excluded "20003".
    const QList<StarRecord> first = StarGenerator::generate(200, 7, { QStringLiteral("20003") });
    const QList<StarRecord> again = StarGenerator::generate(200, 7, { QStringLiteral("20003") });
    ASSERT_EQ(first.size(), 200);
    for (int i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first.at(i).id, again.at(i).id);
        EXPECT_EQ(first.at(i).name, again.at(i).name);
        EXPECT_EQ(first.at(i).area, again.at(i).area);
        EXPECT_NE(first.at(i).id, QStringLiteral("20003"));
    }
}

TEST_F(DemoServerTest, TheKeywordFiltersByNameAndTheLastLoginsFollowsComeMarked)
{
    // Every star the keyword returns must have the character in its name.
    const QJsonArray lins = get(QStringLiteral("QueryAllStarList"), directory(QString(), QStringLiteral("林"))).datastr().toArray();
    ASSERT_FALSE(lins.isEmpty());
    for (const QJsonValue& value : lins)
        ASSERT_TRUE(value.toObject().value(QStringLiteral("starName")).toString().contains(QStringLiteral("林")));

    logInDemoAccount();
    int followed = 0;
    // isAttention is 0 or 1, so the sum counts the followed stars marked for the last login.
    for (const QJsonValue& value : get(QStringLiteral("QueryAllStarList"), directory(QString())).datastr().toArray())
        followed += value.toObject().value(QStringLiteral("isAttention")).toInt();
    // The demo account follows 101, 105 and 112.
    EXPECT_EQ(followed, 3);
}

TEST_F(DemoServerTest, AStarPageAnswersItsStarAndAFanIsFollowedByPublicNumber)
{
    const QString se = logInDemoAccount();
    const QJsonObject star
        = get(QStringLiteral("QueryStarInfo"), { { QStringLiteral("userId"), QStringLiteral("10001") }, { QStringLiteral("starInfoId"), QStringLiteral("101") } })
              .datastr()
              .toObject();
    // The demo account follows 101, so its page comes back marked.
    EXPECT_EQ(star.value(QStringLiteral("isAttention")).toInt(), 1);
    // An unknown star id answers errorcode 2.
    EXPECT_EQ(get(QStringLiteral("QueryStarInfo"), { { QStringLiteral("starInfoId"), QStringLiteral("nobody") } }).errorcode(), 2);

    const QJsonArray fans = get(QStringLiteral("QueryStarFans"),
        { { QStringLiteral("startRow"), QStringLiteral("0") }, { QStringLiteral("pageSize"), QStringLiteral("10") },
            { QStringLiteral("userId"), QStringLiteral("10001") }, { QStringLiteral("starInfoId"), QStringLiteral("101") } })
                                .datastr()
                                .toArray();
    ASSERT_FALSE(fans.isEmpty());
    const QJsonObject fan = fans.at(0).toObject();
    // The fan's userInfoId is the number passed as userId to follow them.
    const QString number = fan.value(QStringLiteral("userInfoId")).toString();
    ASSERT_FALSE(number.isEmpty());
    const int before = fan.value(QStringLiteral("focusStatus")).toInt();
    const Reply follow = get(QStringLiteral("PayOrCancelAttentionUser"), { { QStringLiteral("userId"), number }, { QStringLiteral("se"), se } });
    EXPECT_EQ(follow.errorcode(), 0);
    // Following toggles: a fan already followed (focusStatus 1) must come back with ifMyAttention
    // 0, and any other fan with 1.
    EXPECT_EQ(follow.datastr().toObject().value(QStringLiteral("ifMyAttention")).toInt(), before == 1 ? 0 : 1);
}

} // namespace
