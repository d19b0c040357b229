#pragma once

#include <QJsonValue>

// One fan of a star ("QueryStarFans"): a user, and whether the logged-in user follows that user.
// The page rewrites `focusStatus` after a follow toggle.
//
// Unlike most records, every field holds the JSON value as it came (a number stays a number, a
// missing key leaves an undefined value); readers take its text, integer or truth value through
// JsonText, which reads a null as 0 and false.
struct StarFansModel
{
    QJsonValue userID{ QJsonValue::Undefined }; // "userInfoId"
    QJsonValue nickName{ QJsonValue::Undefined }; // "nickName"
    QJsonValue headImgURL{ QJsonValue::Undefined }; // "headImg"
    QJsonValue focusStatus{ QJsonValue::Undefined }; // "focusStatus"

    // A record filled from one JSON object; every field stays undefined for anything else.
    static StarFansModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);

    bool operator==(const StarFansModel&) const = default;
};
