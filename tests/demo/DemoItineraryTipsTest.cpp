// The demo server's itineraries and tips: trips across months and around midnight in China, a
// star without months, and a tip posted without a session token, as the application posts it.
#include "DemoServerTest.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

DemoServerTest::Params calendarOf(const QString& star)
{
    return { { QStringLiteral("startRow"), QStringLiteral("0") }, { QStringLiteral("pageSize"), QStringLiteral("10000") },
        { QStringLiteral("starInfoId"), star } };
}

TEST_F(DemoServerTest, AnItineraryRunsAcrossMonthsWithTripsAroundMidnight)
{
    const QJsonArray months = get(QStringLiteral("QueryStarJourneyCalendar"), calendarOf(QStringLiteral("101"))).datastr().toArray();
    ASSERT_GE(months.size(), 2);
    QStringList times;
    for (const QJsonValue& month : months) {
        Params params = calendarOf(QStringLiteral("101"));
        params.insert(QStringLiteral("pageSize"), QStringLiteral("1000"));
        params.insert(QStringLiteral("holdTime"), month.toObject().value(QStringLiteral("holdTime")).toString());
        for (const QJsonValue& trip : get(QStringLiteral("QueryStarJourney"), params).datastr().toArray())
            times << trip.toObject().value(QStringLiteral("holdTime")).toString().mid(11, 5);
    }
    EXPECT_TRUE(times.contains(QStringLiteral("23:50")));
    EXPECT_TRUE(times.contains(QStringLiteral("00:20")));

    EXPECT_TRUE(get(QStringLiteral("QueryStarJourneyCalendar"), calendarOf(QStringLiteral("125"))).datastr().toArray().isEmpty());
}

TEST_F(DemoServerTest, ATipPostedWithoutATokenShowsInTheNextUsersList)
{
    const Params tip{ { QStringLiteral("content"), QStringLiteral("机场偶遇") }, { QStringLiteral("address"), QStringLiteral("首都机场") },
        { QStringLiteral("longitude"), QString() }, { QStringLiteral("latitude"), QString() }, { QStringLiteral("province"), QString() },
        { QStringLiteral("town"), QStringLiteral("北京市") }, { QStringLiteral("imgUrl"), QString() }, { QStringLiteral("holdTime"), QString() } };
    EXPECT_EQ(post(QStringLiteral("AddStarTrail"), tip).errorcode(), 0);

    const QString session = logInDemoAccount();
    const QJsonArray list
        = get(QStringLiteral("QueryUserAddStarTrailList"), { { QStringLiteral("se"), session }, { QStringLiteral("startRow"), QStringLiteral("0") },
                                                               { QStringLiteral("pageSize"), QStringLiteral("10") } })
              .datastr()
              .toArray();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first().toObject().value(QStringLiteral("content")).toString(), QStringLiteral("机场偶遇"));
    // An empty tip is still refused.
    EXPECT_NE(post(QStringLiteral("AddStarTrail"), { { QStringLiteral("content"), QStringLiteral("  ") } }).errorcode(), 0);
}

} // namespace
