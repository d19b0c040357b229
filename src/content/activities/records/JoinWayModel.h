#pragma once

#include <QJsonValue>
#include <QString>

// A join channel: an outside web page through which a fan joins an event or buys a ticket for it.
struct JoinWayModel
{
    QString channelID;
    QString channelName; // also the web page's title
    QString logoURL;
    QString rmb; // the price in yuan, shown as sent
    QString channelURL;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static JoinWayModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
