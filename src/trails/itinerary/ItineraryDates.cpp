/*
 * Reads the server's zone-less month and trip strings and picks or formats items by their distance
 * from now. Months become UTC midnights of their first day, trip times go through
 * MyTools::dateFromString, and now is shifted eight hours before any comparison. Both searches
 * walk their list once, keeping the smallest distance in seconds found so far.
 */
#include "trails/itinerary/ItineraryDates.h"

#include "core/tools/MyTools.h"

#include <QRegularExpression>

#include <cfloat>

namespace {

// The distances start at the largest single-precision value, as the walk has always done: a
// month or trip further away than that is never chosen.
constexpr double kFarthest = FLT_MAX;

// An unreadable time becomes an invalid QDateTime, which latestTripIndex skips.
QDateTime tripTime(const StarTravelModel& trip)
{
    // Fractional seconds and anything after the seconds are dropped.
    return MyTools::dateFromString(trip.holdTime.left(19)).value_or(QDateTime());
}

// The pattern admits only exact "yyyy-MM-dd" text, and fromString still rejects impossible values
// such as month 13.
QDate dayOf(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!shape.match(text).hasMatch())
        return {};
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QDateTime ItineraryDates::monthDate(const QString& month)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}$"));
    if (!shape.match(month).hasMatch())
        return {};
    const QDate day = QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? QDateTime(day, QTime(0, 0), Qt::UTC) : QDateTime();
}

ItineraryDates::InitialMonth ItineraryDates::initialMonth(const QList<StarCalendarModel>& calendarWithBlanks, const QString& currentMonth)
{
    InitialMonth result;
    const QDateTime current = monthDate(currentMonth);
    if (!current.isValid())
        return result;
    double best = kFarthest;
    // Entries 0 and last are the blank ends and are skipped; with two or fewer entries the index
    // stays 1.
    for (int i = 1; i < calendarWithBlanks.size() - 1; ++i) {
        const QDateTime month = monthDate(calendarWithBlanks.at(i).holdTime);
        if (!month.isValid())
            continue;
        // Example: one month two months back (about 60 days) and one a month on (about 31 days).
        // The earlier month is kept first; the later one then sets hasNewTravel and wins by being
        // nearer.
        const double d = double(current.secsTo(month));
        if (d == 0) {
            result.index = i;
            result.hasNewTravel = true;
            break;
        }
        if (d < 0 && -d < best) {
            result.index = i;
            best = -d;
        } else if (d > 0) {
            result.hasNewTravel = true;
            if (d < best) {
                result.index = i;
                best = d;
            }
        }
    }
    return result;
}

int ItineraryDates::latestTripIndex(const QList<StarTravelModel>& trips, const QDateTime& nowUtc)
{
    const QDateTime reference = nowUtc.toUTC().addSecs(kChinaOffsetSeconds);
    double best = kFarthest;
    bool laterSeen = false;
    int chosen = -1;
    for (int i = 0; i < trips.size(); ++i) {
        const QDateTime time = tripTime(trips.at(i));
        if (!time.isValid())
            continue;
        // The first readable trip is the fallback, so -1 remains only when no time can be read.
        if (chosen < 0)
            chosen = i;
        // Example: trips one hour before, five hours after and two hours after. The first is
        // chosen, the second replaces it though further away, and the third replaces that as
        // nearer.
        const double e = double(reference.secsTo(time));
        if (e == 0)
            return i;
        if (e < 0 && -e < best) {
            chosen = i;
            best = -e;
        } else if (e > 0) {
            // The first later trip replaces any nearer earlier one; later ones must be nearer.
            const double limit = laterSeen ? best : kFarthest;
            if (e < limit) {
                chosen = i;
                best = e;
            }
            laterSeen = true;
        }
    }
    return chosen;
}

QString ItineraryDates::summaryDateText(const QString& holdTime, const QDateTime& nowUtc)
{
    const QDate tripDay = dayOf(holdTime.left(10));
    if (holdTime.size() < 16 || !tripDay.isValid())
        return holdTime;
    const QDate today = nowUtc.toUTC().addSecs(kChinaOffsetSeconds).date();
    const QString time = holdTime.mid(11, 5);
    // Days from China's today to the trip's day; past trips and those three or more days on fall
    // to the plain form.
    switch (today.daysTo(tripDay)) {
    case 0:
        return QStringLiteral("今天，") + time;
    case 1:
        return QStringLiteral("明天，") + time;
    case 2:
        return QStringLiteral("后天，") + time;
    default:
        return time == QLatin1String("00:00") ? holdTime.left(10) : holdTime.left(16);
    }
}

QString ItineraryDates::rowDateText(const QString& holdTime)
{
    // Everything from the first dot on is cut before parsing.
    const QString seconds = holdTime.section(QLatin1Char('.'), 0, 0);
    const std::optional<QDateTime> time = MyTools::dateFromString(seconds);
    const QString weekday = time ? MyTools::getWeekDayFordate(*time) : QString();
    return weekday.isEmpty() ? holdTime.left(10) : weekday + QLatin1Char(' ') + holdTime.left(10);
}
