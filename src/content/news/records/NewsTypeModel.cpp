/*
 * Fills a NewsTypeModel from one JSON object: the id and recommend flag through
 * JsonText::describe, and the icon address and name through JsonText::asSent.
 */
#include "content/news/records/NewsTypeModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

NewsTypeModel NewsTypeModel::instanceFromDict(const QJsonValue& value)
{
    NewsTypeModel record;
    record.setAttributeFromDic(value);
    return record;
}

void NewsTypeModel::setAttributeFromDic(const QJsonValue& value)
{
    // Anything but an object leaves every field as it was.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    imageUrl = JsonText::asSent(object, "imageUrl"_L1);
    newsTypeID = JsonText::describe(object, "newsTypeId"_L1);
    newsTypeName = JsonText::asSent(object, "newsTypeName"_L1);
    isRecommend = JsonText::describe(object, "isRecommend"_L1);
}
