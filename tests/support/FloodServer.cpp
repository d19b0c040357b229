#include "support/FloodServer.h"

#include "support/KernelTcpTable.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A send buffer as small as the kernel allows near it, so that little waits there unseen.
constexpr int kSendBufferBytes = 64 * 1024;
constexpr int kChunkBytes = 64 * 1024;
// How often a waiting thread looks whether the server is stopping.
constexpr int kPollMs = 20;

// Waits until `socket` is ready for `events` or the server stops; false when it stops or the
// connection failed.
bool waitFor(int socket, short events, const std::atomic<bool>& stop)
{
    pollfd entry{ socket, events, 0 };
    while (!stop.load()) {
        const int ready = ::poll(&entry, 1, kPollMs);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0)
            return (entry.revents & events) != 0;
    }
    return false;
}

// Writes all of `data`, telling `sent` of each part the kernel took and `blocked` each time the
// kernel took no more; false once the client has gone or the server stops.
bool writeAll(int socket, const QByteArray& data, const std::atomic<bool>& stop, const std::function<void(qint64)>& sent = {},
    const std::function<void()>& blocked = {})
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(socket, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            if (sent)
                sent(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (blocked)
            blocked();
        if (!waitFor(socket, POLLOUT, stop))
            return false;
    }
    return true;
}

// The request's head, read up to its blank line; whatever body follows is left unread.
bool readHead(int socket, const std::atomic<bool>& stop)
{
    QByteArray head;
    char buffer[4096];
    while (!head.contains("\r\n\r\n")) {
        if (!waitFor(socket, POLLIN, stop))
            return false;
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (n > 0)
            head.append(buffer, n);
    }
    return true;
}

struct Queues
{
    qint64 serverUnsent = -1;
    qint64 clientUnread = -1;
};

// The send queue of the server's end and the receive queue of the client's end of one loopback
// connection; -1 where an end is not listed.
Queues queuesOf(KernelTcpTable::End server, KernelTcpTable::End client)
{
    Queues queues;
    for (const KernelTcpTable::Connection& listed : KernelTcpTable::connections()) {
        if (listed.local == server && listed.remote == client)
            queues.serverUnsent = listed.sendQueue;
        else if (listed.local == client && listed.remote == server)
            queues.clientUnread = listed.receiveQueue;
    }
    return queues;
}

constexpr qint64 kLookEveryBytes = 1024 * 1024;

} // namespace

FloodServer::FloodServer(QByteArray contentType)
    : m_contentType(std::move(contentType))
{
}

FloodServer::~FloodServer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

bool FloodServer::listen(quint32 ipv4)
{
    m_address = ipv4;
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(ipv4);
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listener, 8) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
    return true;
}

QString FloodServer::baseUrl() const
{
    return QStringLiteral("http://%1.%2.%3.%4:%5/")
        .arg(m_address >> 24)
        .arg((m_address >> 16) & 0xff)
        .arg((m_address >> 8) & 0xff)
        .arg(m_address & 0xff)
        .arg(m_port);
}

int FloodServer::connectionCount() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_connections.size());
}

qint64 FloodServer::bodyBytesWritten(int connection) const
{
    const std::lock_guard lock(m_mutex);
    return m_connections.value(connection).written;
}

qint64 FloodServer::bytesTaken(int connection) const
{
    const std::lock_guard lock(m_mutex);
    return m_connections.value(connection).taken;
}

bool FloodServer::isConnectionClosed(int connection) const
{
    const std::lock_guard lock(m_mutex);
    return m_connections.value(connection).closed;
}

void FloodServer::run()
{
    // One connection at a time: each is flooded until its client goes.
    while (waitFor(m_listener, POLLIN, m_stop)) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int socket = ::accept4(m_listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        serve(socket, ntohl(peer.sin_addr.s_addr), ntohs(peer.sin_port));
        ::close(socket);
    }
}

void FloodServer::serve(int socket, quint32 clientAddress, quint16 clientPort)
{
    const int asked = kSendBufferBytes;
    ::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &asked, sizeof asked);
    int index = 0;
    {
        const std::lock_guard lock(m_mutex);
        index = int(m_connections.size());
        m_connections.append(Connection{});
    }
    const bool going = readHead(socket, m_stop)
                       && writeAll(socket, "HTTP/1.1 200 OK\r\nContent-Type: " + m_contentType + "\r\nTransfer-Encoding: chunked\r\n\r\n", m_stop);
    const auto chunkOf = [](qint64 bytes) { return QByteArray::number(bytes, 16) + "\r\n" + QByteArray(bytes, ' ') + "\r\n"; };
    const QByteArray chunk = chunkOf(kChunkBytes);
    qint64 sinceLook = 0;
    const auto count = [&, index](qint64 bytes) {
        {
            const std::lock_guard lock(m_mutex);
            connection(index).written += bytes;
        }
        sinceLook += bytes;
        if (sinceLook >= kLookEveryBytes) {
            sinceLook = 0;
            lookAtTheQueues(index, clientAddress, clientPort);
        }
    };
    const auto blocked = [&, index] { lookAtTheQueues(index, clientAddress, clientPort); };
    bool flooding = going;
    if (flooding && m_firstPieceBytes > 0) {
        flooding = writeAll(socket, chunkOf(m_firstPieceBytes), m_stop, count, blocked);
        while (flooding && !m_released.load() && !m_stop.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    while (flooding && writeAll(socket, chunk, m_stop, count, blocked)) {}
    const std::lock_guard lock(m_mutex);
    connection(index).closed = !m_stop.load();
}

void FloodServer::lookAtTheQueues(int index, quint32 clientAddress, quint16 clientPort)
{
    const Queues queues = queuesOf({ m_address, m_port }, { clientAddress, clientPort });
    if (queues.serverUnsent < 0 || queues.clientUnread < 0)
        return;
    const std::lock_guard lock(m_mutex);
    Connection& flooded = connection(index);
    // What the client has taken only grows; a look that raced a write cannot make it shrink.
    flooded.taken = qMax(flooded.taken, flooded.written - queues.serverUnsent - queues.clientUnread);
}

FloodServer::Connection& FloodServer::connection(int index) { return m_connections[index]; }
