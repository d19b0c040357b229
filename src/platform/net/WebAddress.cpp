/*
 * Accepts an address only when it is valid, has a host, and has the scheme http or https.
 */
#include "platform/net/WebAddress.h"

bool WebAddress::isWebAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool WebAddress::isWebAddress(const QString& text) { return isWebAddress(QUrl(text)); }
