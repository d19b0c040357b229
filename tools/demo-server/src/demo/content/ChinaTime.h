// The demo works in China time (UTC+8, no summer time), the time the application reads trip, news
// and activity times in, whatever zone the machine running the server is set to: "today" is the
// date in China, and every time the server writes is China's wall clock.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <functional>

class ChinaTime
{
public:
    using Clock = std::function<QDateTime()>;

    static QTimeZone zone();
    // The moment `clock` gives (the system's when it is empty), in China time.
    static QDateTime now(const Clock& clock = {});
    static QDate today(const Clock& clock = {}) { return now(clock).date(); }
};
