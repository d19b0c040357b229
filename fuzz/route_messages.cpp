// The kernel's routing messages as the network monitor reads them from its socket
// (RouteMessageReader), applied to the table of links and routes it keeps (RouteTable). Whatever
// the bytes, a route read from them has an address of its family's size and a prefix that fits
// it, and the table keeps only the main table's routes to somewhere.
//
// Input: the bytes of one or more messages, as one read from the socket hands them over.
#include "platform/services/reachability/RouteTable.h"
#include "support/FuzzSupport.h"

#include <linux/rtnetlink.h>
#include <sys/socket.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input input(data, size);
    const QByteArray bytes = input.all();
    RouteTable table;
    int routesKept = 0;
    for (const RouteMessageReader::Event& event : RouteMessageReader::read(bytes)) {
        const RouteMessageReader::Route& route = event.route;
        const bool aboutARoute = event.kind == RouteMessageReader::Event::Kind::RouteAdded
                                 || event.kind == RouteMessageReader::Event::Kind::RouteReplaced
                                 || event.kind == RouteMessageReader::Event::Kind::RouteRemoved;
        if (aboutARoute) {
            const int addressSize = route.family == AF_INET ? 4 : route.family == AF_INET6 ? 16 : -1;
            if (addressSize < 0)
                FuzzSupport::fail("a route of neither IPv4 nor IPv6 was read");
            if (!route.destination.isEmpty() && route.destination.size() != addressSize)
                FuzzSupport::fail("a route's address does not have its family's size");
            if (route.prefixLength < 0 || route.prefixLength > addressSize * 8)
                FuzzSupport::fail("a route's prefix is longer than its address");
        }
        if (event.kind == RouteMessageReader::Event::Kind::Failed && event.error <= 0)
            FuzzSupport::fail("a failure without an error number was read");
        table.apply(event);
        if (event.kind != RouteMessageReader::Event::Kind::RouteRemoved && table.routeCount() > routesKept
            && (route.table != RT_TABLE_MAIN || route.type != RTN_UNICAST))
            FuzzSupport::fail("the table kept a route of another table or one that leads nowhere");
        routesKept = int(table.routeCount());
    }
    table.isReachable();
    return 0;
}
