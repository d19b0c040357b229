/*
 * Connects Qt HTTP Server to the demo's own request and response types. handleRequest() converts
 * the request, calls the handler and writes the answer with fixed headers. Paths nothing handles
 * get 404 from missingHandler(). convert() lowercases header names, decodes the query and works
 * out baseUrl, which comes from the Host header when that looks plain and from the connection's
 * local address otherwise.
 */
#include "demo/server/DemoHttpServer.h"

#include "demo/server/DemoLog.h"
#include "demo/server/FormDecoding.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QTcpSocket>

#include <exception>

DemoHttpServer::DemoHttpServer(Handler handler, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_handler(std::move(handler))
{
}

bool DemoHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    DemoResponse response;
    try {
        // Only exceptions derived from std::exception are turned into a 500 here.
        response = m_handler(convert(request, socket));
    } catch (const std::exception& error) {
        qCWarning(lcDemoServer, "request failed: %s", error.what());
        response = DemoResponse::text(500, QStringLiteral("internal error\n"));
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    // The response's status number is passed to Qt unchanged.
    const auto status = static_cast<QHttpServerResponder::StatusCode>(response.status);
    // nosniff: a browser takes each reply for the type it is served as, never for a page.
    if (response.allow.isEmpty())
        responder.write(response.body,
            { { "Content-Type", response.contentType }, { "Cache-Control", "no-store" }, { "X-Content-Type-Options", "nosniff" } }, status);
    else
        responder.write(response.body,
            { { "Content-Type", response.contentType }, { "Cache-Control", "no-store" }, { "X-Content-Type-Options", "nosniff" },
                { "Allow", response.allow } },
            status);
    // Returning true tells QAbstractHttpServer the request is handled, so missingHandler() is not
    // called for it.
    return true;
}

void DemoHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QByteArrayLiteral("not found\n"), "text/plain", QHttpServerResponder::StatusCode::NotFound);
}

DemoRequest DemoHttpServer::convert(const QHttpServerRequest& request, QTcpSocket* socket)
{
    DemoRequest converted;
    // The method enum's key is uppercased, so Post becomes "POST". A value without a key becomes
    // "UNKNOWN".
    const char* method = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()));
    converted.method = QByteArray(method ? method : "Unknown").toUpper();
    converted.path = request.url().path();
    for (const auto& [name, value] : request.headers())
        converted.headers.insert(name.toLower(), value);
    converted.body = request.body();
    converted.baseUrl = baseUrlFor(converted.headers.value("host"), socket);
    converted.peer = socket->peerAddress();
    FormDecoding::decodeParameters(converted, request.url().query(QUrl::FullyEncoded).toUtf8());
    return converted;
}

QString DemoHttpServer::baseUrlFor(const QByteArray& host, QTcpSocket* socket)
{
    // The Host header names the address the client used; anything odd in it falls back to the
    // address the connection arrived on, so a hostile header cannot inject text into replies.
    static const QRegularExpression plainHost(QStringLiteral("^[A-Za-z0-9.\\-]+(:[0-9]{1,5})?$|^\\[[0-9A-Fa-f:.]+\\](:[0-9]{1,5})?$"));
    const QString text = QString::fromLatin1(host);
    if (!text.isEmpty() && text.size() < 256 && plainHost.match(text).hasMatch())
        return QStringLiteral("http://%1/").arg(text);
    QHostAddress address = socket->localAddress();
    const QString hostText
        = address.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(address.toString()) : address.toString();
    return QStringLiteral("http://%1:%2/").arg(hostText).arg(socket->localPort());
}
