#pragma once

#include "platform/net/HttpError.h"

#include <QByteArray>
#include <QJsonValue>
#include <QJsonParseError>
#include <QSet>
#include <QString>

#include <optional>
#include <variant>

// What the session makes of the body of a reply that arrived with a status of 200 to 299: its
// content type is checked against the accepted ones, then the body is read as a JSON object or
// array. Kept apart from the transport so that the bytes a server sends can be read, and tried,
// without a socket.
class HttpReplyDecoder
{
public:
    HttpReplyDecoder() = delete;

    // The media type of a Content-Type header, lower-cased: "Text/HTML; charset=utf-8" is "text/html".
    static QString mimeType(const QString& contentTypeHeader);

    // The JSON object or array of the body, or the ContentType or Decoding error (carrying
    // `status`) that the failure callback receives.
    static std::variant<QJsonValue, HttpError> decode(
        const QString& contentTypeHeader, const QByteArray& body, const QSet<QString>& acceptableContentTypes, int status);

    // The two steps of decode: the ContentType error of a type not accepted, then the body read.
    static std::optional<HttpError> refusedContentType(const QString& contentTypeHeader, const QSet<QString>& acceptableContentTypes, int status);
    static std::variant<QJsonValue, HttpError> decodeJson(const QByteArray& body, int status);
    // The Decoding error of a body that is no JSON document, in the parser's words.
    static HttpError notJson(const QJsonParseError& parseError, int status);
};
