/*
 * Turns one JSON object into a trip of a star's itinerary. The factory starts from an empty
 * record, and setAttributeFromDic copies nine keys through JsonText::asSent. Unlike the trail list
 * record, it keeps holdTime whole.
 */
#include "trails/records/StarTravelModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

StarTravelModel StarTravelModel::instanceFromDict(const QJsonValue& value)
{
    StarTravelModel record;
    record.setAttributeFromDic(value);
    return record;
}

void StarTravelModel::setAttributeFromDic(const QJsonValue& value)
{
    // A value that is not an object leaves every field as it was.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    starTrailInfoID = JsonText::asSent(object, QStringLiteral("starTrailInfoId"));
    title = JsonText::asSent(object, QStringLiteral("title"));
    holdTime = JsonText::asSent(object, QStringLiteral("holdTime"));
    starIDs = JsonText::asSent(object, QStringLiteral("starIds"));
    city = JsonText::asSent(object, QStringLiteral("city"));
    address = JsonText::asSent(object, QStringLiteral("address"));
    headImgURL = JsonText::asSent(object, QStringLiteral("headImg"));
    tagImgURL = JsonText::asSent(object, QStringLiteral("tagImg"));
    starName = JsonText::asSent(object, QStringLiteral("starName"));
}
