/*
 * Turns one JSON object into a category filter entry. The factory starts from an empty record, and
 * setAttributeFromDic copies the id and the name through JsonText::asSent.
 */
#include "trails/records/StarTrailCategoryModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

StarTrailCategoryModel StarTrailCategoryModel::instanceFromDict(const QJsonValue& value)
{
    StarTrailCategoryModel record;
    record.setAttributeFromDic(value);
    return record;
}

void StarTrailCategoryModel::setAttributeFromDic(const QJsonValue& value)
{
    // A value that is not an object leaves both fields as they were.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    typeID = JsonText::asSent(object, QStringLiteral("typeId"));
    typeName = JsonText::asSent(object, QStringLiteral("typeName"));
}
