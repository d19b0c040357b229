/*
 * Fills one live-room comment record from a JSON object, each field read as the described text of
 * its key. `instanceFromDict` starts from an empty record, so a value that is not an object gives
 * a record whose every field is empty.
 */
#include "core/records/BarrageModel.h"

#include <QJsonObject>

#include "core/records/LineBreakMarkup.h"
#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

BarrageModel BarrageModel::instanceFromDict(const QJsonValue& value)
{
    BarrageModel record;
    record.setAttributeFromDic(value);
    return record;
}

void BarrageModel::setAttributeFromDic(const QJsonValue& value)
{
    // Anything but an object changes nothing, so a record filled before keeps its fields.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    liveCommentID = JsonText::describe(object, "liveCommentId"_L1);
    // Breaks are removed from the formatted text, so a number or "(null)" stays as it reads.
    content = LineBreakMarkup::removedFrom(JsonText::describe(object, "content"_L1));
    reminderUserID = JsonText::describe(object, "reminderUserId"_L1);
    parentID = JsonText::describe(object, "parentId"_L1);
    createTime = JsonText::describe(object, "createTime"_L1);
    userID = JsonText::describe(object, "userId"_L1);
    nickName = JsonText::describe(object, "nickName"_L1);
    // The reply's "headImg" key fills `headImgURL`.
    headImgURL = JsonText::describe(object, "headImg"_L1);
}
