#pragma once

#include <QJsonValue>
#include <QString>

// One image-and-text post of a live room. Every field is the "%@" text of the reply value.
struct ImageTextModel
{
    QString imageTextID; // the room pages its posts by it
    QString title;       // every "<br/>" removed
    QString imgURL;      // empty or "(null)" when the post has no picture
    QString createTime;

    static ImageTextModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
