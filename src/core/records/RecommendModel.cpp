/*
 * Fills one recommendation record from a JSON object, then walks its picture list: every picture
 * is appended, and two may be picked out, one for the bottom of a banner and one whose height
 * suits the screen.
 */
#include "core/records/RecommendModel.h"

#include <QJsonArray>
#include <QJsonObject>

#include "platform/foundation/JsonText.h"
#include "platform/ui/Screen.h"

RecommendModel RecommendModel::instanceFromDict(const QJsonValue& value)
{
    RecommendModel record;
    record.setAttributeFromDic(value);
    return record;
}

void RecommendModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    recommendID = JsonText::asSent(object, QStringLiteral("id"));
    title = JsonText::asSent(object, QStringLiteral("title"));
    imgURL = JsonText::asSent(object, QStringLiteral("image"));
    relevanceType = JsonText::asSent(object, QStringLiteral("relevanceType"));
    relevanceID = JsonText::asSent(object, QStringLiteral("relevanceId"));
    relevanceURL = JsonText::asSent(object, QStringLiteral("relevanceUrl"));
    isJump = JsonText::describe(object, QStringLiteral("isJump"));
    adURL = JsonText::asSent(object, QStringLiteral("adUrl"));
    holdTime = JsonText::describe(object, QStringLiteral("holdTime"));

    // A screen height of at most 500 wants the picture whose height reads "960"; any taller one
    // wants "1136".
    const QString wantedHeight = Screen::height() <= 500 ? QStringLiteral("960") : QStringLiteral("1136");
    for (const QJsonValue& element : object.value(QStringLiteral("adImageList")).toArray()) {
        const AdImgModel image = AdImgModel::instanceFromDict(element);
        adImgAry.append(image);
        // A later match replaces an earlier one, so the last picture of type 1 wins; where none
        // matches, the previous value stays.
        if (JsonText::integerFromText(image.type) == 1)
            bottomAdImgModel = image;
        if (image.height == wantedHeight)
            currentAdImgModel = image;
    }
}
