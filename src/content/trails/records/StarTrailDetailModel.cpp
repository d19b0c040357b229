/*
 * Fills the trail detail record from one JSON object, reading each field by its key.
 * instanceFromDict starts from a default record and hands the value to setAttributeFromDic. Most
 * fields take JsonText::asSent, while collectCount and finderAwardPoint take JsonText::describe.
 */
#include "content/trails/records/StarTrailDetailModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

StarTrailDetailModel StarTrailDetailModel::instanceFromDict(const QJsonValue& value)
{
    StarTrailDetailModel record;
    record.setAttributeFromDic(value);
    return record;
}

void StarTrailDetailModel::setAttributeFromDic(const QJsonValue& value)
{
    // A value that is not an object returns before any field is written. A fresh record then keeps
    // every field default, and an existing one keeps what it had.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    starTrailInfoID = JsonText::asSent(object, QStringLiteral("starTrailInfoId"));
    title = JsonText::asSent(object, QStringLiteral("title"));
    holdTime = JsonText::asSent(object, QStringLiteral("holdTime"));
    endTime = JsonText::asSent(object, QStringLiteral("endTime"));
    province = JsonText::asSent(object, QStringLiteral("province"));
    city = JsonText::asSent(object, QStringLiteral("city"));
    address = JsonText::asSent(object, QStringLiteral("address"));
    longitude = JsonText::asSent(object, QStringLiteral("longitude"));
    latitude = JsonText::asSent(object, QStringLiteral("latitude"));
    collectCount = JsonText::describe(object, QStringLiteral("collectCount"));
    isCollect = JsonText::asSent(object, QStringLiteral("isCollect"));
    imgCoverURL = JsonText::asSent(object, QStringLiteral("imgCover"));
    synopsisInfo = JsonText::asSent(object, QStringLiteral("synopsisInfo"));
    finderUserID = JsonText::asSent(object, QStringLiteral("finderUserId"));
    finderHeadImgURL = JsonText::asSent(object, QStringLiteral("finderHeadImg"));
    finderNickName = JsonText::asSent(object, QStringLiteral("finderNickName"));
    finderAwardPoint = JsonText::describe(object, QStringLiteral("finderAwardPoint"));
    // The key is checked here instead of leaving a missing key to asSent, so shareURL is then a
    // non-null empty string.
    shareURL = object.contains(QStringLiteral("shareUrl")) ? JsonText::asSent(object, QStringLiteral("shareUrl")) : QStringLiteral("");
}
