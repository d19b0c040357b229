#pragma once

#include <QJsonValue>
#include <QString>

// One highlight of a star trail or an activity: a picture, or a video with its still picture.
// The ids hold the "%@" text of what the server sends ("(null)" for a missing key); the kind and
// the addresses are kept as sent (nothing for a missing key).
struct HighlightsModel
{
    QString unionID;
    QString unionType; // read as a truth value: true a picture, false a video
    QString itemID;    // the trail ("starTrailId") or, without that key, the activity ("actId")
    QString videoURL;
    QString imgURL; // the picture, or the video's still picture
    QString isPlay;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static HighlightsModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);

    // True for a picture, false for a video (also when the kind is missing or empty).
    bool isPicture() const;

    bool operator==(const HighlightsModel&) const = default;
};
