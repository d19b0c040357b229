/*
 * Builds one CityModel from a JSON object's "tag" and "cityName" fields, each read as text through
 * JsonText::asSent.
 */
#include "account/city/CityModel.h"

#include "platform/foundation/JsonText.h"

#include <QJsonObject>

CityModel CityModel::instanceFromDict(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    return CityModel{ JsonText::asSent(object, QLatin1StringView("tag")), JsonText::asSent(object, QLatin1StringView("cityName")) };
}
