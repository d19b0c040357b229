/*
 * Builds another user's profile record from one server JSON object, each field read by its server
 * key through JsonText; the follow flag stays as text and becomes a truth value only when asked.
 */
#include "mine/friend/HisInfoDetailModel.h"

#include "platform/foundation/JsonText.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

HisInfoDetailModel HisInfoDetailModel::instanceFromDic(const QJsonValue& value)
{
    HisInfoDetailModel record;
    record.setAttributeWithDic(value);
    return record;
}

void HisInfoDetailModel::setAttributeWithDic(const QJsonValue& value)
{
    // Anything but an object returns at once and leaves the fields as they were.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    headImgUrl = JsonText::asSent(object, "headImg"_L1);
    nickName = JsonText::asSent(object, "nickName"_L1);
    focusCount = JsonText::asSent(object, "attentionCount"_L1);
    fansCount = JsonText::asSent(object, "attentionedCount"_L1);
    ifMyFocus = JsonText::asSent(object, "ifMyAttention"_L1);
    userInfoId = JsonText::asSent(object, "userInfoId"_L1);
}

bool HisInfoDetailModel::isFollowed() const { return JsonText::flagFromText(ifMyFocus); }
