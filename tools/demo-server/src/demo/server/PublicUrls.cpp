/*
 * Builds the addresses that records hold, each rooted at kBaseToken instead of a real host, and
 * later turns that placeholder into the client's root. picture, page and stream only format text.
 * fromClient accepts a client's address only as a full http(s) address or an upload path. resolve
 * walks a whole JSON value and roots every string that begins with the token.
 */
#include "demo/server/PublicUrls.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

const QString PublicUrls::kBaseToken = QStringLiteral("{base}");

QString PublicUrls::picture(const QString& kind, const QString& seed, const QString& label, int width, int height)
{
    // %1 to %3 are filled in one call, and each later arg fills the lowest number left:
    // picture("tip", "42", "a b", 640, 480) gives "{base}img/tip/42.png?w=640&h=480&t=a%20b".
    return QStringLiteral("%1img/%2/%3.png?w=%4&h=%5&t=%6")
        .arg(kBaseToken, kind, seed)
        .arg(width)
        .arg(height)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(label)));
}

QString PublicUrls::page(const QString& name, const QString& title)
{
    return QStringLiteral("%1pages/%2.html?t=%3").arg(kBaseToken, name, QString::fromLatin1(QUrl::toPercentEncoding(title)));
}

QString PublicUrls::fromClient(const QString& address)
{
    const QString text = address.trimmed();
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://")))
        return text;
    static const QRegularExpression uploadPath(QStringLiteral("^/?media/files/[A-Za-z0-9_/]+\\.[a-z]{3,4}$"));
    // "/media/files/x.png" becomes the token followed by "media/files/x.png", so the root's own
    // trailing slash is not doubled; anything that is neither form yields empty text.
    if (uploadPath.match(text).hasMatch() && !text.contains(QLatin1String("..")))
        return kBaseToken + (text.startsWith(QLatin1Char('/')) ? text.mid(1) : text);
    return {};
}

QJsonValue PublicUrls::resolve(const QJsonValue& value, const QString& baseUrl)
{
    if (value.isString()) {
        const QString text = value.toString();
        return text.startsWith(kBaseToken) ? QJsonValue(baseUrl + text.mid(kBaseToken.size())) : value;
    }
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& element : value.toArray())
            array.append(resolve(element, baseUrl));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = resolve(it.value(), baseUrl);
        return object;
    }
    return value;
}

QString PublicUrls::stream(const QString& path) { return kBaseToken + QStringLiteral("streams/") + path; }
