#pragma once

#include "platform/services/reachability/RouteMessageReader.h"

#include <QHash>

// The machine's links and main routing table as the kernel's messages describe them, and what
// they say about the network: reachable while some route (a default route or any other) leaves
// through a link that is up and is not the loopback.
class RouteTable
{
public:
    void apply(const RouteMessageReader::Event& event);
    // Forgets everything, before the tables are asked for again.
    void clear();
    bool isReachable() const;
    qsizetype routeCount() const { return m_routes.size(); }

private:
    struct Link
    {
        bool up = false;
        bool loopback = false;
    };

    bool leadsOut(const RouteMessageReader::Route& route) const;

    QHash<int, Link> m_links;
    QHash<QByteArray, RouteMessageReader::Route> m_routes; // by Route::key()
};
