/*
 * Converts the clock's moment, or the system's UTC time, into a fixed UTC+8 zone.
 */
#include "demo/content/ChinaTime.h"

QTimeZone ChinaTime::zone() { return QTimeZone(8 * 3600); }

QDateTime ChinaTime::now(const Clock& clock)
{
    const QDateTime moment = clock ? clock() : QDateTime::currentDateTimeUtc();
    return moment.toTimeZone(zone());
}
