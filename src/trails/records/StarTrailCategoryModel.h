#pragma once

#include <QJsonValue>
#include <QString>

// One entry of the trail list's category filter.
struct StarTrailCategoryModel
{
    QString typeID;
    QString typeName;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static StarTrailCategoryModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
