/*
 * Fills a points-log record from one JSON object and derives the listing day from the creation
 * time, so the grouping can key on it.
 */
#include "mine/points/ScoreDetailModel.h"

#include "platform/foundation/JsonText.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

ScoreDetailModel ScoreDetailModel::instanceFromDic(const QJsonValue& value)
{
    ScoreDetailModel record;
    record.setAttributeFromDic(value);
    return record;
}

void ScoreDetailModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    createTime = JsonText::asSent(object, "createTime"_L1);
    // "2016-03-05 12:00:00" gives "2016-03-05"; a null createTime leaves the date null as well.
    createDate = createTime.isNull() ? QString() : createTime.section(u' ', 0, 0);
    pointName = JsonText::asSent(object, "pointName"_L1);
    awardPoint = JsonText::describe(object, "awardPoint"_L1);
}
