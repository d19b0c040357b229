// One HTTP request as the demo server's handlers see it: the decoded path, the parameters of the
// query and of a form body, and the parts of a multipart upload.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QString>

struct DemoRequest
{
    struct Part
    {
        QString name;
        QString fileName;
        QByteArray contentType;
        QByteArray data;
    };

    QByteArray method; // "GET", "POST", ...
    QString path;      // percent-decoded, with the leading "/"
    // Query parameters merged with the form fields (url-encoded body, or the multipart fields
    // without a file name); a form field wins over a query parameter of the same name.
    QMap<QString, QString> params;
    QHash<QByteArray, QByteArray> headers; // lower-cased names
    QByteArray body;
    QList<Part> parts;
    // "http://<host>/" as the client addressed this server; the root of every address the server
    // hands out, so that pictures and uploads come back through the same host and port.
    QString baseUrl;
    // The address the connection came from; the admin requests answer only this machine's own.
    QHostAddress peer;

    QString param(const QString& key) const { return params.value(key); }
};
