#pragma once

#include <QJsonValue>
#include <QString>

// One trip of a month in a star's itinerary.
struct StarTravelModel
{
    QString starTrailInfoID;
    QString title;
    QString holdTime;
    QString starIDs;
    QString city;
    QString address;
    QString headImgURL;
    QString tagImgURL;
    QString starName;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static StarTravelModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
