#include "support/FloodServer.h"

#include <QFile>

#include <arpa/inet.h>
#include <cerrno>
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

// Writes all of `data`, telling `sent` of each part the kernel took; false once the client has
// gone or the server stops.
bool writeAll(int socket, const QByteArray& data, const std::atomic<bool>& stop, const std::function<void(qint64)>& sent = {})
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

qint64 largestReceiveBuffer()
{
    QFile limits(QStringLiteral("/proc/sys/net/ipv4/tcp_rmem"));
    const QList<QByteArray> fields = limits.open(QIODevice::ReadOnly) ? limits.readAll().simplified().split(' ') : QList<QByteArray>{};
    bool ok = false;
    const qint64 largest = fields.value(2).toLongLong(&ok);
    // Linux's own default where the figure cannot be read.
    return ok ? largest : 6 * 1024 * 1024;
}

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

bool FloodServer::listen()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listener, 8) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
    return true;
}

QString FloodServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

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

bool FloodServer::isConnectionClosed(int connection) const
{
    const std::lock_guard lock(m_mutex);
    return m_connections.value(connection).closed;
}

qint64 FloodServer::kernelBuffers() const
{
    const std::lock_guard lock(m_mutex);
    return m_sendBuffer + largestReceiveBuffer();
}

void FloodServer::run()
{
    // One connection at a time: each is flooded until its client goes.
    while (waitFor(m_listener, POLLIN, m_stop)) {
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        serve(socket);
        ::close(socket);
    }
}

void FloodServer::serve(int socket)
{
    const int asked = kSendBufferBytes;
    ::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &asked, sizeof asked);
    int granted = 0;
    socklen_t length = sizeof granted;
    ::getsockopt(socket, SOL_SOCKET, SO_SNDBUF, &granted, &length);
    int index = 0;
    {
        const std::lock_guard lock(m_mutex);
        m_sendBuffer = qMax<qint64>(m_sendBuffer, granted);
        index = int(m_connections.size());
        m_connections.append(Connection{});
    }
    const bool going = readHead(socket, m_stop)
                       && writeAll(socket, "HTTP/1.1 200 OK\r\nContent-Type: " + m_contentType + "\r\nTransfer-Encoding: chunked\r\n\r\n", m_stop);
    const QByteArray chunk = QByteArray::number(kChunkBytes, 16) + "\r\n" + QByteArray(kChunkBytes, ' ') + "\r\n";
    const auto count = [this, index](qint64 bytes) {
        const std::lock_guard lock(m_mutex);
        connection(index).written += bytes;
    };
    while (going && writeAll(socket, chunk, m_stop, count)) {}
    const std::lock_guard lock(m_mutex);
    connection(index).closed = !m_stop.load();
}

FloodServer::Connection& FloodServer::connection(int index) { return m_connections[index]; }
