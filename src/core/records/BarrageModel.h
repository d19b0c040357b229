#pragma once

#include <QJsonValue>
#include <QString>

// One comment of a live room: what flies over the video as barrage, what the room's chat list
// lists, and what the shared comment row draws. It lives beside the application's core records
// because that row (CommentCell) is filled from it directly; the live rooms only read it.
//
// Every field is the "%@" text of the reply value: a missing key reads "(null)", a number its
// digits, a truth value "1" or "0".
struct BarrageModel
{
    QString liveCommentID;  // empty in a record made on the spot after sending
    QString content;        // every "<br/>" removed; may carry the reply markup
    QString reminderUserID; // the user the comment answers, empty when it answers nobody
    QString parentID;       // the comment it answers, empty when it answers nobody
    QString createTime;     // shown unchanged
    QString userID;
    QString nickName;
    QString headImgURL;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static BarrageModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
