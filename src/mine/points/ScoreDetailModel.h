#pragma once

#include <QJsonValue>
#include <QString>

// One entry of the points log: when it was made, what the points were for and how many.
struct ScoreDetailModel
{
    QString createTime; // "yyyy-MM-dd HH:mm:ss", as the server sent it
    QString createDate; // the part of createTime before its first blank: the day it is listed under
    QString pointName;  // as the server sent it
    QString awardPoint; // its "%@" text: the sign is the server's

    // A record filled from one JSON object; anything else leaves every field without a value.
    static ScoreDetailModel instanceFromDic(const QJsonValue& value);
    static ScoreDetailModel instanceFromDict(const QJsonValue& value) { return instanceFromDic(value); }
    void setAttributeFromDic(const QJsonValue& value);

    bool operator==(const ScoreDetailModel&) const = default;
};
