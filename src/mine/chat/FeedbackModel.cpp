/*
 * Fills one chat message from a single JSON object in a server reply. Each field is read through
 * JsonText::asSent under its own key; the image key "headImg" fills headImgUrl.
 */
#include "mine/chat/FeedbackModel.h"

#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

FeedbackModel FeedbackModel::instanceFromDict(const QJsonValue& value)
{
    FeedbackModel record;
    record.setAttributeFromDic(value);
    return record;
}

void FeedbackModel::setAttributeFromDic(const QJsonValue& value)
{
    // Anything other than an object leaves every field at its default, so instanceFromDict returns
    // an empty record.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    content = JsonText::asSent(object, "content"_L1);
    createDate = JsonText::asSent(object, "createDate"_L1);
    isUserIdea = JsonText::asSent(object, "isUserIdea"_L1);
    headImgUrl = JsonText::asSent(object, "headImg"_L1);
    sender = JsonText::asSent(object, "sender"_L1);
}
