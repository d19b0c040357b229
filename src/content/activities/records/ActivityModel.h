#pragma once

#include <QJsonValue>
#include <QString>

// One activity as every activity list of the server sends it. Ids, codes, counts and the price are
// kept in their text form ("(null)" for a missing key); title, place, cover and begin time as sent
// (no value when missing). The readers below take the codes the one way every row does.
struct ActivityModel
{
    QString actInfoID;
    QString title;
    QString city;
    QString province;
    QString imgCoverURL;
    QString actInfoType;
    QString isCollect;
    QString isFee; // "0" free, "1" money, "2" points
    QString rmb;
    QString collectCount;
    QString isEnd;
    QString actBeginTime; // as the server words it

    // A record filled from one JSON object; every field stays without a value for anything else.
    static ActivityModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);

    // An online activity has no venue: the rows show "线上活动" in place of the place.
    bool isOnline() const;
    // A place paid in money: the price tag shows `rmb`; free and points show the free tag.
    bool isPaidInMoney() const;
    bool isCollected() const;
    bool isEnded() const;

    static constexpr int kOnlineActivityType = 8;
    static constexpr int kFeeInMoney = 1;
};
