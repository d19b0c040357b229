/*
 * Reads a QueryNewsDetail record from JSON. Ids, counts and flags go through JsonText::describe
 * and the other texts through JsonText::asSent. Each relation goes through relation(), which
 * decides whether the relation exists before building it.
 */
#include "news/records/NewsDetailModel.h"

#include "platform/foundation/JsonText.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {

// The record of a relation, when the key holds a non-empty object or list.
template<typename Model>
std::optional<Model> relation(const QJsonObject& object, QLatin1StringView key)
{
    // Only object and list shapes count, and an empty one gives no relation. For example, {} gives
    // nullopt, while {"id":1} gives a record.
    const QJsonValue value = object.value(key);
    const bool present = (value.isObject() && !value.toObject().isEmpty()) || (value.isArray() && !value.toArray().isEmpty());
    if (!present)
        return std::nullopt;
    return Model::instanceFromDict(value);
}

} // namespace

NewsDetailModel NewsDetailModel::instanceFromDict(const QJsonValue& value)
{
    NewsDetailModel record;
    record.setAttributeFromDic(value);
    return record;
}

void NewsDetailModel::setAttributeFromDic(const QJsonValue& value)
{
    // A non-object leaves every field as it was. An object sets every field, so a relation or
    // share address it lacks is cleared.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    newsInfoID = JsonText::describe(object, "newsInfoId"_L1);
    title = JsonText::asSent(object, "title"_L1);
    linkURL = JsonText::asSent(object, "linkUrl"_L1);
    originalURL = JsonText::asSent(object, "originalUrl"_L1);
    scanCount = JsonText::describe(object, "scanCount"_L1);
    publishTime = JsonText::asSent(object, "publishTime"_L1);
    isOriginal = JsonText::describe(object, "isOriginal"_L1);
    originalName = JsonText::asSent(object, "originalName"_L1);
    newsSource = JsonText::asSent(object, "newsSource"_L1);
    newsType = JsonText::asSent(object, "newsType"_L1);
    coverImgURL = JsonText::asSent(object, "coverImg"_L1);
    isCollect = JsonText::describe(object, "isCollect"_L1);
    // Checked first so that a missing share address becomes the empty text rather than what asSent
    // makes of a missing key.
    shareURL = object.contains("shareUrl"_L1) ? JsonText::asSent(object, "shareUrl"_L1) : QStringLiteral("");
    relationStarTrail = relation<StarTrailModel>(object, "relationStarTrail"_L1);
    relationAct = relation<ActivityModel>(object, "relationAct"_L1);
    relationNews = relation<NewsModel>(object, "relationNews"_L1);
}

// Both flags are read from their stored text on each call, so changing the text changes the
// answer.
bool NewsDetailModel::isOriginalArticle() const { return JsonText::flagFromText(isOriginal); }

bool NewsDetailModel::isCollected() const { return JsonText::flagFromText(isCollect); }
