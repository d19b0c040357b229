// The HTTP side of the demo server, on Qt HTTP Server: turns each parsed request into a
// DemoRequest, asks the handler for the answer and writes it back. Malformed HTTP never reaches
// the handler; the parser drops such a connection.
#pragma once

#include "demo/server/DemoRequest.h"
#include "demo/server/DemoResponse.h"

#include <QAbstractHttpServer>

#include <functional>

class DemoHttpServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    using Handler = std::function<DemoResponse(const DemoRequest&)>;

    explicit DemoHttpServer(Handler handler, QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    static DemoRequest convert(const QHttpServerRequest& request, QTcpSocket* socket);
    static QString baseUrlFor(const QByteArray& host, QTcpSocket* socket);

    Handler m_handler;
};
