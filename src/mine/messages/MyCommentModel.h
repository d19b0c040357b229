#pragma once

#include <QJsonValue>
#include <QString>

// One comment of the message centre: one the user wrote, or somebody's reply to the user. A reply
// is stored as "回复<font color='…'>@name:</font>text"; the record takes the replied-to name and
// the text apart, so that the row can word it itself.
struct MyCommentModel
{
    // What `stringCutUpWithString` gives: the text part and the replied-to name (empty: nobody).
    struct CutUp
    {
        QString contentStr;
        QString atPeople;
    };

    QString headImgUrl;
    QString nickName;
    // 0: a comment the user wrote; 1: somebody's reply to the user.
    QString type;
    // The text as stored, markup included.
    QString originalContent;
    QString content;
    QString atPeople;
    QString title;
    QString createDate;
    // The height of the text the row shows, measured when the record is filled.
    double commentTextHeight = 0;
    // Held as text: "0" activity, "1" star trail, "2" news; "(null)" when missing.
    QString unionId;
    QString unionType;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static MyCommentModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);

    // Never fails: a text without complete markup is all text, replying to nobody.
    static CutUp stringCutUpWithString(const QString& text);
    enum class RowForm { IReplied, RepliedToMe, AsStored };
    RowForm rowForm() const;
    // The text of the row: "我回复NAME：TEXT", "NAME回复我：TEXT" or the comment as stored.
    QString rowText() const;
    // The name the row colours beside "我" (empty where the row shows the comment as stored).
    QString rowKey() const;
    // The width the row's text wraps at, and its font size.
    static double textWidth();
    static constexpr double kFontSize = 15;
};
