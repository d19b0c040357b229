#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>

// The text form of request parameters, shared by the query string and the form body: pairs
// "key=value" joined by "&", keys in ascending order, and every character outside the unreserved
// set (A-Z a-z 0-9 - . _ ~) percent-encoded from its UTF-8 bytes, so "+", "&", "=" and blanks in a
// value reach the server as themselves.
class FormEncoder
{
public:
    using Parameters = QMap<QString, QString>;

    static QByteArray percentEncode(const QString& text);
    static QByteArray encode(const Parameters& parameters);

    // `url` with the parameters appended to its query.
    static QByteArray urlWithQuery(const QString& url, const Parameters& parameters);

    // The same address for a log line, with the values of `secretKeys` replaced by "***".
    static QString maskedUrl(const QString& url, const Parameters& parameters, const QSet<QString>& secretKeys);
};
