#pragma once

#include <QJsonValue>
#include <memory>

struct StarTravelModel;

// A followed star as the star page's opener hands it over; the page reads only its id. `travelModel`
// names a trail of the star's itinerary that nothing fills.
//
// Unlike most records, every field holds the JSON value as it came (a number stays a number, a
// missing key leaves an undefined value); readers take its text, integer or truth value through
// JsonText, which reads a null as 0 and false.
struct ConcernedStarModel
{
    QJsonValue starInfoID{ QJsonValue::Undefined }; // "starInfoId"
    QJsonValue starName{ QJsonValue::Undefined }; // "starName"
    QJsonValue headImgURL{ QJsonValue::Undefined }; // "headImg"
    QJsonValue createDate{ QJsonValue::Undefined }; // "createDate"
    QJsonValue isRecommend{ QJsonValue::Undefined }; // "recommend"
    QJsonValue regionID{ QJsonValue::Undefined }; // "regionId"
    QJsonValue sex{ QJsonValue::Undefined }; // "sex"
    QJsonValue audio{ QJsonValue::Undefined }; // "audio"
    // Never filled from a reply.
    std::shared_ptr<StarTravelModel> travelModel;

    // A record filled from one JSON object; every field stays undefined for anything else.
    static ConcernedStarModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);

    bool operator==(const ConcernedStarModel&) const = default;
};
