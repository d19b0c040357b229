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

    // A JSON object, served as "text/plain": one of the text types the application's HTTP client
    // accepts (it refuses "application/json"), and one a browser that is sent to an API address
    // shows as text rather than running as a page.
    static DemoResponse json(const QJsonObject& object);
    static DemoResponse text(int status, const QString& text);
    static DemoResponse html(const QString& html);
    static DemoResponse bytes(const QByteArray& body, const QByteArray& contentType);
    static DemoResponse notFound();
    static DemoResponse methodNotAllowed(const QByteArray& allowed);
};
