/*
 * Builds one post record from a reply value, filling each field with its key's described text; the
 * title also loses its line-break markup.
 */
#include "live/records/ImageTextModel.h"

#include "core/records/LineBreakMarkup.h"
#include "platform/foundation/JsonText.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

ImageTextModel ImageTextModel::instanceFromDict(const QJsonValue& value)
{
    // A value that is not an object yields a default record with every field empty.
    ImageTextModel record;
    record.setAttributeFromDic(value);
    return record;
}

void ImageTextModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    imageTextID = JsonText::describe(object, "imageTextId"_L1);
    title = LineBreakMarkup::removedFrom(JsonText::describe(object, "title"_L1));
    imgURL = JsonText::describe(object, "imgUrl"_L1);
    createTime = JsonText::describe(object, "createTime"_L1);
}
