#pragma once

#include <QJsonValue>

// One video collection of a star ("QueryStarVedioCollections").
//
// Unlike most records, every field holds the JSON value as it came (a number stays a number, a
// missing key leaves an undefined value); readers take its text, integer or truth value through
// JsonText, which reads a null as 0 and false.
struct StarVideoSetModel
{
    QJsonValue collectionID{ QJsonValue::Undefined }; // "collectionId"
    QJsonValue collectionName{ QJsonValue::Undefined }; // "collectionName"
    QJsonValue labelName{ QJsonValue::Undefined }; // "labelNames"
    QJsonValue imgURL{ QJsonValue::Undefined }; // "img"
    QJsonValue imgNum{ QJsonValue::Undefined }; // "num"

    // A record filled from one JSON object; every field stays undefined for anything else.
    static StarVideoSetModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);

    bool operator==(const StarVideoSetModel&) const = default;
};
