#pragma once

#include <QJsonValue>
#include <QString>

// One news type (a channel): its icon, id, name and whether the home screen offers it among its
// own channel buttons.
struct NewsTypeModel
{
    QString imageUrl;
    QString newsTypeID;
    QString newsTypeName;
    QString isRecommend; // "1" for a channel the home screen shows

    // A record filled from one JSON object; every field stays without a value for anything else.
    static NewsTypeModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
