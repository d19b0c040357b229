// The discover hub's recommended trail with the task progress, and the merchandise grid: pages of
// twenty, each item with a picture and a shop page that the server serves.
#include "DemoServerTest.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

TEST_F(DemoServerTest, TheRecommendedTrailComesWithTheTaskProgress)
{
    // The trail query is asked with a logged-in session, passed as "se"; the merchandise query
    // below sends none and still expects errorcode 0.
    const QString session = logInDemoAccount();
    const auto reply = get(QStringLiteral("QueryAnLiStarTrail"), { { QStringLiteral("se"), session } });
    ASSERT_EQ(reply.errorcode(), 0);
    // pointTaks is read from the top of the reply, beside datastr, and is checked only for a
    // slash.
    EXPECT_TRUE(reply.json.value(QStringLiteral("pointTaks")).toString().contains(QLatin1Char('/')));
    const QJsonObject trail = reply.datastr().toObject();
    // Going through toVariant lets a numeric id and a string id alike pass the non-empty check,
    // e.g. 2043 becomes "2043".
    EXPECT_FALSE(trail.value(QStringLiteral("starTrailInfoId")).toVariant().toString().isEmpty());
    EXPECT_FALSE(trail.value(QStringLiteral("title")).toString().isEmpty());
}

TEST_F(DemoServerTest, MerchandiseComesInPagesOfTwentyWithPicturesAndShopPages)
{
    const auto first = get(QStringLiteral("QueryHobbyList"),
        { { QStringLiteral("startRow"), QStringLiteral("0") }, { QStringLiteral("pageSize"), QStringLiteral("20") } });
    ASSERT_EQ(first.errorcode(), 0);
    const QJsonArray items = first.datastr().toArray();
    ASSERT_EQ(items.size(), 20);
    const auto rest = get(QStringLiteral("QueryHobbyList"),
        { { QStringLiteral("startRow"), QStringLiteral("20") }, { QStringLiteral("pageSize"), QStringLiteral("20") } });
    const QJsonArray more = rest.datastr().toArray();
    ASSERT_GT(more.size(), 0);
    // A full first page and a second page of 1 to 19 items pin the total between 21 and 39.
    ASSERT_LT(more.size(), 20);
    const QJsonObject item = items.first().toObject();
    EXPECT_TRUE(item.value(QStringLiteral("linkUrl")).toString().startsWith(QStringLiteral("http")));
    // Both URLs of the first item are fetched over a real connection and must answer 200.
    EXPECT_EQ(fetch(item.value(QStringLiteral("imgUrl")).toString()).status, 200);
    EXPECT_EQ(fetch(item.value(QStringLiteral("linkUrl")).toString()).status, 200);
    // The first two items must differ in linkUrl, so items do not all share one shop page.
    EXPECT_NE(item.value(QStringLiteral("linkUrl")), items.at(1).toObject().value(QStringLiteral("linkUrl")));
}

} // namespace
