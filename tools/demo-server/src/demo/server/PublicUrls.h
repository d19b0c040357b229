// Addresses that replies hand out. Records are built with the placeholder kBaseToken in place of
// the server's root; just before a reply leaves, the placeholder becomes the root the client used
// ("http://127.0.0.1:<port>/"), so the same content works on any host and port.
#pragma once

#include <QJsonValue>
#include <QString>

class PublicUrls
{
public:
    static const QString kBaseToken;

    // A generated picture: a gradient of the kind's colours with `label` drawn on it.
    static QString picture(const QString& kind, const QString& seed, const QString& label, int width, int height);
    // A file of the demo video under /streams/ ("replay/index.m3u8").
    static QString stream(const QString& path);
    // A small web page of the server, titled `title`.
    static QString page(const QString& name, const QString& title);
    // An address a client sent (an upload's relative address or a full http(s) address) in the
    // form records keep; anything else becomes the empty text.
    static QString fromClient(const QString& address);
    // `value` with every text that starts with kBaseToken rooted at `baseUrl`.
    static QJsonValue resolve(const QJsonValue& value, const QString& baseUrl);
};
