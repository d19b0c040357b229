// One request as the test server received it, decoded so that tests can assert what the app sent.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

struct RecordedRequest
{
    struct Part
    {
        QString name;
        QString fileName;
        QByteArray contentType;
        QByteArray data;
    };

    QByteArray method;
    QString path;   // percent-decoded, with the leading "/"
    QByteArray rawPath; // as sent, escapes and all
    QString action; // "Login" for ".../Login/index.do", otherwise the path without the leading "/"
    QByteArray rawQuery;
    QByteArray body;
    // Query parameters merged with the form fields (url-encoded body or multipart fields without a
    // file name); a form field wins over a query parameter of the same name.
    QMap<QString, QString> params;
    QList<QPair<QString, QString>> orderedParams; // as sent: query first, then form
    QHash<QByteArray, QByteArray> headers;        // lower-cased names
    QList<Part> parts;
    int connection = 0; // serial number of the TCP connection it came on, from 1
};
