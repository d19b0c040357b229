/*
 * Fills a TaskListModel from one JSON object, and derives from it the claim id and the short
 * description that the task row shows.
 */
#include "mine/tasks/TaskListModel.h"

#include "platform/foundation/JsonText.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

TaskListModel TaskListModel::instanceFromDic(const QJsonValue& value)
{
    TaskListModel record;
    record.setAttributeFromDic(value);
    return record;
}

void TaskListModel::setAttributeFromDic(const QJsonValue& value)
{
    // A non-object value leaves every field as it was, which through instanceFromDic means all
    // empty.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    iconImgUrl = JsonText::asSent(object, "icon"_L1);
    pointName = JsonText::asSent(object, "pointName"_L1);
    pointDescribe = JsonText::asSent(object, "pointDescribe"_L1);
    doneTimes = JsonText::describe(object, "doneTimes"_L1);
    pointDailyTimes = JsonText::describe(object, "pointDailyTimes"_L1);
    isGot = JsonText::describe(object, "isGot"_L1);
    pointAward = JsonText::describe(object, "pointAward"_L1);
    pointTypeId = JsonText::describe(object, "pointTypeId"_L1);
    type = JsonText::describe(object, "type"_L1);
}

QString TaskListModel::claimableTypeId() const
{
    // A missing or null id formats as a placeholder word, which the server would take for an id.
    if (pointTypeId.isEmpty() || pointTypeId == "(null)"_L1 || pointTypeId == "<null>"_L1)
        return QString();
    return pointTypeId;
}

QString TaskListModel::shortDescription(const QString& describe)
{
    // Only the full-width comma cuts: "每日登录，奖励积分" gives "每日登录", and an ASCII comma is kept in the
    // text.
    const qsizetype comma = describe.indexOf(u'，');
    return comma < 0 ? describe : describe.left(comma);
}
