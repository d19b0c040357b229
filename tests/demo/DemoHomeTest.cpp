// What the home screen's feeds get from the demo server: banner and past-review items that lead
// to every kind of target, the web-page entry first in the news feed's slot, today's count and
// the recommended channels.
#include "DemoServerTest.h"

#include <QJsonArray>
#include <QSet>

namespace {

// Unwraps a reply's datastr as a JSON array. The callers treat an empty result as a slot that came
// back with nothing.
QJsonArray position(const DemoServerTest::Reply& reply) { return reply.datastr().toArray(); }

} // namespace

TEST_F(DemoServerTest, HomeRecommendationsLeadToEveryKindOfTarget)
{
    QSet<QString> types;
    // Slots 2 and 3 are pooled. Either slot may carry a given kind, but together they must cover
    // the expected set of relevanceType values.
    for (const QString& slot : { QStringLiteral("2"), QStringLiteral("3") }) {
        const QJsonArray items = position(get(QStringLiteral("QueryRecToApp"), { { QStringLiteral("positionId"), slot } }));
        ASSERT_FALSE(items.isEmpty()) << slot.toStdString();
        for (const QJsonValue& item : items)
            types.insert(item.toObject().value(QStringLiteral("relevanceType")).toString());
    }
    // Set equality also fails on any extra kind, such as a "5" turning up in either slot.
    EXPECT_EQ(types, (QSet<QString>{ "0", "1", "2", "3", "4", "6" }));

    const QJsonArray discussion = position(get(QStringLiteral("QueryRecToApp"), { { QStringLiteral("positionId"), QStringLiteral("5") } }));
    ASSERT_FALSE(discussion.isEmpty());
    // Only the first item of slot 5 is checked: it must be type 4 and carry a relevanceUrl
    // beginning with "http". Later items are unchecked.
    EXPECT_EQ(discussion.first().toObject().value(QStringLiteral("relevanceType")).toString(), QStringLiteral("4"));
    EXPECT_TRUE(discussion.first().toObject().value(QStringLiteral("relevanceUrl")).toString().startsWith(QStringLiteral("http")));

    const QJsonArray stars = position(get(QStringLiteral("QueryRecToApp"), { { QStringLiteral("positionId"), QStringLiteral("6") } }));
    ASSERT_FALSE(stars.isEmpty());
    // For slot 6, only the first item's starInfoId is checked, and it must not be empty.
    EXPECT_FALSE(stars.first().toObject().value(QStringLiteral("starInfoId")).toString().isEmpty());
}

TEST_F(DemoServerTest, TodaysTrailsCarryTheirCountBesideThePage)
{
    const Reply today = get(QStringLiteral("QueryTodayRecStarTrailList"),
        { { QStringLiteral("startRow"), QStringLiteral("0") }, { QStringLiteral("pageSize"), QStringLiteral("3") } });
    ASSERT_EQ(today.errorcode(), 0);
    EXPECT_LE(today.datastr().toArray().size(), 3);
    // count is read from the reply envelope beside datastr, not from inside it. With pageSize 3, a
    // count of 5 and a page of 3 passes, while a count of 2 against 3 items fails.
    EXPECT_GE(today.json.value(QStringLiteral("count")).toInt(), today.datastr().toArray().size());
    EXPECT_GT(today.json.value(QStringLiteral("count")).toInt(), 0);
}

TEST_F(DemoServerTest, FiveOrMoreChannelsWithSomeRecommended)
{
    const QJsonArray channels = get(QStringLiteral("QueryNewsTypeList")).datastr().toArray();
    EXPECT_GE(channels.size(), 5);
    int recommended = 0;
    for (const QJsonValue& channel : channels)
        recommended += channel.toObject().value(QStringLiteral("isRecommend")).toInt();
    EXPECT_GT(recommended, 0);
    // The sum must lie strictly between 0 and the size: at least one channel is recommended and at
    // least one is not.
    EXPECT_LT(recommended, channels.size());
}
