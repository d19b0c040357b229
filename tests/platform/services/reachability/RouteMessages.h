#pragma once

#include <QByteArray>
#include <QList>

#include <linux/rtnetlink.h>
#include <sys/socket.h>

// Routing messages as the kernel writes them, for the readers' tests: each call appends one
// message to the bytes.
class RouteMessages
{
public:
    static constexpr int kLoopback = 1;
    static constexpr int kEthernet = 2;
    static constexpr int kWireless = 3;

    // A route, said the way `ip route` says it: a default IPv4 route through the Ethernet link
    // unless told otherwise.
    struct RouteSpec
    {
        int family = AF_INET;
        QByteArray destination; // empty: a default route
        int prefixLength = 0;
        QList<int> links = { kEthernet }; // one: RTA_OIF; more: RTA_MULTIPATH
        int table = RT_TABLE_MAIN;
        int type = RTN_UNICAST;
        int flags = 0; // NLM_F_REPLACE, ...

        RouteSpec& ipv6()
        {
            family = AF_INET6;
            return *this;
        }
        RouteSpec& to(const QByteArray& address, int length)
        {
            destination = address;
            prefixLength = length;
            return *this;
        }
        RouteSpec& via(QList<int> through)
        {
            links = std::move(through);
            return *this;
        }
        RouteSpec& inTable(int number)
        {
            table = number;
            return *this;
        }
        RouteSpec& ofType(int routeType)
        {
            type = routeType;
            return *this;
        }
        RouteSpec& replacing()
        {
            flags |= NLM_F_REPLACE;
            return *this;
        }
    };

    RouteMessages& link(int index, unsigned flags, int type = RTM_NEWLINK);
    RouteMessages& route(const RouteSpec& spec, int type = RTM_NEWROUTE);
    RouteMessages& done(quint32 sequence, int flags = 0);
    RouteMessages& error(quint32 sequence, int error);
    // A message of any type with the given body, its length as written.
    RouteMessages& raw(int type, const QByteArray& body, int flags = 0);

    // The machine's usual links: the loopback, and Ethernet and wireless up and running.
    RouteMessages& usualLinks();

    const QByteArray& bytes() const { return m_bytes; }

private:
    static QByteArray attribute(int type, const QByteArray& payload);
    RouteMessages& message(int type, int flags, quint32 sequence, const QByteArray& body);

    QByteArray m_bytes;
};
