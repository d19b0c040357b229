// A server on the loopback (127.0.0.1, or another of its addresses: a host of its own to a
// client) that answers every request with a chunked body without end, written from a thread of
// its own as fast as the connection takes it. The scripted TestServer writes from the test's own
// event loop, so it can never write faster than the client reads; this one can, and shows what a
// client lets in while its own thread is behind. What the client's process took off the socket is
// what the server wrote less what the kernel still held between the two ends: a measure of what a
// reply held that no allocator's bookkeeping blurs.
#pragma once

#include "platform/net/ReplySizeLimit.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

class FloodServer
{
public:
    explicit FloodServer(QByteArray contentType = "text/html");
    ~FloodServer();
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    // On 127.0.0.1, or on the loopback address `ipv4` (0x7f000002 is 127.0.0.2).
    bool listen(quint32 ipv4 = 0x7f000001);
    // Before `listen`: each connection's body starts with one chunk of `bytes`, and the flood
    // follows only once `release` is called, so that the client has taken the piece first.
    void holdAfterFirstPiece(qint64 bytes) { m_firstPieceBytes = bytes; }
    void release() { m_released = true; }
    // "http://<address>:<port>/"
    QString baseUrl() const;

    // The connections taken so far, the first 0.
    int connectionCount() const;
    // The bytes of the body (its chunks with their framing) written on a connection so far.
    qint64 bodyBytesWritten(int connection) const;
    // What the client's process took off the connection: the bytes written, less those the kernel
    // still held in the server's send queue and the client's receive queue when last looked at
    // (whenever the client stopped taking more, and every megabyte). Unlike the bytes written,
    // this leaves out the kernel's buffers, which grow as the kernel pleases.
    qint64 bytesTaken(int connection) const;
    // Whether the client closed the connection (the server never does).
    bool isConnectionClosed(int connection) const;

private:
    struct Connection
    {
        qint64 written = 0;
        qint64 taken = 0;
        bool closed = false;
    };

    void run();
    void serve(int socket, quint32 clientAddress, quint16 clientPort);
    // Looks at what the kernel holds between the two ends now, and counts what the client took.
    void lookAtTheQueues(int index, quint32 clientAddress, quint16 clientPort);
    Connection& connection(int index);

    const QByteArray m_contentType;
    qint64 m_firstPieceBytes = 0;
    std::atomic<bool> m_released{ false };
    int m_listener = -1;
    quint32 m_address = 0;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{ false };
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QList<Connection> m_connections;
};

// The most a client held by `ReplySizeLimit` takes off a flooded connection: the limit, what Qt's
// network thread reads ahead of it (twice the read-ahead at most) and the arrival that passes.
inline qint64 mostTakenUnder(qint64 limit) { return limit + 3 * ReplySizeLimit::kReadAheadBytes; }
