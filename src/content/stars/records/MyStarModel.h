#pragma once

#include <QJsonValue>
#include <QString>

// One entry of a follow list: a star the user follows (star rows) or a user who follows or is
// followed (user rows). The followed-stars list, the follow guide and the personal centre's
// follow and fans lists all build it from their replies.
//
// The names, the ids of the user and the head picture are kept as sent (nothing for a missing
// key); the flags and the star's id hold the "%@" text of what the server sends ("(null)" for a
// missing key).
struct MyStarModel
{
    QString headImgUrl;
    QString starName;      // star rows
    QString nickName;      // user rows
    QString userId;        // compared with the logged-in user's id: no follow button on one's own row
    QString userInfoId;    // the user's public number, which opens that user's page
    QString focusState;    // a second copy of "isAttention"
    QString ifMyAttention; // user rows: whether the logged-in user follows this user
    QString isAttention;   // star rows: whether the star is followed
    QString starInfoId;
    // The follow guide's selection mark; never filled from a reply.
    bool notHiden = false;

    // A record filled from one JSON object; every text stays without a value for anything else.
    static MyStarModel instanceFromDic(const QJsonValue& value);
    static MyStarModel instanceFromDict(const QJsonValue& value) { return instanceFromDic(value); }
    void setAttributeWithDic(const QJsonValue& value);

    // Whether the entry is followed, as its row shows it: a text starting with Y, y, T, t or a
    // digit 1-9 (after blanks and zeros) is true, so "1", "2", "true" and "yes" are; "0", "false",
    // "(null)", an empty text or no value are false.
    static bool followFlag(const QString& text);

    bool operator==(const MyStarModel&) const = default;
};
