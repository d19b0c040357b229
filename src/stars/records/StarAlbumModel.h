#pragma once

#include <QJsonValue>

// One photo album of a star ("QueryStarAlbumList").
//
// Unlike most records, every field holds the JSON value as it came (a number stays a number, a
// missing key leaves an undefined value); readers take its text, integer or truth value through
// JsonText, which reads a null as 0 and false.
struct StarAlbumModel
{
    QJsonValue multimediaAlbumID{ QJsonValue::Undefined }; // "multimediaAlbumId"
    QJsonValue multimediaAlbumName{ QJsonValue::Undefined }; // "multimediaAlbumName"
    QJsonValue labelName{ QJsonValue::Undefined }; // "labelNames"
    QJsonValue imgURL{ QJsonValue::Undefined }; // "img"
    QJsonValue imgNum{ QJsonValue::Undefined }; // "num"

    // A record filled from one JSON object; every field stays undefined for anything else.
    static StarAlbumModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);

    bool operator==(const StarAlbumModel&) const = default;
};
