#pragma once

#include <QJsonValue>
#include <QString>

// One news item as every news list of the server sends it. Ids, counts and codes are kept in their
// text form ("(null)" for a missing key); names, titles and addresses as sent (no value when
// missing). `newsType`, `town`, `actInfoType` and `actBeginTime` hold the empty text for a missing
// key, so the rows that show them never show "(null)".
struct NewsModel
{
    QString newsInfoID;
    QString title;
    QString scanCount;
    QString isOriginal;
    QString originalName;
    QString newsType;
    QString newsSource;
    QString coverImgURL; // empty: the row shows no cover
    QString classifyName;
    QString town;
    QString actInfoType;
    QString actBeginTime; // a star activity's date as the server words it

    // A record filled from one JSON object; every field stays without a value for anything else.
    static NewsModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
