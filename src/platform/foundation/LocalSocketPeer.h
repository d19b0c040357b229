#pragma once

#include <QtGlobal>

#include <optional>

#include <sys/types.h>

// The user at the other end of a connected local socket, as the kernel recorded it when the
// connection was made (Linux: SO_PEERCRED): for a server's socket the user who connected, for a
// client's socket the user who made the server listen. Neither side can state it for itself, so
// it holds whatever the socket's file and folder allowed.
class LocalSocketPeer
{
public:
    // The peer's effective user id; nothing when `descriptor` is no connected local socket.
    static std::optional<uid_t> userOf(qintptr descriptor);
    // True when the peer is this process's own effective user; false for another user and when
    // the peer cannot be told.
    static bool isUsersOwn(qintptr descriptor);
};
