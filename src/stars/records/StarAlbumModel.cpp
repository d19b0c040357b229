/*
 * Turns one JSON object into a StarAlbumModel, copying each of five keys' values unchanged into
 * its field.
 */
#include "stars/records/StarAlbumModel.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

StarAlbumModel StarAlbumModel::instanceFromDict(const QJsonValue& value)
{
    StarAlbumModel record;
    record.setAttributeFromDic(value);
    return record;
}

void StarAlbumModel::setAttributeFromDic(const QJsonValue& value)
{
    // For anything but an object, nothing is assigned and every field keeps its value.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    multimediaAlbumID = object.value("multimediaAlbumId"_L1);
    multimediaAlbumName = object.value("multimediaAlbumName"_L1);
    // The plural key "labelNames" fills the singular field, and "num" fills imgNum.
    labelName = object.value("labelNames"_L1);
    imgURL = object.value("img"_L1);
    imgNum = object.value("num"_L1);
}
