#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The date texts of the interface and of the server.
class DateText
{
public:
    // "yyyy-MM-dd HH:mm" in the device's time zone; empty for an invalid date.
    static QString minuteText(const QDateTime& date);
    // Reads exactly "yyyy-MM-dd HH:mm:ss" as a UTC time; nothing for any other form or an
    // impossible date or time.
    static std::optional<QDateTime> parseUtcSeconds(const QString& text);
    // "周日" … "周六" for the weekday of the date in UTC; empty for an invalid date.
    static QString weekdayName(const QDateTime& date);
};
