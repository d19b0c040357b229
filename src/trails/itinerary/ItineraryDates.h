#pragma once

#include "trails/records/StarCalendarModel.h"
#include "trails/records/StarTravelModel.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The date rules of a star's itinerary. The server writes a trip's time as the wall-clock time of
// China (UTC+8) without a zone, and a calendar month as "yyyy-MM"; both are read as if they were
// UTC and compared with now moved eight hours on, so that the comparison holds wherever the
// device is.
class ItineraryDates
{
public:
    ItineraryDates() = delete;

    // The seconds China's clocks are ahead of UTC.
    static constexpr qint64 kChinaOffsetSeconds = 28800;

    struct InitialMonth
    {
        // The index in the calendar with its blank first and last entries (1 for the first month).
        int index = 1;
        // The calendar holds the current month or a later one.
        bool hasNewTravel = false;
    };
    // The month shown first: the current month when the calendar holds it, otherwise the nearest
    // one, the earlier in the list of two equally near. Months that do not read as "yyyy-MM" are
    // passed over; with an unreadable current month the first month is shown.
    static InitialMonth initialMonth(const QList<StarCalendarModel>& calendarWithBlanks, const QString& currentMonth);

    // The index of the trip to show as the star's latest: the first one after now when the list
    // has one (in list order), otherwise the nearest earlier one. -1 for an empty list or one
    // without a readable time.
    static int latestTripIndex(const QList<StarTravelModel>& trips, const QDateTime& nowUtc);

    // The summary's date: "今天，HH:mm", "明天，HH:mm", "后天，HH:mm", otherwise "yyyy-MM-dd HH:mm",
    // or only the day at midnight. A time too short or unreadable for that is shown as it is.
    static QString summaryDateText(const QString& holdTime, const QDateTime& nowUtc);

    // "<weekday> yyyy-MM-dd" of a trip's row; only the day when the time cannot be read.
    static QString rowDateText(const QString& holdTime);

    // A "yyyy-MM" month as a UTC date, or an invalid one.
    static QDateTime monthDate(const QString& month);
};
