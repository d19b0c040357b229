#pragma once

#include <QJsonValue>
#include <QString>

// One notice of the message centre: something happened to an activity, a star trail or a news
// item the user is part of.
struct NotificationModel
{
    // Held as the server sent them (a null text where the key is missing or not a plain value).
    QString type;
    QString title;
    QString content;
    QString sendTime;
    // Held as text: "0" an activity, "1" a star trail, "2" news; "(null)" when missing.
    QString unionType;
    QString unionId;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static NotificationModel instanceFromDic(const QJsonValue& value);
    static NotificationModel instanceFromDict(const QJsonValue& value) { return instanceFromDic(value); }
    void setAttributeFromDic(const QJsonValue& value);
};
