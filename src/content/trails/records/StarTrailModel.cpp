#include "content/trails/records/StarTrailModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

StarTrailModel StarTrailModel::instanceFromDict(const QJsonValue& value)
{
    StarTrailModel record;
    record.setAttributeFromDic(value);
    return record;
}

void StarTrailModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    starTrailInfoID = JsonText::describe(object, "starTrailInfoId"_L1);
    title = JsonText::asSent(object, "title"_L1);
    viceTitle = JsonText::asSent(object, "viceTitle"_L1);
    starIDs = JsonText::asSent(object, "starIds"_L1);
    // The list shows the day only: "yyyy-MM-dd" of a "yyyy-MM-dd HH:mm:ss" time.
    holdTime = JsonText::asSent(object, "holdTime"_L1);
    if (holdTime.size() > 10)
        holdTime.truncate(10);
    starID = JsonText::describe(object, "starId"_L1);
    province = JsonText::asSent(object, "province"_L1);
    city = JsonText::asSent(object, "city"_L1);
    headImg = JsonText::asSent(object, "headImg"_L1);
    imgURL = JsonText::asSent(object, "img"_L1);
    collectStatus = JsonText::describe(object, "collectStatus"_L1);
    collectCount = JsonText::describe(object, "collectCount"_L1);
    address = JsonText::asSent(object, "address"_L1);
    isRec = JsonText::describe(object, "isRec"_L1);
}
