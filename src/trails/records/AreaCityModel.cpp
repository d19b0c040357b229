/*
 * Turns one JSON object of the area filter into a city record. The static factory starts from an
 * empty record and fills it through setAttributeFromDic, which copies four keys through
 * JsonText::asSent.
 */
#include "trails/records/AreaCityModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

AreaCityModel AreaCityModel::instanceFromDict(const QJsonValue& value)
{
    AreaCityModel record;
    record.setAttributeFromDic(value);
    return record;
}

void AreaCityModel::setAttributeFromDic(const QJsonValue& value)
{
    // A value that is not an object leaves every field as it was.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    areaCityID = JsonText::asSent(object, QStringLiteral("areaCityId"));
    areaProvinceID = JsonText::asSent(object, QStringLiteral("areaProvinceId"));
    cityName = JsonText::asSent(object, QStringLiteral("cityName"));
    remark = JsonText::asSent(object, QStringLiteral("remark"));
}
