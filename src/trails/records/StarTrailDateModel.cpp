/*
 * Turns one JSON object into a date filter entry. The factory starts from an empty record, and
 * setAttributeFromDic copies the id and the name through JsonText::asSent.
 */
#include "trails/records/StarTrailDateModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

StarTrailDateModel StarTrailDateModel::instanceFromDict(const QJsonValue& value)
{
    StarTrailDateModel record;
    record.setAttributeFromDic(value);
    return record;
}

void StarTrailDateModel::setAttributeFromDic(const QJsonValue& value)
{
    // A value that is not an object leaves both fields as they were.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    dateID = JsonText::asSent(object, QStringLiteral("dateId"));
    dateName = JsonText::asSent(object, QStringLiteral("dateName"));
}
