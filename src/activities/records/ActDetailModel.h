#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>

#include "activities/records/AwardsModel.h"

// The full record of one activity as the activity detail action sends it. Ids, codes, counts and
// prices keep their text form ("(null)" for a missing key); names, times, texts and addresses are
// kept as sent (no value when missing), except the venue's address and the share address, which
// are the empty text when missing. The detail screen hands the very same record to the apply form,
// which writes the join id of a successful join back into it; hold it through a shared pointer.
struct ActDetailModel
{
    QString actInfoID;
    QString actJoinID; // the user's join record; "(null)" until there is one, sent with every join
    QString title;     // may carry "<br/>", removed for display
    QString address;
    QString longitude;
    QString latitude;
    QString nickName; // the sponsor
    QString createDate;
    QString city;
    QString town;
    QString imgCoverURL;
    QString actInfoType; // 8: online, no venue
    QString isCollect;
    QString isFee; // "0" free, "1" money, "2" points
    QString rmb;   // yuan for one unit
    QString collectCount;
    QString isEnd;
    QString actBeginTime;
    QString actEndTime;
    QString joinBeginTime;
    QString joinEndTime;
    QString shareURL;
    QString joinTypeDes; // "<br/>" marks a line break
    QString memo;        // the description; also the content of a signed order
    QString point;       // points for one unit
    QString joinStatus;  // 0 not started, 1 ended, 2 joined, 3 open
    QString salesStatus; // 1: sales paused
    QString goodsNum;    // units in stock; 0 or less is sold out
    QString goodsLimit;  // most units one order may hold
    QString goods;       // the name of what is bought
    // The prize winners, shared with the detail screen's own list; none until the prize list came.
    std::shared_ptr<QList<AwardsModel>> awardsAry;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static ActDetailModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);

    enum class Fee { Free, Money, Points, Other };
    Fee fee() const;
    bool isOnline() const;
    bool isCollected() const;
    int joinStatusCode() const;
    bool isSalesPaused() const;
    qint64 goodsNumValue() const;
    bool isSoldOut() const;
    qint64 goodsLimitValue() const;
    qint64 pointValue() const;
    // One unit's money price in whole cents, read exactly from its decimal text.
    qint64 rmbCents() const;

    static constexpr int kOnlineActivityType = 8;
    static constexpr int kSalesPaused = 1;
};
