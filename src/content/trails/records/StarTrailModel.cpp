#include "content/trails/records/StarTrailModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

StarTrailModel StarTrailModel::instanceFromDict(const QJsonValue& value)
{
    StarTrailModel record;
    record.setAttributeFromDic(value);
    return record;
}

void StarTrailModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    // A key the object does not have reads as an undefined value.
    const QJsonValue missing(QJsonValue::Undefined);
    starTrailInfoID = starID = collectStatus = collectCount = isRec = JsonText::describe(missing);
    title = viceTitle = starIDs = holdTime = province = city = headImg = imgURL = address = JsonText::asSent(missing);
    // One pass over the members, each read where it stands: a list reply reads thousands of
    // records, and a search of the object per field costs more than the walk.
    for (auto member = object.constBegin(), end = object.constEnd(); member != end; ++member) {
        const QString key = member.key();
        if (key == "starTrailInfoId"_L1)
            starTrailInfoID = JsonText::describe(*member);
        else if (key == "title"_L1)
            title = JsonText::asSent(*member);
        else if (key == "viceTitle"_L1)
            viceTitle = JsonText::asSent(*member);
        else if (key == "starIds"_L1)
            starIDs = JsonText::asSent(*member);
        else if (key == "holdTime"_L1)
            holdTime = JsonText::asSent(*member);
        else if (key == "starId"_L1)
            starID = JsonText::describe(*member);
        else if (key == "province"_L1)
            province = JsonText::asSent(*member);
        else if (key == "city"_L1)
            city = JsonText::asSent(*member);
        else if (key == "headImg"_L1)
            headImg = JsonText::asSent(*member);
        else if (key == "img"_L1)
            imgURL = JsonText::asSent(*member);
        else if (key == "collectStatus"_L1)
            collectStatus = JsonText::describe(*member);
        else if (key == "collectCount"_L1)
            collectCount = JsonText::describe(*member);
        else if (key == "address"_L1)
            address = JsonText::asSent(*member);
        else if (key == "isRec"_L1)
            isRec = JsonText::describe(*member);
    }
    // The list shows the day only: "yyyy-MM-dd" of a "yyyy-MM-dd HH:mm:ss" time.
    if (holdTime.size() > 10)
        holdTime.truncate(10);
}
