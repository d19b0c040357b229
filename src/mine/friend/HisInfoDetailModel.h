#pragma once

#include <QJsonValue>
#include <QString>

// Another user's public profile as his page shows it. Every field keeps the value as sent (a
// number its digits); a missing key leaves its field without a value.
struct HisInfoDetailModel
{
    QString headImgUrl;
    QString nickName;
    QString focusCount; // the users he follows
    QString fansCount;  // his fans
    QString ifMyFocus;  // whether the logged-in user follows him: a truth value, 1 or 0 as a rule
    QString userInfoId; // his public number, which names his followed stars

    // A record filled from one JSON object; anything else leaves every field without a value.
    static HisInfoDetailModel instanceFromDic(const QJsonValue& value);
    static HisInfoDetailModel instanceFromDict(const QJsonValue& value) { return instanceFromDic(value); }
    void setAttributeWithDic(const QJsonValue& value);

    // Whether the logged-in user follows him, read the one way every flag is read.
    bool isFollowed() const;

    bool operator==(const HisInfoDetailModel&) const = default;
};
