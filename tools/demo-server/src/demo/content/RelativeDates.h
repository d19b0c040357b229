// The sample content is dated relative to the day the server runs: a day offset and a time of
// day become a date and time in China time; texts go out in the forms the application reads.
#pragma once

#include "demo/content/ChinaTime.h"
#include <QDate>
#include <QDateTime>
#include <QString>

class RelativeDates
{
public:
    // today + dayOffset at the time "HH:mm:ss" or "HH:mm" (10:00 when the time is unreadable).
    static QDateTime at(const QDate& today, int dayOffset, const QString& time);
    // Days from today to the date of `moment`: 0 today, 1 tomorrow, -1 yesterday.
    static int dayOffset(const QDateTime& moment, const QDate& today = ChinaTime::today());
    static QString dateTimeText(const QDateTime& moment); // "yyyy-MM-dd HH:mm:ss"
    static QString minuteText(const QDateTime& moment);   // "yyyy-MM-dd HH:mm"
    static QString dateText(const QDateTime& moment);     // "yyyy-MM-dd"
    static QString monthText(const QDate& date);          // "yyyy-MM"
};
