#pragma once

#include <QJsonValue>
#include <QString>

// One message of the chat: a feedback message to or from the operators, or a private message.
// Every field holds its key's value as sent; a missing key leaves it without a value.
struct FeedbackModel
{
    QString content;
    QString createDate;
    // Feedback: 1 (read as an integer) when the user wrote the message.
    QString isUserIdea;
    QString headImgUrl;
    // Private messages: the sender's user id.
    QString sender;

    static FeedbackModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
