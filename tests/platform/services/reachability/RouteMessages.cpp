/*
 * Builds, in memory, routing messages laid out as the kernel's netlink sockets deliver them. Every
 * public call goes through message(), which writes a netlink header whose length counts the body,
 * appends both to m_bytes and pads the buffer to four bytes, so the next message starts aligned.
 * attribute() frames a payload the same way for use inside a body. Calls return the builder, so a
 * test chains them and reads bytes() at the end.
 */
#include "RouteMessages.h"

#include <cstring>

#include <linux/if.h>
#include <linux/netlink.h>

namespace {

template<typename T>
QByteArray bytesOf(const T& value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof(T));
}

void padTo4(QByteArray& bytes)
{
    while (bytes.size() % 4)
        bytes.append('\0');
}

} // namespace

QByteArray RouteMessages::attribute(int type, const QByteArray& payload)
{
    rtattr header{};
    // rta_len counts the header and the unpadded payload: the name "if2" with its zero is 4 bytes,
    // giving 8; the padding added after it is not counted.
    header.rta_len = RTA_LENGTH(payload.size());
    header.rta_type = type;
    QByteArray bytes = bytesOf(header) + payload;
    padTo4(bytes);
    return bytes;
}

RouteMessages& RouteMessages::message(int type, int flags, quint32 sequence, const QByteArray& body)
{
    nlmsghdr header{};
    header.nlmsg_len = NLMSG_LENGTH(body.size());
    header.nlmsg_type = type;
    header.nlmsg_flags = flags;
    header.nlmsg_seq = sequence;
    m_bytes += bytesOf(header) + body;
    padTo4(m_bytes);
    return *this;
}

RouteMessages& RouteMessages::raw(int type, const QByteArray& body, int flags) { return message(type, flags, 0, body); }

RouteMessages& RouteMessages::link(int index, unsigned flags, int type)
{
    ifinfomsg info{};
    info.ifi_index = index;
    info.ifi_flags = flags;
    return message(type, 0, 0, bytesOf(info) + attribute(IFLA_IFNAME, QByteArray("if") + QByteArray::number(index) + '\0'));
}

RouteMessages& RouteMessages::usualLinks()
{
    link(kLoopback, IFF_UP | IFF_RUNNING | IFF_LOOPBACK);
    link(kEthernet, IFF_UP | IFF_RUNNING | IFF_BROADCAST);
    return link(kWireless, IFF_UP | IFF_RUNNING | IFF_BROADCAST);
}

RouteMessages& RouteMessages::route(const RouteSpec& spec, int type)
{
    rtmsg info{};
    info.rtm_family = spec.family;
    info.rtm_dst_len = spec.prefixLength;
    // rtm_table has one byte, so a table past 255 writes RT_TABLE_UNSPEC here and keeps its number
    // only in the RTA_TABLE attribute below: 1000 gives 0 here and 1000 there.
    info.rtm_table = spec.table < 256 ? spec.table : int(RT_TABLE_UNSPEC);
    info.rtm_type = spec.type;
    QByteArray body = bytesOf(info);
    body += attribute(RTA_TABLE, bytesOf(quint32(spec.table)));
    if (!spec.destination.isEmpty())
        body += attribute(RTA_DST, spec.destination);
    if (spec.links.size() == 1) {
        body += attribute(RTA_OIF, bytesOf(quint32(spec.links.first())));
    } else {
        QByteArray hops;
        for (const int index : spec.links) {
            rtnexthop hop{};
            hop.rtnh_len = sizeof(rtnexthop);
            hop.rtnh_ifindex = index;
            hops += bytesOf(hop);
        }
        body += attribute(RTA_MULTIPATH, hops);
    }
    return message(type, spec.flags, 0, body);
}

RouteMessages& RouteMessages::done(quint32 sequence, int flags) { return message(NLMSG_DONE, NLM_F_MULTI | flags, sequence, bytesOf(int(0))); }

RouteMessages& RouteMessages::error(quint32 sequence, int error)
{
    nlmsgerr answer{};
    // The kernel stores the error negated; an error of zero is an acknowledgement.
    answer.error = -error;
    return message(NLMSG_ERROR, 0, sequence, bytesOf(answer));
}
