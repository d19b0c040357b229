/*
 * Turns a buffer of rtnetlink messages into events. The reader walks each message header, slices
 * out its body and dispatches on the type: link messages, route messages, dump ends and errors.
 * Every structure is copied out with structAt, which checks the bounds first, and every length is
 * checked before slicing. Route messages also walk their attributes and multipath hops the same
 * way. The route keys built here let RouteTable match later removals and replacements.
 */
#include "platform/services/reachability/RouteMessageReader.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <linux/if.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

namespace {

using Event = RouteMessageReader::Event;
using Route = RouteMessageReader::Route;

// Rounds up to a multiple of 4, the padding netlink uses between messages and attributes: 5
// becomes 8, and 8 stays 8.
constexpr qsizetype align4(qsizetype length) { return (length + 3) & ~qsizetype(3); }

// Copies a structure out of the bytes at `offset`, which the socket's buffer need not align.
template<typename T>
std::optional<T> structAt(QByteArrayView bytes, qsizetype offset)
{
    // The offset is checked before the subtraction, so the size left is never computed from a
    // point past the end.
    if (offset < 0 || offset > bytes.size() || bytes.size() - offset < qsizetype(sizeof(T)))
        return std::nullopt;
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

std::optional<quint32> u32(QByteArrayView payload)
{
    if (payload.size() != qsizetype(sizeof(quint32)))
        return std::nullopt;
    quint32 value;
    std::memcpy(&value, payload.data(), sizeof(value));
    return value;
}

// Calls `each(type, payload)` for every whole attribute in `bytes`; stops at the first that does
// not fit.
template<typename Each>
void forEachAttribute(QByteArrayView bytes, Each each)
{
    qsizetype offset = 0;
    while (const std::optional<rtattr> attribute = structAt<rtattr>(bytes, offset)) {
        const qsizetype length = attribute->rta_len;
        // A length below the header size would never advance the loop; one past the end would
        // slice beyond the buffer.
        if (length < qsizetype(sizeof(rtattr)) || length > bytes.size() - offset)
            return;
        // The mask strips flag bits from the type so known types still match; the payload leaves
        // out the attribute header.
        each(attribute->rta_type & NLA_TYPE_MASK, bytes.sliced(offset + sizeof(rtattr), length - qsizetype(sizeof(rtattr))));
        offset += align4(length);
    }
}

// The interfaces of a multipath route's next hops.
QList<int> nextHopLinks(QByteArrayView bytes)
{
    QList<int> links;
    qsizetype offset = 0;
    while (const std::optional<rtnexthop> hop = structAt<rtnexthop>(bytes, offset)) {
        const qsizetype length = hop->rtnh_len;
        if (length < qsizetype(sizeof(rtnexthop)) || length > bytes.size() - offset)
            break;
        links.append(hop->rtnh_ifindex);
        offset += align4(length);
    }
    return links;
}

std::optional<Event> linkEvent(int type, QByteArrayView body)
{
    const std::optional<ifinfomsg> info = structAt<ifinfomsg>(body, 0);
    if (!info)
        return std::nullopt;
    Event event;
    // Any type other than RTM_DELLINK, which here can only be RTM_NEWLINK, reports the link as
    // seen.
    event.kind = type == RTM_DELLINK ? Event::Kind::LinkGone : Event::Kind::LinkSeen;
    event.link = info->ifi_index;
    // Up and running: a link whose cable or radio lost its carrier keeps its IPv4 routes, but they
    // lead nowhere.
    event.linkUp = (info->ifi_flags & IFF_UP) && (info->ifi_flags & IFF_RUNNING);
    event.loopback = info->ifi_flags & IFF_LOOPBACK;
    return event;
}

std::optional<Event> routeEvent(const nlmsghdr& header, QByteArrayView body)
{
    const std::optional<rtmsg> message = structAt<rtmsg>(body, 0);
    // Messages of any family other than IPv4 and IPv6 give no event.
    if (!message || (message->rtm_family != AF_INET && message->rtm_family != AF_INET6))
        return std::nullopt;
    const qsizetype addressLength = message->rtm_family == AF_INET ? 4 : 16;
    // A prefix longer than the address, such as 33 bits for IPv4, makes the message malformed.
    if (message->rtm_dst_len > addressLength * 8)
        return std::nullopt;
    Route route;
    route.family = message->rtm_family;
    route.table = message->rtm_table;
    route.type = message->rtm_type;
    route.prefixLength = message->rtm_dst_len;
    route.tos = message->rtm_tos;
    bool wellFormed = true;
    // Attributes begin after rtmsg padded to 4 bytes; qMin turns a body shorter than that into an
    // empty slice rather than one past its end.
    forEachAttribute(body.sliced(qMin(body.size(), align4(sizeof(rtmsg)))), [&](int type, QByteArrayView payload) {
        switch (type) {
        case RTA_DST:
            // A destination of the wrong length drops the whole route, so a wrong key is never
            // built from it.
            if (payload.size() == addressLength)
                route.destination = payload.toByteArray();
            else
                wellFormed = false;
            break;
        case RTA_TABLE:
            // rtm_table holds only one byte, so this attribute carries the full table number and
            // overrides it.
            if (const std::optional<quint32> table = u32(payload))
                route.table = int(*table);
            break;
        case RTA_OIF:
            // A single-path route names its interface here; a multipath route adds one link per
            // hop below.
            if (const std::optional<quint32> link = u32(payload))
                route.links.append(int(*link));
            break;
        case RTA_PRIORITY:
            if (const std::optional<quint32> priority = u32(payload))
                route.priority = *priority;
            break;
        case RTA_MULTIPATH:
            route.links.append(nextHopLinks(payload));
            break;
        default:
            break;
        }
    });
    if (!wellFormed)
        return std::nullopt;
    Event event;
    if (header.nlmsg_type == RTM_DELROUTE)
        event.kind = Event::Kind::RouteRemoved;
    else
        event.kind = (header.nlmsg_flags & NLM_F_REPLACE) ? Event::Kind::RouteReplaced : Event::Kind::RouteAdded;
    event.route = std::move(route);
    return event;
}

std::optional<Event> eventOf(const nlmsghdr& header, QByteArrayView body)
{
    switch (header.nlmsg_type) {
    case NLMSG_DONE: {
        Event event;
        event.kind = Event::Kind::DumpDone;
        event.sequence = header.nlmsg_seq;
        // The kernel sets this flag when the tables changed during the dump.
        event.interrupted = header.nlmsg_flags & NLM_F_DUMP_INTR;
        return event;
    }
    case NLMSG_ERROR: {
        const std::optional<nlmsgerr> answer = structAt<nlmsgerr>(body, 0);
        // An error of 0 acknowledges a request: nothing to tell.
        if (!answer || answer->error == 0)
            return std::nullopt;
        Event event;
        event.kind = Event::Kind::Failed;
        event.sequence = header.nlmsg_seq;
        // std::abs(INT_MIN) overflows, so that value becomes INT_MAX; an error of -101 becomes
        // 101.
        event.error = answer->error == INT_MIN ? INT_MAX : std::abs(answer->error);
        return event;
    }
    case RTM_NEWLINK:
    case RTM_DELLINK:
        return linkEvent(header.nlmsg_type, body);
    case RTM_NEWROUTE:
    case RTM_DELROUTE:
        return routeEvent(header, body);
    default:
        // Addresses come and go with their routes, which the kernel reports as routes.
        return std::nullopt;
    }
}

void appendNumber(QByteArray& key, qint64 number)
{
    key.append(QByteArray::number(number));
    key.append(',');
}

} // namespace

QByteArray Route::destinationKey() const
{
    QByteArray key;
    // Each number is followed by a comma, then the destination follows in hex. For example, 2,
    // 254, 24, 0, 100 and bytes {0x0a,0,0,0} give "2,254,24,0,100,0a000000", and an empty
    // destination leaves just the trailing comma.
    for (const qint64 number : { qint64(family), qint64(table), qint64(prefixLength), qint64(tos), qint64(priority) })
        appendNumber(key, number);
    key.append(destination.toHex());
    return key;
}

QByteArray Route::key() const
{
    QByteArray key = destinationKey();
    // The '|' keeps the next hops apart from the destination part; links 3 and 5 append "3,5,".
    key.append('|');
    for (const int link : links)
        appendNumber(key, link);
    return key;
}

QList<Event> RouteMessageReader::read(QByteArrayView bytes)
{
    QList<Event> events;
    qsizetype offset = 0;
    // The loop ends once fewer bytes than a header remain.
    while (const std::optional<nlmsghdr> header = structAt<nlmsghdr>(bytes, offset)) {
        const qsizetype length = header->nlmsg_len;
        if (length < qsizetype(sizeof(nlmsghdr)) || length > bytes.size() - offset)
            break;
        const qsizetype bodyOffset = offset + align4(sizeof(nlmsghdr));
        // The body runs from the header's padded end to the message's end, clamped so that a
        // length shorter than the padded header gives an empty body.
        const QByteArrayView body = bytes.sliced(qMin(bodyOffset, offset + length), offset + length - qMin(bodyOffset, offset + length));
        if (std::optional<Event> event = eventOf(*header, body))
            events.append(std::move(*event));
        // The last message may lack its padding, in which case the offset passes the end and the
        // next structAt ends the loop.
        offset += align4(length);
    }
    return events;
}
