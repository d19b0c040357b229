#pragma once

#include <QJsonValue>
#include <QString>

// One comment on a piece of content (a trail, a news item, an activity), from the comment list
// or made on the spot by the screen that has just published it.
//
// The id is the "%@" text of what the server sends ("(null)" when the key is missing); the other
// fields are taken as sent: a text unchanged, a number or truth value as its text, and nothing
// (a null text) for a missing key, null, an array or an object.
struct CommentModel
{
    QString userQueID;
    QString userID;     // the author
    QString actID;      // the commented content
    QString content;    // a reply starts with the reply markup (ReplyMarkup)
    QString type;       // the content kind: "0" activity, "1" star trail, "2" news
    QString createDate; // shown unchanged
    QString nickName;
    QString headImgURL;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static CommentModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
