#pragma once

#include <QJsonValue>
#include <QString>

// The lighter star record of the star family: the head picture and the name as sent, the follow
// flag in its "%@" text, and the directory group. Its letter is the first character of the name
// written in Latin letters, kept whatever it is (a name that starts with a digit is filed under
// that digit), or "已关注" for a star the user follows.
struct AllStarModel
{
    QString headImgUrl;
    QString starName;
    QString isAttention; // read as an integer: 1 when the logged-in user follows the star
    QString nameFirstLetter;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static AllStarModel instanceFromDic(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
    static QString firstCharactor(const QString& text);

    bool operator==(const AllStarModel&) const = default;
};
