#pragma once

#include <QString>
#include <QUrl>

// The one test of whether an address may be opened as a web page: a valid http or https address
// with a host. Everything else (local files, scripts, other applications' schemes, an address
// without a host such as "http://" or "https:///path") must never reach a browser view, nor be
// handed on to some other handler of the system.
class WebAddress
{
public:
    static bool isWebAddress(const QUrl& url);
    // The text read as the browser view reads it (QUrl's tolerant parsing).
    static bool isWebAddress(const QString& text);
};
