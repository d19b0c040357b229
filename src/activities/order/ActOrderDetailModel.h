#pragma once

#include <QJsonValue>
#include <QString>

// The logged-in user's order of one activity: what was bought and the applicant's details given
// when applying. Every field keeps the value's text form ("(null)" for a missing key).
struct ActOrderDetailModel
{
    QString actInfoId;
    QString title;
    QString imgCover;
    QString address;
    QString ticketCount;
    QString price; // yuan
    QString realName;
    QString phone;
    QString cardID;
    QString memo;
    QString flag;
    QString deleteFlag;
    QString orderNo;
    QString isFree; // from "isFee": "0" free, "1" money, "2" points
    QString allPoint;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static ActOrderDetailModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);

    // What the order cost: "免费" for a free order, else the money and the points that are not 0
    // ("￥12.00 + 300积分", "300积分", "￥12.00"; "￥0.00" when neither). Money is counted in whole
    // cents and a negative point count shows as 0.
    QString totalText() const;
    // Whether an optional detail was given: a missing value, its "(null)" or "<null>" text and
    // the empty text all mean it was not.
    static bool isGiven(const QString& text);
};
