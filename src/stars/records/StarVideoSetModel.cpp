/*
 * Fills a StarVideoSetModel from one JSON object, copying five raw values into its fields.
 */
#include "stars/records/StarVideoSetModel.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

StarVideoSetModel StarVideoSetModel::instanceFromDict(const QJsonValue& value)
{
    StarVideoSetModel record;
    record.setAttributeFromDic(value);
    return record;
}

void StarVideoSetModel::setAttributeFromDic(const QJsonValue& value)
{
    // Anything other than an object is ignored, so the fields keep their current values.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    collectionID = object.value("collectionId"_L1);
    collectionName = object.value("collectionName"_L1);
    // As with albums, "labelNames" goes to labelName and "num" goes to imgNum.
    labelName = object.value("labelNames"_L1);
    imgURL = object.value("img"_L1);
    imgNum = object.value("num"_L1);
}
