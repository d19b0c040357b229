/*
 * Reads the recommended-trail card from a JSON value. instanceFromDict copies seven fields through
 * JsonText::asSent and returns a default model for anything that isn't an object. taskCountText
 * turns the progress value into text with JsonText::describe.
 */
#include "discover/records/AnLiStarTrailModel.h"

#include "platform/foundation/JsonText.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

AnLiStarTrailModel AnLiStarTrailModel::instanceFromDict(const QJsonValue& value)
{
    AnLiStarTrailModel model;
    if (!value.isObject())
        return model;
    const QJsonObject object = value.toObject();
    model.headImg = JsonText::asSent(object, "headImg"_L1);
    model.starIds = JsonText::asSent(object, "starIds"_L1);
    model.title = JsonText::asSent(object, "title"_L1);
    model.holdTime = JsonText::asSent(object, "holdTime"_L1);
    model.city = JsonText::asSent(object, "city"_L1);
    model.starId = JsonText::asSent(object, "starId"_L1);
    model.starTrailInfoId = JsonText::asSent(object, "starTrailInfoId"_L1);
    return model;
}

QString AnLiStarTrailModel::taskCountText(const QJsonValue& pointTaks)
{
    // A key missing from the reply and an explicit null both give an empty string, so no count is
    // drawn.
    if (pointTaks.isUndefined() || pointTaks.isNull())
        return QString();
    return JsonText::describe(pointTaks);
}
