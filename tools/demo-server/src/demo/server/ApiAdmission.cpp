/*
 * Decides whether an API request is answered. refusal() checks the Host header, then Origin, then
 * the method, and returns the first refusal it meets, or nothing to admit the request.
 * namesThisServer() accepts only an IP literal or "localhost", each with an optional port.
 */
#include "demo/server/ApiAdmission.h"

#include "demo/server/DemoLog.h"

#include <QHostAddress>
#include <QRegularExpression>

std::optional<DemoResponse> ApiAdmission::refusal(const DemoRequest& request)
{
    // What a refused request names is not logged: it is the sender's text.
    if (request.headers.contains("host") && !namesThisServer(request.headers.value("host"))) {
        qCWarning(lcDemoServer).noquote() << "api: refused a request naming another host";
        return DemoResponse::text(403, QStringLiteral("API requests are answered under this server's address only\n"));
    }
    if (request.headers.contains("origin")) {
        qCWarning(lcDemoServer).noquote() << "api: refused a request sent by a web page";
        return DemoResponse::text(403, QStringLiteral("API requests are not answered to web pages\n"));
    }
    // Other methods get 405 with "GET, POST" in Allow.
    if (request.method != "GET" && request.method != "POST")
        return DemoResponse::methodNotAllowed("GET, POST");
    return std::nullopt;
}

bool ApiAdmission::namesThisServer(const QByteArray& host)
{
    static const QRegularExpression hostAndPort(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:\\[([0-9A-Fa-f:.]+)\\]|([^:\\[\\]]+))(?::[0-9]{1,5})?")));
    const QRegularExpressionMatch match = hostAndPort.match(QString::fromLatin1(host));
    if (!match.hasMatch())
        return false;
    if (match.hasCaptured(1))
        return QHostAddress(match.captured(1)).protocol() == QAbstractSocket::IPv6Protocol;
    const QString name = match.captured(2);
    // Any other name, such as "demo.example", fails here because it is neither "localhost" nor an
    // IPv4 address.
    return name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
           || QHostAddress(name).protocol() == QAbstractSocket::IPv4Protocol;
}
