#pragma once

#include <QJsonValue>
#include <QString>

// The full star trail of the detail screen.
struct StarTrailDetailModel
{
    QString starTrailInfoID;
    QString title;
    QString holdTime;
    QString endTime;
    QString province;
    QString city;
    QString address;
    QString longitude;
    QString latitude;
    QString collectCount;
    QString isCollect; // "1" collected by the logged-in user, "0" not
    QString imgCoverURL;
    QString synopsisInfo;
    QString finderUserID;
    QString finderHeadImgURL;
    QString finderNickName;
    QString finderAwardPoint;
    QString shareURL; // the empty text when the server sends none

    // A record filled from one JSON object; every field stays without a value for anything else.
    static StarTrailDetailModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
