// The date rules of the itinerary: the month shown first, the latest trip of a month, and the
// summary's and the rows' date texts, with trips around midnight in China (UTC+8).
#include "support/RowName.h"

#include "trails/itinerary/ItineraryDates.h"

#include <gtest/gtest.h>

namespace {

// Puts a blank record at each end of the months, as the strip has. The month at position k of the
// list is therefore at index k + 1, and every expected index counts that first blank.
QList<StarCalendarModel> calendar(const QStringList& months)
{
    QList<StarCalendarModel> list{ StarCalendarModel() };
    for (const QString& month : months)
        list << StarCalendarModel{ month };
    list << StarCalendarModel();
    return list;
}

// Reads ISO text with its zone and turns it into UTC, the form the date functions take as the
// current time.
QDateTime utc(const char* text) { return QDateTime::fromString(QLatin1String(text), Qt::ISODate).toUTC(); }

// The title repeats the time, so a failing row shows which trip it was.
StarTravelModel trip(const char* holdTime)
{
    StarTravelModel model;
    model.holdTime = QLatin1String(holdTime);
    model.title = model.holdTime;
    return model;
}

// The index is the position in the padded list, and hasNewTravel is whether the summary should
// show.
struct MonthCase
{
    const char* name;
    QStringList months;
    QString current;
    int index;
    bool hasNewTravel;
};

class InitialMonthTest : public ::testing::TestWithParam<MonthCase>
{
};

TEST_P(InitialMonthTest, ChoosesTheCurrentOrTheNearestMonth)
{
    const MonthCase& row = GetParam();
    const ItineraryDates::InitialMonth chosen = ItineraryDates::initialMonth(calendar(row.months), row.current);
    EXPECT_EQ(chosen.index, row.index);
    EXPECT_EQ(chosen.hasNewTravel, row.hasNewTravel);
}

// Take "later month nearer" as an example. The current month is 2016-02, January is 31 days before
// it and March 29 days after, so March at padded index 2 is chosen. In "only past months" the last
// month, at index 3, is chosen with no summary. An unreadable current month gives index 1 with no
// summary.
INSTANTIATE_TEST_SUITE_P(Calendars, InitialMonthTest,
    ::testing::Values(MonthCase{ "later month nearer", { "2016-01", "2016-03" }, "2016-02", 2, true },
        MonthCase{ "current month stops the walk", { "2016-01", "2016-02", "2016-03" }, "2016-02", 2, true },
        MonthCase{ "equally near takes the earlier", { "2015-12", "2016-02" }, "2016-01", 1, true },
        MonthCase{ "only past months", { "2015-10", "2015-11", "2015-12" }, "2016-01", 3, false },
        MonthCase{ "one month only", { "2016-05" }, "2016-01", 1, true },
        MonthCase{ "unreadable months are passed over", { "2015-12", "soon", "2016-01" }, "2016-01", 3, true },
        MonthCase{ "unreadable current month", { "2015-12", "2016-01" }, "", 1, false }),
    RowNamed());

struct LatestCase
{
    const char* name;
    // The trip times are in China time, and now is given in UTC.
    QList<const char*> trips;
    const char* now;
    int index;
};

class LatestTripTest : public ::testing::TestWithParam<LatestCase>
{
};

// The first trip at or after now wins, even when an earlier trip is closer. With no later trip,
// the last earlier one wins, and with no trips at all the result is -1.
TEST_P(LatestTripTest, TakesTheFirstLaterTripElseTheNearestEarlier)
{
    const LatestCase& row = GetParam();
    QList<StarTravelModel> trips;
    for (const char* time : row.trips)
        trips << trip(time);
    // In "a trip now", the trip at 12:00 China time equals now, 04:00 UTC, and counts as later,
    // which gives index 1.
    EXPECT_EQ(ItineraryDates::latestTripIndex(trips, utc(row.now)), row.index);
}

INSTANTIATE_TEST_SUITE_P(Months, LatestTripTest,
    ::testing::Values(
        // 2016-05-10 12:00 in China is 04:00 UTC.
        LatestCase{ "a later trip", { "2016-05-02 10:00:00", "2016-05-08 19:30:00", "2016-05-12 20:00:00", "2016-05-20 09:00:00" },
            "2016-05-10T04:00:00Z", 2 },
        LatestCase{ "only earlier trips", { "2016-05-02 10:00:00", "2016-05-08 19:30:00" }, "2016-05-10T04:00:00Z", 1 },
        LatestCase{ "the first later trip beats a nearer earlier one", { "2016-05-10 11:59:00", "2016-05-20 09:00:00" }, "2016-05-10T04:00:00Z", 1 },
        LatestCase{ "a trip now", { "2016-05-02 10:00:00", "2016-05-10 12:00:00.0", "2016-05-12 20:00:00" }, "2016-05-10T04:00:00Z", 1 },
        // Half past midnight in China is still the evening before in UTC.
        LatestCase{ "just after midnight in China", { "2016-05-01 23:50:00", "2016-05-02 00:10:00" }, "2016-05-01T16:05:00Z", 1 },
        LatestCase{ "fractional seconds", { "2016-05-12 20:00:00.123" }, "2016-05-10T04:00:00Z", 0 },
        LatestCase{ "no trips", {}, "2016-05-10T04:00:00Z", -1 }),
    RowNamed());

// The expected text is a QString, so the "empty" row can expect a null text.
struct SummaryCase
{
    const char* name;
    const char* holdTime;
    const char* now;
    QString text;
};

class SummaryDateTest : public ::testing::TestWithParam<SummaryCase>
{
};

// The day words mean today, tomorrow and the day after, followed by the time. Three or more days
// on shows the date, plus the time unless the trip is at midnight. Earlier days show the date and
// time. A text too short for a time, or with no date, is returned as it is.
TEST_P(SummaryDateTest, NamesTheDayInChina)
{
    const SummaryCase& row = GetParam();
    EXPECT_EQ(ItineraryDates::summaryDateText(QLatin1String(row.holdTime), utc(row.now)), row.text);
}

// 2016-05-01 20:00 in China is 12:00 UTC.
INSTANTIATE_TEST_SUITE_P(Trips, SummaryDateTest,
    ::testing::Values(SummaryCase{ "today", "2016-05-01 21:30:00", "2016-05-01T12:00:00Z", QStringLiteral("今天，21:30") },
        SummaryCase{ "tomorrow", "2016-05-02 09:00:00", "2016-05-01T12:00:00Z", QStringLiteral("明天，09:00") },
        SummaryCase{ "the day after", "2016-05-03 09:00:00", "2016-05-01T12:00:00Z", QStringLiteral("后天，09:00") },
        SummaryCase{ "midnight three days on", "2016-05-04 00:00:00", "2016-05-01T12:00:00Z", QStringLiteral("2016-05-04") },
        SummaryCase{ "a time three days on", "2016-05-04 10:15:00", "2016-05-01T12:00:00Z", QStringLiteral("2016-05-04 10:15") },
        SummaryCase{ "yesterday", "2016-04-30 10:15:00", "2016-05-01T12:00:00Z", QStringLiteral("2016-04-30 10:15") },
        // 16:30 UTC is half past midnight of May 2 in China: a trip of May 2 is today.
        SummaryCase{ "after midnight in China", "2016-05-02 09:00:00", "2016-05-01T16:30:00Z", QStringLiteral("今天，09:00") },
        SummaryCase{ "before midnight in China", "2016-05-02 09:00:00", "2016-05-01T15:30:00Z", QStringLiteral("明天，09:00") },
        SummaryCase{ "too short is shown as it is", "2016-05-01", "2016-05-01T12:00:00Z", QStringLiteral("2016-05-01") },
        SummaryCase{ "empty", "", "2016-05-01T12:00:00Z", QString() },
        SummaryCase{ "no date", "tomorrow at nine", "2016-05-01T12:00:00Z", QStringLiteral("tomorrow at nine") }),
    RowNamed());

TEST(ItineraryRowDate, NamesTheWeekdayOfTheDay)
{
    // 2016-05-01 fell on a Sunday, hence "周日".
    EXPECT_EQ(ItineraryDates::rowDateText(QStringLiteral("2016-05-01 10:00:00")), QStringLiteral("周日 2016-05-01"));
    // A fraction of a second is accepted and gives Monday, "周一".
    EXPECT_EQ(ItineraryDates::rowDateText(QStringLiteral("2016-05-02 10:00:00.5")), QStringLiteral("周一 2016-05-02"));
    // A text with no day is returned as it is.
    EXPECT_EQ(ItineraryDates::rowDateText(QStringLiteral("2016-05")), QStringLiteral("2016-05"));
}

} // namespace
