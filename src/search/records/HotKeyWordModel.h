#pragma once

#include <QJsonValue>
#include <QString>

// One hot search keyword of the search page's chip cloud. Every field is kept as sent (a number
// as its digits, anything else that is not text as a null text).
struct HotKeyWordModel
{
    QString keyID;
    QString keyName;
    QString keyChannel;
    QString searchNum;

    // An empty record for anything but an object.
    static HotKeyWordModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);

    bool operator==(const HotKeyWordModel&) const = default;
};
