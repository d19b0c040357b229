/*
 * Fills a ConcernedStarModel from one JSON object by copying eight keys' raw values into the
 * matching fields; travelModel is never touched here.
 */
#include "stars/records/ConcernedStarModel.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

ConcernedStarModel ConcernedStarModel::instanceFromDict(const QJsonValue& value)
{
    ConcernedStarModel record;
    record.setAttributeFromDic(value);
    return record;
}

void ConcernedStarModel::setAttributeFromDic(const QJsonValue& value)
{
    // Null, arrays and scalars return early, so a reused record keeps its earlier values.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    // A key the object lacks yields an undefined value, which overwrites whatever the field held.
    starInfoID = object.value("starInfoId"_L1);
    starName = object.value("starName"_L1);
    headImgURL = object.value("headImg"_L1);
    createDate = object.value("createDate"_L1);
    isRecommend = object.value("recommend"_L1);
    regionID = object.value("regionId"_L1);
    sex = object.value("sex"_L1);
    audio = object.value("audio"_L1);
}
