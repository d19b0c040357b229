/*
 * Turns one JSON object into a fan's tip record. The static factory starts from an empty record
 * and lets setAttributeFromDic copy seven keys, each read through JsonText::describe.
 */
#include "trails/records/BrokeModel.h"

#include <QJsonObject>

#include "core/records/LineBreakMarkup.h"
#include "platform/foundation/JsonText.h"

BrokeModel BrokeModel::instanceFromDict(const QJsonValue& value)
{
    BrokeModel record;
    record.setAttributeFromDic(value);
    return record;
}

void BrokeModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    // The object's "id" key fills brokeID.
    brokeID = JsonText::describe(object, QStringLiteral("id"));
    // Only the content also passes through LineBreakMarkup::removedFrom before it is stored; the
    // other six keys are kept as JsonText::describe gives them.
    content = LineBreakMarkup::removedFrom(JsonText::describe(object, QStringLiteral("content")));
    imgURL = JsonText::describe(object, QStringLiteral("imgUrl"));
    address = JsonText::describe(object, QStringLiteral("address"));
    createTime = JsonText::describe(object, QStringLiteral("createTime"));
    nickName = JsonText::describe(object, QStringLiteral("nickName"));
    headImgURL = JsonText::describe(object, QStringLiteral("headImg"));
}
