#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// What the kernel's routing messages (rtnetlink) say about the machine's links and routes, read
// from the bytes of one or more messages as a socket hands them over. Reading is pure and checks
// every length against the bytes: a truncated or odd message ends the reading or is skipped,
// never read past.
class RouteMessageReader
{
public:
    struct Route
    {
        int family = 0; // AF_INET or AF_INET6
        int table = 0;
        int type = 0; // RTN_UNICAST, RTN_UNREACHABLE, ...
        int prefixLength = 0;
        int tos = 0;
        quint32 priority = 0;
        QByteArray destination; // the address's bytes; empty for a default route
        QList<int> links;       // the interfaces its next hops leave through

        // Which route of the kernel's table this is: a later message about the same route (a
        // removal, a replacement) names the same one.
        QByteArray key() const;
        // The same without the next hops: a replacement replaces every route with this.
        QByteArray destinationKey() const;
    };

    struct Event
    {
        enum class Kind { LinkSeen, LinkGone, RouteAdded, RouteReplaced, RouteRemoved, DumpDone, Failed };
        Kind kind = Kind::DumpDone;
        int link = 0;             // LinkSeen, LinkGone
        bool linkUp = false;      // LinkSeen: administratively up and carrying traffic
        bool loopback = false;    // LinkSeen
        Route route;              // RouteAdded, RouteReplaced, RouteRemoved
        quint32 sequence = 0;     // DumpDone, Failed: the request answered
        bool interrupted = false; // DumpDone: the tables changed during the dump; ask again
        int error = 0;            // Failed: the kernel's error number (positive)
    };

    static QList<Event> read(QByteArrayView bytes);
};
