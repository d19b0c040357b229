#include "platform/services/reachability/RouteTable.h"

#include <linux/rtnetlink.h>

using Event = RouteMessageReader::Event;
using Route = RouteMessageReader::Route;

void RouteTable::apply(const Event& event)
{
    switch (event.kind) {
    case Event::Kind::LinkSeen:
        m_links.insert(event.link, Link{ event.linkUp, event.loopback });
        break;
    case Event::Kind::LinkGone:
        // The kernel drops the link's routes with it; not every removal is reported.
        m_links.remove(event.link);
        m_routes.removeIf([&](const auto& entry) { return entry.value().links.contains(event.link); });
        break;
    case Event::Kind::RouteReplaced: {
        const QByteArray destination = event.route.destinationKey();
        m_routes.removeIf([&](const auto& entry) { return entry.value().destinationKey() == destination; });
        Q_FALLTHROUGH();
    }
    case Event::Kind::RouteAdded:
        // Only the main table's routes to somewhere: other tables hold the machine's own and
        // broadcast addresses, and an unreachable or blackhole route leads nowhere.
        if (event.route.table == RT_TABLE_MAIN && event.route.type == RTN_UNICAST)
            m_routes.insert(event.route.key(), event.route);
        break;
    case Event::Kind::RouteRemoved:
        m_routes.remove(event.route.key());
        break;
    case Event::Kind::DumpDone:
    case Event::Kind::Failed:
        break;
    }
}

void RouteTable::clear()
{
    m_links.clear();
    m_routes.clear();
}

bool RouteTable::leadsOut(const Route& route) const
{
    for (const int link : route.links) {
        const auto found = m_links.constFind(link);
        if (found != m_links.cend() && found->up && !found->loopback)
            return true;
    }
    return false;
}

bool RouteTable::isReachable() const
{
    for (const Route& route : m_routes) {
        if (leadsOut(route))
            return true;
    }
    return false;
}
