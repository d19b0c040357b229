/*
 * Fills the lighter star record from one JSON object: the picture and name as sent, the follow
 * flag as its described text, and a group heading derived from both once they are set.
 */
#include "content/stars/records/AllStarModel.h"

#include <QJsonObject>

#include "content/stars/index/InitialLetters.h"
#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

AllStarModel AllStarModel::instanceFromDic(const QJsonValue& value)
{
    AllStarModel record;
    record.setAttributeFromDic(value);
    return record;
}

void AllStarModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    headImgUrl = JsonText::asSent(object, "headImg"_L1);
    starName = JsonText::asSent(object, "starName"_L1);
    isAttention = JsonText::describe(object, "isAttention"_L1);
    // The flag 1 gives the followed heading; otherwise the group is the name's first character in
    // Latin letters, so a name starting with "3" is filed under "3" rather than "#".
    nameFirstLetter = JsonText::integerFromText(isAttention) == 1 ? InitialLetters::followedGroup() : firstCharactor(starName);
}

QString AllStarModel::firstCharactor(const QString& text) { return InitialLetters::firstCharactor(text); }
