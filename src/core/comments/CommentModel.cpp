/*
 * Builds a comment record from one JSON object. The id field is read with JsonText::describe, and
 * every other field with JsonText::asSent.
 */
#include "core/comments/CommentModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

CommentModel CommentModel::instanceFromDict(const QJsonValue& value)
{
    CommentModel record;
    record.setAttributeFromDic(value);
    return record;
}

void CommentModel::setAttributeFromDic(const QJsonValue& value)
{
    // Anything but an object leaves every field as it was; for a fresh record from
    // instanceFromDict() that means every field stays null.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    userQueID = JsonText::describe(object, "userQueId"_L1);
    userID = JsonText::asSent(object, "userId"_L1);
    actID = JsonText::asSent(object, "actId"_L1);
    content = JsonText::asSent(object, "content"_L1);
    type = JsonText::asSent(object, "type"_L1);
    createDate = JsonText::asSent(object, "createDate"_L1);
    nickName = JsonText::asSent(object, "nickName"_L1);
    headImgURL = JsonText::asSent(object, "headImg"_L1);
}
