#pragma once

#include <QJsonValue>
#include <QString>

// One city of a province in the trail list's area filter.
struct AreaCityModel
{
    QString areaCityID;
    QString areaProvinceID;
    QString cityName;
    QString remark;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static AreaCityModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
