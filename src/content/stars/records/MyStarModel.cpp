#include "content/stars/records/MyStarModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

MyStarModel MyStarModel::instanceFromDic(const QJsonValue& value)
{
    MyStarModel record;
    record.setAttributeWithDic(value);
    return record;
}

void MyStarModel::setAttributeWithDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    headImgUrl = JsonText::asSent(object, "headImg"_L1);
    starName = JsonText::asSent(object, "starName"_L1);
    nickName = JsonText::asSent(object, "nickName"_L1);
    userId = JsonText::asSent(object, "userId"_L1);
    userInfoId = JsonText::asSent(object, "userInfoId"_L1);
    focusState = JsonText::describe(object, "isAttention"_L1);
    ifMyAttention = JsonText::describe(object, "ifMyAttention"_L1);
    isAttention = JsonText::describe(object, "isAttention"_L1);
    starInfoId = JsonText::describe(object, "starInfoId"_L1);
}

bool MyStarModel::followFlag(const QString& text)
{
    // Read as a truth value, whether the server sends a number, a boolean or a word: "true" is
    // followed. The "%@" text of a missing key, "(null)", is not.
    return JsonText::flagFromText(text);
}
