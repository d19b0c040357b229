/*
 * Asks the kernel for the credentials of a socket's peer and compares that user with this
 * process's effective user.
 */
#include "platform/foundation/LocalSocketPeer.h"

#include <sys/socket.h>
#include <unistd.h>

std::optional<uid_t> LocalSocketPeer::userOf(qintptr descriptor)
{
    if (descriptor < 0)
        return std::nullopt;
    struct ucred peer
    {
    };
    socklen_t size = sizeof(peer);
    // A failed call or an answer of another size gives nothing.
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof(peer))
        return std::nullopt;
    return peer.uid;
}

bool LocalSocketPeer::isUsersOwn(qintptr descriptor)
{
    const std::optional<uid_t> user = userOf(descriptor);
    return user && *user == ::geteuid();
}
