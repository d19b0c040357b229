/*
 * Turns one JSON object into a trail list record. The static factory starts from an empty record,
 * and setAttributeFromDic fills it key by key. The time is cut down to the day before it is
 * stored.
 */
#include "trails/records/StarTrailModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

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
    // The id, starId, collectStatus, collectCount and isRec are read through JsonText::describe.
    // Every other key goes through JsonText::asSent.
    starTrailInfoID = JsonText::describe(object, QStringLiteral("starTrailInfoId"));
    title = JsonText::asSent(object, QStringLiteral("title"));
    viceTitle = JsonText::asSent(object, QStringLiteral("viceTitle"));
    starIDs = JsonText::asSent(object, QStringLiteral("starIds"));
    // The list shows the day only: "yyyy-MM-dd" of a "yyyy-MM-dd HH:mm:ss" time.
    holdTime = JsonText::asSent(object, QStringLiteral("holdTime"));
    // A 19-character time keeps its first 10 characters. A text of 10 characters or fewer is left
    // as it is.
    if (holdTime.size() > 10)
        holdTime.truncate(10);
    starID = JsonText::describe(object, QStringLiteral("starId"));
    province = JsonText::asSent(object, QStringLiteral("province"));
    city = JsonText::asSent(object, QStringLiteral("city"));
    headImg = JsonText::asSent(object, QStringLiteral("headImg"));
    imgURL = JsonText::asSent(object, QStringLiteral("img"));
    collectStatus = JsonText::describe(object, QStringLiteral("collectStatus"));
    collectCount = JsonText::describe(object, QStringLiteral("collectCount"));
    address = JsonText::asSent(object, QStringLiteral("address"));
    isRec = JsonText::describe(object, QStringLiteral("isRec"));
}
