/*
 * Fills a NewsModel from one JSON object of a news list. Most fields go through JsonText::describe
 * or JsonText::asSent. Four fields check for their key first and store the empty text when it is
 * absent.
 */
#include "content/news/records/NewsModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The text form of a member, or the empty text when the object does not have it.
QString describeOrEmpty(const QJsonObject& object, QLatin1StringView key)
{
    // The key is checked first, so a missing key never reaches describe. A key that is present
    // still goes through describe whatever its value.
    return object.contains(key) ? JsonText::describe(object, key) : QStringLiteral("");
}

} // namespace

NewsModel NewsModel::instanceFromDict(const QJsonValue& value)
{
    NewsModel record;
    record.setAttributeFromDic(value);
    return record;
}

void NewsModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    newsInfoID = JsonText::describe(object, "newsInfoId"_L1);
    title = JsonText::asSent(object, "title"_L1);
    scanCount = JsonText::describe(object, "scanCount"_L1);
    isOriginal = JsonText::describe(object, "isOriginal"_L1);
    originalName = JsonText::asSent(object, "originalName"_L1);
    newsType = describeOrEmpty(object, "newsType"_L1);
    newsSource = JsonText::asSent(object, "newsSource"_L1);
    coverImgURL = JsonText::asSent(object, "coverImg"_L1);
    classifyName = JsonText::asSent(object, "classifyName"_L1);
    // town is the one as-sent field with the same check, so a missing town is the empty text
    // rather than a text without a value.
    town = object.contains("town"_L1) ? JsonText::asSent(object, "town"_L1) : QStringLiteral("");
    actInfoType = describeOrEmpty(object, "actInfoType"_L1);
    actBeginTime = describeOrEmpty(object, "actBeginTime"_L1);
}
