#pragma once

#include <QJsonValue>
#include <QString>

// One tip that a fan sent in.
struct BrokeModel
{
    QString brokeID;
    QString content;
    QString imgURL;
    QString address;
    QString createTime;
    QString nickName;
    QString headImgURL;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static BrokeModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
