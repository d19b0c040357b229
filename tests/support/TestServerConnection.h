// One client connection of the test server. Requests are answered strictly in the order they
// arrived, each after its scripted delay and once its gate is open, so pipelined requests get their
// replies in order.
#pragma once

#include "HttpRequestReader.h"
#include "RecordedRequest.h"
#include "ScriptedReply.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <optional>

class QTcpSocket;
class QTimer;

class TestServerConnection : public QObject
{
    Q_OBJECT
public:
    // Records a complete request and returns the reply scripted for it.
    using Handler = std::function<ScriptedReply(RecordedRequest)>;

    // Takes over the socket; deletes itself once the client is gone.
    TestServerConnection(QTcpSocket* socket, int serial, Handler handler, QObject* parent);
    ~TestServerConnection() override;

signals:
    // A reply (or the part of one a dropping reply sends) went out on this connection.
    void replyWritten(int serial);
    // The connection is gone, closed by either side.
    void closed(int serial);
    // Bytes have come in from the client, before they are parsed.
    void received(qint64 bytes);

private:
    struct Outgoing
    {
        ScriptedReply reply;
        bool closeAfter = false;
    };

    void readIncoming();
    void sendReplies();
    void write(const Outgoing& outgoing);
    void startTrickle(const Outgoing& outgoing);
    void writeNextPiece();
    void close();

    QPointer<QTcpSocket> m_socket;
    QTimer* m_delay;
    QTimer* m_trickleTimer;
    // The reply being trickled and how much of its body has gone out.
    std::optional<Outgoing> m_trickled;
    qint64 m_trickledBytes = 0;
    HttpRequestReader m_reader;
    std::deque<Outgoing> m_outgoing;
    Handler m_handler;
    int m_serial;
    bool m_delayElapsed = false;
    bool m_closed = false;
    bool m_stalled = false;
};
