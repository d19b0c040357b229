/*
 * Fills a star record from a JSON object and derives its directory heading from the name and the
 * follow flag. headingOf gives that same heading from the raw value without building the record.
 * It takes a short path for the usual numeric flag, and headingOfName is shared with the list
 * reader's plain elements.
 */
#include "content/stars/records/StarModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"
#include "content/stars/index/InitialLetters.h"

using namespace Qt::Literals::StringLiterals;

StarModel StarModel::instanceFromDict(const QJsonValue& value)
{
    StarModel record;
    record.setAttributeFromDic(value);
    return record;
}

QString StarModel::headingOf(const QJsonValue& value)
{
    if (!value.isObject())
        return QString();
    const QJsonObject object = value.toObject();
    // The flag is nearly always the number 0 or 1, read as it is; anything else goes through its
    // text as the record reads it.
    const auto flag = object.constFind("isAttention"_L1);
    // A missing flag, or one that is not a number, becomes -1 and falls to the general path: a
    // JSON true, for example, is headed through its described text, exactly as setAttributeFromDic
    // would head it.
    const double number = flag != object.constEnd() && flag->isDouble() ? flag->toDouble() : -1;
    if (number != 0 && number != 1)
        return InitialLetters::nameFirstLetter(JsonText::asSent(object, "starName"_L1), JsonText::describe(object, "isAttention"_L1));
    // With the flag 1 the name is not read, since the followed heading ignores it; with 0 the
    // heading is indexLetter of the name.
    return headingOfName(number == 1 ? QString() : JsonText::asSent(object, "starName"_L1), number == 1);
}

QString StarModel::headingOfName(const QString& name, bool followed)
{
    return followed ? InitialLetters::followedGroup() : InitialLetters::indexLetter(name);
}

void StarModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    starInfoID = JsonText::describe(object, "starInfoId"_L1);
    starName = JsonText::asSent(object, "starName"_L1);
    headImgURL = JsonText::asSent(object, "headImg"_L1);
    attentionedCount = JsonText::describe(object, "attentionedCount"_L1);
    isAttention = JsonText::describe(object, "isAttention"_L1);
    trailCount = JsonText::describe(object, "trailCount"_L1);
    // The heading comes last, from the starName and isAttention just set above.
    nameFirstLetter = InitialLetters::nameFirstLetter(starName, isAttention);
}
