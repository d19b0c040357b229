/*
 * Turns one JSON object of the area filter into a province record. The static factory starts from
 * an empty record, and setAttributeFromDic then copies three keys through JsonText::asSent.
 */
#include "trails/records/AreaProvinceModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

AreaProvinceModel AreaProvinceModel::instanceFromDict(const QJsonValue& value)
{
    AreaProvinceModel record;
    record.setAttributeFromDic(value);
    return record;
}

void AreaProvinceModel::setAttributeFromDic(const QJsonValue& value)
{
    // A value that is not an object leaves every field as it was.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    areaProvinceID = JsonText::asSent(object, QStringLiteral("areaProvinceId"));
    provinceCode = JsonText::asSent(object, QStringLiteral("provinceCode"));
    provinceName = JsonText::asSent(object, QStringLiteral("provinceName"));
}
