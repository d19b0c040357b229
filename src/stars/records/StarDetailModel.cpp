/*
 * Builds a StarDetailModel from one JSON object by copying the star's identity and follow data as
 * raw JSON values.
 */
#include "stars/records/StarDetailModel.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

StarDetailModel StarDetailModel::instanceFromDict(const QJsonValue& value)
{
    StarDetailModel record;
    record.setAttributeFromDic(value);
    return record;
}

void StarDetailModel::setAttributeFromDic(const QJsonValue& value)
{
    // A non-object reply leaves the record as it is; for instanceFromDict that means all fields
    // stay undefined.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    starInfoID = object.value("starInfoId"_L1);
    starName = object.value("starName"_L1);
    headImgURL = object.value("headImg"_L1);
    // Count and flag keep their JSON type, whether number or string, for JsonText to read later.
    attentionedCount = object.value("attentionedCount"_L1);
    isAttention = object.value("isAttention"_L1);
}
