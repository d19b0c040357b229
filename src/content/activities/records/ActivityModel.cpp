/*
 * Fills an ActivityModel from one JSON object of an activity list and reads its codes back. Ids,
 * codes, counts and the price go through JsonText::describe, while title, place, cover and begin
 * time go through JsonText::asSent. The four readers turn the kept text into a number or a flag
 * each time they are called; no converted value is stored.
 */
#include "content/activities/records/ActivityModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

ActivityModel ActivityModel::instanceFromDict(const QJsonValue& value)
{
    ActivityModel record;
    record.setAttributeFromDic(value);
    return record;
}

void ActivityModel::setAttributeFromDic(const QJsonValue& value)
{
    // A value that is not an object leaves the record as it was, so a record from instanceFromDict
    // keeps every field without a value.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    actInfoID = JsonText::describe(object, "actInfoId"_L1);
    title = JsonText::asSent(object, "title"_L1);
    city = JsonText::asSent(object, "city"_L1);
    province = JsonText::asSent(object, "province"_L1);
    imgCoverURL = JsonText::asSent(object, "imgCover"_L1);
    actInfoType = JsonText::describe(object, "actInfoType"_L1);
    isCollect = JsonText::describe(object, "isCollect"_L1);
    isFee = JsonText::describe(object, "isFee"_L1);
    rmb = JsonText::describe(object, "rmb"_L1);
    collectCount = JsonText::describe(object, "collectCount"_L1);
    isEnd = JsonText::describe(object, "isEnd"_L1);
    actBeginTime = JsonText::asSent(object, "actBeginTime"_L1);
}

// A type code whose text reads as 8 marks an online activity; any other code, or text that does
// not read as 8, gives false.
bool ActivityModel::isOnline() const { return JsonText::integerFromText(actInfoType) == kOnlineActivityType; }

bool ActivityModel::isPaidInMoney() const { return JsonText::integerFromText(isFee) == kFeeInMoney; }

bool ActivityModel::isCollected() const { return JsonText::flagFromText(isCollect); }

bool ActivityModel::isEnded() const { return JsonText::flagFromText(isEnd); }
