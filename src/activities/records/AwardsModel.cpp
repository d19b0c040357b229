/*
 * Fills a prize winner record from one JSON object; the ids go through describe, the nickname
 * through asSent.
 */
#include "activities/records/AwardsModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

AwardsModel AwardsModel::instanceFromDict(const QJsonValue& value)
{
    AwardsModel record;
    record.setAttributeFromDic(value);
    return record;
}

void AwardsModel::setAttributeFromDic(const QJsonValue& value)
{
    // Anything but an object leaves the fields as they were.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    prizeID = JsonText::describe(object, "prizeId"_L1);
    userID = JsonText::describe(object, "userId"_L1);
    nickName = JsonText::asSent(object, "nickName"_L1);
}
