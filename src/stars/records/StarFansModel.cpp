/*
 * Reads one fan from a JSON object into a StarFansModel, copying four raw values.
 */
#include "stars/records/StarFansModel.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

StarFansModel StarFansModel::instanceFromDict(const QJsonValue& value)
{
    StarFansModel record;
    record.setAttributeFromDic(value);
    return record;
}

void StarFansModel::setAttributeFromDic(const QJsonValue& value)
{
    // Nothing is assigned unless the value is an object.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    // The server's "userInfoId" becomes userID; a missing key leaves it undefined.
    userID = object.value("userInfoId"_L1);
    nickName = object.value("nickName"_L1);
    headImgURL = object.value("headImg"_L1);
    focusStatus = object.value("focusStatus"_L1);
}
