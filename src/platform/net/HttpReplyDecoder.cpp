/*
 * Turns a successful reply's Content-Type header and body into JSON or an HttpError. decode runs
 * refusedContentType first, and only an accepted type reaches decodeJson. Every error carries the
 * caller's status.
 */
#include "platform/net/HttpReplyDecoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Keeps the text before the first ";". A header without ";" is taken whole.
QString HttpReplyDecoder::mimeType(const QString& contentTypeHeader) { return contentTypeHeader.section(QLatin1Char(';'), 0, 0).trimmed().toLower(); }

std::variant<QJsonValue, HttpError> HttpReplyDecoder::decode(
    const QString& contentTypeHeader, const QByteArray& body, const QSet<QString>& acceptableContentTypes, int status)
{
    if (std::optional<HttpError> refused = refusedContentType(contentTypeHeader, acceptableContentTypes, status))
        return *refused;
    return decodeJson(body, status);
}

std::optional<HttpError> HttpReplyDecoder::refusedContentType(const QString& contentTypeHeader, const QSet<QString>& acceptableContentTypes, int status)
{
    const QString type = mimeType(contentTypeHeader);
    // The match is exact against the lower-cased type, so only lower-case entries in the set can
    // match.
    if (acceptableContentTypes.contains(type))
        return std::nullopt;
    return HttpError::make(HttpError::Kind::ContentType, status, QStringLiteral("Request failed: unacceptable content-type: %1").arg(type));
}

std::variant<QJsonValue, HttpError> HttpReplyDecoder::decodeJson(const QByteArray& body, int status)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || document.isNull())
        return notJson(parseError, status);
    // A parsed, non-null document is an object or an array, so a non-object is read as an array.
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

HttpError HttpReplyDecoder::notJson(const QJsonParseError& parseError, int status)
{
    return HttpError::make(HttpError::Kind::Decoding, status, QStringLiteral("The reply is not valid JSON: %1").arg(parseError.errorString()));
}
