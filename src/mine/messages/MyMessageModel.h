#pragma once

#include <QJsonValue>
#include <QString>

// One private-message conversation: the partner and the latest message, as the server sent them.
struct MyMessageModel
{
    QString headImgUrl;
    QString nickName;
    QString content;
    QString createDateStr;
    // The partner's user id: the conversation it opens.
    QString sender;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static MyMessageModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
