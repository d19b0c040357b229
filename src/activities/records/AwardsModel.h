#pragma once

#include <QJsonValue>
#include <QString>

// One prize winner of an activity: the ids in their text form, the nickname (the only field
// shown) as sent.
struct AwardsModel
{
    QString prizeID;
    QString userID;
    QString nickName;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static AwardsModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
