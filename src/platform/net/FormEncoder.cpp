/*
 * Turns parameter maps into percent-encoded "key=value" text, and joins it onto addresses. encode
 * walks the QMap, which yields keys in ascending order. urlWithQuery appends encode's text to an
 * address, and maskedUrl builds that same full address before it hides chosen values.
 */
#include "platform/net/FormEncoder.h"

#include <QStringList>

QByteArray FormEncoder::percentEncode(const QString& text)
{
    // QByteArray::toPercentEncoding leaves exactly the unreserved characters alone.
    return text.toUtf8().toPercentEncoding();
}

QByteArray FormEncoder::encode(const Parameters& parameters)
{
    QByteArray encoded;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        // The "&" goes between pairs only, and an empty map gives an empty array: {b:"1 2", a:"x"}
        // gives "a=x&b=1%202".
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += percentEncode(it.key());
        encoded += '=';
        encoded += percentEncode(it.value());
    }
    return encoded;
}

QByteArray FormEncoder::urlWithQuery(const QString& url, const Parameters& parameters)
{
    QByteArray full = url.toUtf8();
    const QByteArray query = encode(parameters);
    if (!query.isEmpty()) {
        // An address that already has a query gets "&": "h/p?x=1" with {y:"2"} gives
        // "h/p?x=1&y=2".
        full += full.contains('?') ? '&' : '?';
        full += query;
    }
    return full;
}

QString FormEncoder::maskedUrl(const QString& url, const Parameters& parameters, const QSet<QString>& secretKeys)
{
    // Mask after joining, so that secrets already written into the address are hidden too.
    const QByteArray full = urlWithQuery(url, parameters);
    const int queryStart = full.indexOf('?');
    if (queryStart < 0)
        return QString::fromUtf8(full);
    QList<QByteArray> pairs = full.mid(queryStart + 1).split('&');
    for (QByteArray& pair : pairs) {
        const int equals = pair.indexOf('=');
        // A pair without "=" counts whole as its key. The key is decoded before the lookup, so
        // encoded keys still match.
        const QByteArray key = equals < 0 ? pair : pair.left(equals);
        if (secretKeys.contains(QString::fromUtf8(QByteArray::fromPercentEncoding(key))))
            pair = key + "=***";
    }
    return QString::fromUtf8(full.left(queryStart + 1) + pairs.join('&'));
}
