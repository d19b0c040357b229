/*
 * Fills one picture record from a JSON object: `instanceFromDict` starts an empty record and hands
 * the value to `setAttributeFromDic`, which reads the address with `asSent` and the other three
 * fields with `describe`.
 */
#include "core/records/AdImgModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

AdImgModel AdImgModel::instanceFromDict(const QJsonValue& value)
{
    AdImgModel record;
    record.setAttributeFromDic(value);
    return record;
}

void AdImgModel::setAttributeFromDic(const QJsonValue& value)
{
    // A value that is not an object leaves every field as it was.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    imgURL = JsonText::asSent(object, QStringLiteral("url"));
    type = JsonText::describe(object, QStringLiteral("type"));
    width = JsonText::describe(object, QStringLiteral("width"));
    height = JsonText::describe(object, QStringLiteral("height"));
}
