/*
 * Fills a notice record from one JSON object; a non-object leaves every field at its default. The
 * four display fields are read with JsonText::asSent, while unionType and unionId use
 * JsonText::describe, so they are kept as text.
 */
#include "mine/messages/NotificationModel.h"

#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

NotificationModel NotificationModel::instanceFromDic(const QJsonValue& value)
{
    NotificationModel record;
    record.setAttributeFromDic(value);
    return record;
}

void NotificationModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    type = JsonText::asSent(object, "type"_L1);
    title = JsonText::asSent(object, "title"_L1);
    content = JsonText::asSent(object, "content"_L1);
    sendTime = JsonText::asSent(object, "sendTime"_L1);
    unionType = JsonText::describe(object, "unionType"_L1);
    unionId = JsonText::describe(object, "unionId"_L1);
}
