/*
 * Builds the server's answers. text() sets a status over the default plain-text type, and bytes()
 * sets a content type while keeping status 200. json(), html(), notFound() and methodNotAllowed()
 * are built on these two. JSON is written compact and typed like any other text.
 */
#include "demo/server/DemoResponse.h"

#include <QJsonDocument>

DemoResponse DemoResponse::json(const QJsonObject& object)
{
    return bytes(QJsonDocument(object).toJson(QJsonDocument::Compact), "text/plain; charset=utf-8");
}

DemoResponse DemoResponse::text(int status, const QString& text)
{
    DemoResponse response;
    response.status = status;
    response.body = text.toUtf8();
    return response;
}

DemoResponse DemoResponse::html(const QString& html) { return bytes(html.toUtf8(), "text/html; charset=utf-8"); }

DemoResponse DemoResponse::bytes(const QByteArray& body, const QByteArray& contentType)
{
    DemoResponse response;
    response.contentType = contentType;
    response.body = body;
    return response;
}

DemoResponse DemoResponse::notFound() { return text(404, QStringLiteral("not found\n")); }

DemoResponse DemoResponse::methodNotAllowed(const QByteArray& allowed)
{
    DemoResponse response = text(405, QStringLiteral("method not allowed: use %1\n").arg(QString::fromLatin1(allowed)));
    // Only this builder fills allow, so the methods in the Allow field match the ones the body
    // text names.
    response.allow = allowed;
    return response;
}
