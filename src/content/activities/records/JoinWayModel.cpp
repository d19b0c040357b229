/*
 * Fills a JoinWayModel from one JSON object: the id and price through JsonText::describe, and the
 * name, logo and page address through JsonText::asSent.
 */
#include "content/activities/records/JoinWayModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

JoinWayModel JoinWayModel::instanceFromDict(const QJsonValue& value)
{
    JoinWayModel record;
    record.setAttributeFromDic(value);
    return record;
}

void JoinWayModel::setAttributeFromDic(const QJsonValue& value)
{
    // Anything but an object leaves every field as it was.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    channelID = JsonText::describe(object, "id"_L1);
    channelName = JsonText::asSent(object, "name"_L1);
    logoURL = JsonText::asSent(object, "logoUrl"_L1);
    rmb = JsonText::describe(object, "rmb"_L1);
    channelURL = JsonText::asSent(object, "channelUrl"_L1);
}
