// The demo server's itineraries and tips: trips across months and around midnight in China, a
// star without months, and a tip posted without a session token, as the application posts it.
#include "DemoServerTest.h"
#include <algorithm>

#include "demo/content/ChinaTime.h"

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

// Day offsets of the listed trails from `today`, in list order.
QList<qint64> trailDays(const DemoServerTest::Reply& reply, const QDate& today)
{
    QList<qint64> days;
    for (const QJsonValue& trail : reply.datastr().toArray())
        days << today.daysTo(QDate::fromString(trail.toObject().value(QStringLiteral("holdTime")).toString().left(10), QStringLiteral("yyyy-MM-dd")));
    return days;
}

TEST_F(DemoServerTest, TodayIsTheDateInChinaWhicheverZoneTheMachineIsIn)
{
    // 20:00 on 30 November at UTC is already 04:00 on 1 December in China.
    DemoOptions options;
    options.clock = [] { return QDateTime(QDate(2026, 11, 30), QTime(20, 0), QTimeZone::utc()); };
    const std::unique_ptr<DemoServer> evening = startServer(options);
    const QString eveningBase = evening->baseUrl();
    const Params list{ { QStringLiteral("typeId"), QString() }, { QStringLiteral("dateId"), QString() }, { QStringLiteral("cityCode"), QString() },
        { QStringLiteral("provinceCode"), QString() }, { QStringLiteral("startRow"), QStringLiteral("0") },
        { QStringLiteral("pageSize"), QStringLiteral("100") } };
    const auto action = [](const QString& base, const QString& name) {
        return base + DemoServer::kApiSegment + QLatin1Char('/') + name + QStringLiteral("/index.do");
    };

    const Reply calendar = getUrl(action(eveningBase, QStringLiteral("QueryStarJourneyCalendar")), calendarOf(QStringLiteral("101")));
    EXPECT_EQ(calendar.json.value(QStringLiteral("nowTime")).toString(), QStringLiteral("2026-12"));

    // The same trails fall on the same days from China's today as on the fixture's server.
    // The list's order follows the time of day, which differs between the two servers' clocks.
    QList<qint64> days = trailDays(getUrl(action(eveningBase, QStringLiteral("QueryStarTrailList")), list), QDate(2026, 12, 1));
    QList<qint64> fixtureDays = trailDays(get(QStringLiteral("QueryStarTrailList"), list), ChinaTime::today());
    ASSERT_FALSE(days.isEmpty());
    std::sort(days.begin(), days.end());
    std::sort(fixtureDays.begin(), fixtureDays.end());
    EXPECT_EQ(days, fixtureDays);
    EXPECT_TRUE(days.contains(0));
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
