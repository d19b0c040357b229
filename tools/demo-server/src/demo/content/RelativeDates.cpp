/*
 * Turns a day offset and a time of day into a China-time moment, measures days back from moments,
 * and writes moments in fixed text patterns.
 */
#include "demo/content/RelativeDates.h"
#include "demo/content/ChinaTime.h"

QDateTime RelativeDates::at(const QDate& today, int dayOffset, const QString& time)
{
    // The seconds form is tried first, then the minutes form. "19:30" fails the first and reads as
    // 19:30:00, while unreadable text falls back to 10:00.
    QTime clock = QTime::fromString(time, QStringLiteral("HH:mm:ss"));
    if (!clock.isValid())
        clock = QTime::fromString(time, QStringLiteral("HH:mm"));
    if (!clock.isValid())
        clock = QTime(10, 0);
    return QDateTime(today.addDays(dayOffset), clock, ChinaTime::zone());
}

// Compares calendar dates only, so 23:59 yesterday gives -1 however few hours ago it was.
int RelativeDates::dayOffset(const QDateTime& moment, const QDate& today) { return int(today.daysTo(moment.date())); }

QString RelativeDates::dateTimeText(const QDateTime& moment) { return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString RelativeDates::minuteText(const QDateTime& moment) { return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm")); }

QString RelativeDates::dateText(const QDateTime& moment) { return moment.toString(QStringLiteral("yyyy-MM-dd")); }

QString RelativeDates::monthText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM")); }
