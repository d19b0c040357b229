#pragma once

#include <QJsonValue>
#include <QString>

// A star trail as the lists show it.
struct StarTrailModel
{
    QString starTrailInfoID;
    QString title;
    QString viceTitle;
    QString starIDs;  // the star names joined by ","
    QString holdTime; // the date part of the trail's time
    QString starID;
    QString province;
    QString city;
    QString headImg;
    QString imgURL;
    QString collectStatus;
    QString collectCount;
    QString address;
    QString isRec;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static StarTrailModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);

    bool operator==(const StarTrailModel&) const = default;
};
