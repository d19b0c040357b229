#pragma once

#include <QJsonValue>
#include <QString>

// One month of a star's itinerary calendar.
struct StarCalendarModel
{
    QString holdTime; // the month, "yyyy-MM"

    // A record filled from one JSON object; every field stays without a value for anything else.
    static StarCalendarModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
