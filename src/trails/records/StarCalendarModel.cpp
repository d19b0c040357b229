/*
 * Fills one calendar month from a JSON object. The factory starts from an empty record, and
 * setAttributeFromDic copies only holdTime.
 */
#include "trails/records/StarCalendarModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

StarCalendarModel StarCalendarModel::instanceFromDict(const QJsonValue& value)
{
    StarCalendarModel record;
    record.setAttributeFromDic(value);
    return record;
}

void StarCalendarModel::setAttributeFromDic(const QJsonValue& value)
{
    // A value that is not an object leaves holdTime as it was.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    holdTime = JsonText::asSent(object, QStringLiteral("holdTime"));
}
