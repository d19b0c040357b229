/*
 * Wraps one end of a Unix sequenced-packet socket. send() encodes a MediaMessage into one packet,
 * optionally with a descriptor as SCM_RIGHTS data, under a mutex so packets from several threads
 * are sent one at a time. read() takes one packet without blocking, keeps the first descriptor
 * received, closes any others, and decodes the bytes. close() shuts the connection down, but the
 * descriptor stays open until destruction.
 */
#include "platform/media/MediaChannel.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

bool MediaChannel::makePair(int ends[2]) { return ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == 0; }

MediaChannel::MediaChannel(int fd)
    : m_fd(fd)
{
}

MediaChannel::~MediaChannel()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void MediaChannel::close()
{
    std::lock_guard lock(m_sendMutex);
    // shutdown rather than close: the descriptor number stays owned until the destructor, and both
    // directions end.
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

bool MediaChannel::send(const MediaMessage& message, bool wait, int passedFd)
{
    const QByteArray bytes = message.encode();
    iovec part{ const_cast<char*>(bytes.constData()), size_t(bytes.size()) };
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    // Room for exactly one descriptor.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (passedFd >= 0) {
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        cmsghdr* rights = CMSG_FIRSTHDR(&header);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(rights), &passedFd, sizeof(int));
    }
    std::lock_guard lock(m_sendMutex);
    ssize_t sent;
    do
        sent = ::sendmsg(m_fd, &header, MSG_NOSIGNAL | (wait ? 0 : MSG_DONTWAIT));
    while (sent < 0 && errno == EINTR);
    // A sequenced packet goes whole or not at all, so a full byte count means it was sent.
    return sent == ssize_t(bytes.size());
}

MediaChannel::Read MediaChannel::read(MediaMessage* message, int* receivedFd)
{
    *receivedFd = -1;
    // One byte more than the largest message: a longer one shows as cut off.
    QByteArray bytes(MediaMessage::kMaxBytes + 1, Qt::Uninitialized);
    iovec part{ bytes.data(), size_t(bytes.size()) };
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t got;
    do
        got = ::recvmsg(m_fd, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? Read::Nothing : Read::Closed;
    // Descriptors that did not fit the room for one were closed by the kernel.
    for (cmsghdr* part = CMSG_FIRSTHDR(&header); part; part = CMSG_NXTHDR(&header, part)) {
        if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS)
            continue;
        // The payload length divided by the int size; for example, CMSG_LEN(8) minus CMSG_LEN(0)
        // gives 8 bytes, which is 2 descriptors.
        const size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(part) + i * sizeof(int), sizeof(int));
            if (*receivedFd < 0)
                *receivedFd = fd;
            else
                ::close(fd);
        }
    }
    // A zero-length read means the peer closed its end; descriptors are already collected above.
    if (got == 0)
        return Read::Closed;
    // MSG_CTRUNC means more control data arrived than the room for one descriptor.
    if (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC))
        return Read::Malformed;
    bytes.truncate(got);
    std::optional<MediaMessage> decoded = MediaMessage::decode(bytes);
    if (!decoded)
        return Read::Malformed;
    *message = std::move(*decoded);
    return Read::Message;
}
