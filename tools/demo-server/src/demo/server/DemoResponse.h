// What the demo server sends back for one request.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

struct DemoResponse
{
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray body;
    // The methods a 405 answer names in its Allow header; empty for every other answer.
    QByteArray allow;

    // A JSON object served the way the API servers serve it: as "text/html", which the
    // application's HTTP client accepts (it refuses "application/json").
    static DemoResponse json(const QJsonObject& object);
    static DemoResponse text(int status, const QString& text);
    static DemoResponse html(const QString& html);
    static DemoResponse bytes(const QByteArray& body, const QByteArray& contentType);
    static DemoResponse notFound();
    static DemoResponse methodNotAllowed(const QByteArray& allowed);
};
