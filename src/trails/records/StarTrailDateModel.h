#pragma once

#include <QJsonValue>
#include <QString>

// One entry of the trail list's date filter.
struct StarTrailDateModel
{
    QString dateID;
    QString dateName;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static StarTrailDateModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
