#include "content/stars/records/StarModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"
#include "content/stars/index/InitialLetters.h"

using namespace Qt::Literals::StringLiterals;

StarModel StarModel::instanceFromDict(const QJsonValue& value)
{
    StarModel record;
    record.setAttributeFromDic(value);
    return record;
}

void StarModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    starInfoID = JsonText::describe(object, "starInfoId"_L1);
    starName = JsonText::asSent(object, "starName"_L1);
    headImgURL = JsonText::asSent(object, "headImg"_L1);
    attentionedCount = JsonText::describe(object, "attentionedCount"_L1);
    isAttention = JsonText::describe(object, "isAttention"_L1);
    trailCount = JsonText::describe(object, "trailCount"_L1);
    nameFirstLetter = InitialLetters::nameFirstLetter(starName, isAttention);
}
