#pragma once

#include <QJsonValue>
#include <QString>

// One star as the server's star lists send it: the directory, the performer lists of the detail
// screens, the home screen and search all read it. Ids and counts hold the "%@" text of what the
// server sends ("(null)" for a missing key); the name and the head picture are kept as sent
// (nothing for a missing key).
struct StarModel
{
    QString starInfoID;
    QString starName;
    QString headImgURL;
    QString attentionedCount; // how many follow the star
    QString isAttention;      // read as an integer: 1 when the logged-in user follows the star
    QString trailCount;       // how many trails the star has
    // The heading of the directory group the star falls into: "A" to "Z", "#", or "已关注" for a
    // star the user follows (InitialLetters::nameFirstLetter), after every other field.
    QString nameFirstLetter;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static StarModel instanceFromDict(const QJsonValue& value);
    // The nameFirstLetter that instanceFromDict gives the value, read from the name and the
    // follow flag alone: a list can be filed under its headings before its records are read.
    static QString headingOf(const QJsonValue& value);
    // The heading of a star of this name with the follow flag 1 (followed) or 0.
    static QString headingOfName(const QString& name, bool followed);
    void setAttributeFromDic(const QJsonValue& value);

    bool operator==(const StarModel&) const = default;
};
