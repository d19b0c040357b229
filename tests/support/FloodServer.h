// A server on 127.0.0.1 that answers every request with a chunked body without end, written from a
// thread of its own as fast as the connection takes it. The scripted TestServer writes from the
// test's own event loop, so it can never write faster than the client reads; this one can, and
// shows what a client lets in while its own thread is behind. What it managed to write before the
// client closed the connection is what the client's process took off the socket, plus what the
// kernel's buffers between the two held: a measure of what a reply held that no allocator's
// bookkeeping blurs.
#pragma once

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

    bool listen();
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;

    // The connections taken so far, the first 0.
    int connectionCount() const;
    // The bytes of the body (its chunks with their framing) written on a connection so far.
    qint64 bodyBytesWritten(int connection) const;
    // Whether the client closed the connection (the server never does).
    bool isConnectionClosed(int connection) const;

    // What the kernel can hold between a writer on this machine and its reader once the reader
    // has stopped reading: the server's send buffer and the most a receive buffer may grow to
    // (tcp_rmem). A client that stops at its limit lets the server write no more than the limit,
    // what the client's own socket reads ahead, and this.
    qint64 kernelBuffers() const;

private:
    struct Connection
    {
        qint64 written = 0;
        bool closed = false;
    };

    void run();
    void serve(int socket);
    Connection& connection(int index);

    const QByteArray m_contentType;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{ false };
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QList<Connection> m_connections;
    qint64 m_sendBuffer = 0;
};
