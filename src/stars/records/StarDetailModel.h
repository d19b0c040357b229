#pragma once

#include <QJsonValue>

// The head of a star's page as "QueryStarInfo" sends it: the star, how many follow it and
// whether the logged-in user does. The page rewrites the two follow fields after a follow toggle.
//
// Unlike most records, every field holds the JSON value as it came (a number stays a number, a
// missing key leaves an undefined value); readers take its text, integer or truth value through
// JsonText, which reads a null as 0 and false.
struct StarDetailModel
{
    QJsonValue starInfoID{ QJsonValue::Undefined }; // "starInfoId"
    QJsonValue starName{ QJsonValue::Undefined }; // "starName"
    QJsonValue headImgURL{ QJsonValue::Undefined }; // "headImg"
    QJsonValue attentionedCount{ QJsonValue::Undefined }; // "attentionedCount"
    QJsonValue isAttention{ QJsonValue::Undefined }; // "isAttention"

    // A record filled from one JSON object; every field stays undefined for anything else.
    static StarDetailModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);

    bool operator==(const StarDetailModel&) const = default;
};
