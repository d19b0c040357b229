#pragma once

#include <QJsonValue>
#include <QString>

// One province of the trail list's area filter.
struct AreaProvinceModel
{
    QString areaProvinceID;
    QString provinceCode;
    QString provinceName;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static AreaProvinceModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
