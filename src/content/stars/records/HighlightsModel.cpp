/*
 * Fills one highlight record from a JSON object, keeping the ids and the play flag as described
 * text and the kind and addresses as sent, and tells pictures from videos by reading the kind as a
 * truth value.
 */
#include "content/stars/records/HighlightsModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

HighlightsModel HighlightsModel::instanceFromDict(const QJsonValue& value)
{
    HighlightsModel record;
    record.setAttributeFromDic(value);
    return record;
}

void HighlightsModel::setAttributeFromDic(const QJsonValue& value)
{
    // A value that is no object leaves every field of the record empty.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    unionID = JsonText::describe(object, "unionId"_L1);
    unionType = JsonText::asSent(object, "unionType"_L1);
    // A trail's highlight names its trail; an activity's its activity.
    itemID = JsonText::describe(object, object.contains("starTrailId"_L1) ? "starTrailId"_L1 : "actId"_L1);
    videoURL = JsonText::asSent(object, "video"_L1);
    imgURL = JsonText::asSent(object, "img"_L1);
    isPlay = JsonText::describe(object, "isPlay"_L1);
}

// A missing or empty kind reads as false, so such a highlight counts as a video.
bool HighlightsModel::isPicture() const { return JsonText::flagFromText(unionType); }
