/*
 * Fills a private-message record from one JSON object. A value that is not an object leaves every
 * field at its default. Each field is read with JsonText::asSent, the createDate key landing in
 * createDateStr.
 */
#include "mine/messages/MyMessageModel.h"

#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

MyMessageModel MyMessageModel::instanceFromDict(const QJsonValue& value)
{
    MyMessageModel record;
    record.setAttributeFromDic(value);
    return record;
}

void MyMessageModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    headImgUrl = JsonText::asSent(object, "headImg"_L1);
    nickName = JsonText::asSent(object, "nickName"_L1);
    content = JsonText::asSent(object, "content"_L1);
    createDateStr = JsonText::asSent(object, "createDate"_L1);
    sender = JsonText::asSent(object, "sender"_L1);
}
