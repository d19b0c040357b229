#include "search/records/HotKeyWordModel.h"

#include "platform/foundation/JsonText.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

HotKeyWordModel HotKeyWordModel::instanceFromDict(const QJsonValue& value)
{
    HotKeyWordModel model;
    model.setAttributeFromDic(value);
    return model;
}

void HotKeyWordModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    keyID = JsonText::asSent(object, "keyId"_L1);
    keyName = JsonText::asSent(object, "keyName"_L1);
    keyChannel = JsonText::asSent(object, "keyChannel"_L1);
    searchNum = JsonText::asSent(object, "searchNum"_L1);
}
