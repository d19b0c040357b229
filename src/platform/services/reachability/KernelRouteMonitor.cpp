#include "platform/services/reachability/KernelRouteMonitor.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Event = RouteMessageReader::Event;

// The kernel's answer to a dump comes in messages of at most a page or two; a larger buffer
// never truncates one.
constexpr int kReceiveBufferSize = 64 * 1024;
// The kernel answers at once; a sandbox that swallows the request does not hold the start up.
constexpr int kAnswerTimeoutMs = 1000;
// The tables changing while they are read make the kernel say so; asked again a few times.
constexpr int kLoadAttempts = 3;

} // namespace

KernelRouteMonitor::KernelRouteMonitor(QObject* parent)
    : QObject(parent)
{
}

KernelRouteMonitor::~KernelRouteMonitor() { closeSocket(); }

bool KernelRouteMonitor::start()
{
    if (isWatching())
        return true;
    if (!openSocket())
        return false;
    if (!loadTables()) {
        qInfo() << "network reachability: the kernel's routing tables could not be read";
        closeSocket();
        return false;
    }
    m_reachable = m_table.isReachable();
    m_notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &KernelRouteMonitor::readAvailable);
    return true;
}

bool KernelRouteMonitor::openSocket()
{
    m_socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (m_socket < 0) {
        qInfo() << "network reachability: no routing socket:" << std::strerror(errno);
        return false;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) < 0) {
        qInfo() << "network reachability: the routing socket cannot listen:" << std::strerror(errno);
        closeSocket();
        return false;
    }
    return true;
}

void KernelRouteMonitor::closeSocket()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}

bool KernelRouteMonitor::loadTables()
{
    for (int attempt = 0; attempt < kLoadAttempts; ++attempt) {
        m_table.clear();
        if (dump(RTM_GETLINK) && dump(RTM_GETROUTE))
            return true;
    }
    return false;
}

bool KernelRouteMonitor::dump(int type)
{
    // The request's body: an interface message for links, a route message for routes, both for
    // every address family.
    struct
    {
        nlmsghdr header;
        union
        {
            ifinfomsg link;
            rtmsg route;
        } body;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(type == RTM_GETLINK ? sizeof(ifinfomsg) : sizeof(rtmsg));
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = ++m_sequence;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(m_socket, &request, request.header.nlmsg_len, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof(kernel)) < 0)
        return false;
    const QDeadlineTimer deadline(kAnswerTimeoutMs);
    bool done = false;
    while (!done) {
        pollfd waiting{ m_socket, POLLIN, 0 };
        const int ready = ::poll(&waiting, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || !readMessages(m_sequence, &done))
            return false;
    }
    return true;
}

bool KernelRouteMonitor::readMessages(quint32 awaitedSequence, bool* done)
{
    QByteArray buffer(kReceiveBufferSize, Qt::Uninitialized);
    for (;;) {
        sockaddr_nl sender{};
        socklen_t senderLength = sizeof(sender);
        const ssize_t received = ::recvfrom(m_socket, buffer.data(), buffer.size(), MSG_TRUNC, reinterpret_cast<sockaddr*>(&sender), &senderLength);
        if (received < 0) {
            if (errno == EINTR)
                continue;
            // ENOBUFS: the kernel dropped messages the socket had no room for.
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        if (received > buffer.size())
            return false;
        // Only the kernel speaks for the routing tables; another process may send to this socket.
        if (sender.nl_pid != 0)
            continue;
        for (const Event& event : RouteMessageReader::read(QByteArrayView(buffer.constData(), received))) {
            m_table.apply(event);
            const bool answered = awaitedSequence != 0 && event.sequence == awaitedSequence;
            if (answered && event.kind == Event::Kind::Failed)
                return false;
            if (answered && event.kind == Event::Kind::DumpDone) {
                *done = true;
                return !event.interrupted;
            }
        }
    }
}

void KernelRouteMonitor::readAvailable()
{
    bool done = false;
    if (!readMessages(0, &done) && !loadTables())
        qInfo() << "network reachability: the kernel's routing tables could not be read again";
    updateReachability();
}

void KernelRouteMonitor::updateReachability()
{
    const bool reachable = m_table.isReachable();
    if (reachable == m_reachable)
        return;
    m_reachable = reachable;
    emit reachabilityChanged(reachable);
}
