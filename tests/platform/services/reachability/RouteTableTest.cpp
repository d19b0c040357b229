// What the kernel's routing messages say about the network: a route out through a link that is up
// makes it reachable; the loopback, a link that went down, other tables and dead-end routes do not.
#include "platform/services/reachability/RouteTable.h"
#include "RouteMessages.h"

#include <gtest/gtest.h>
#include <linux/if.h>

namespace {

using Event = RouteMessageReader::Event;
using Spec = RouteMessages::RouteSpec;

const QByteArray kIpv4Subnet = QByteArray::fromHex("c0a80100");                           // 192.168.1.0
const QByteArray kIpv6Loopback = QByteArray::fromHex("00000000000000000000000000000001"); // ::1
const QByteArray kIpv6LinkLocal = QByteArray::fromHex("fe800000000000000000000000000000");

// Reads every message in order into a fresh table, so each case's verdict comes from its bytes
// alone.
bool reachableAfter(const QByteArray& bytes)
{
    RouteTable table;
    for (const Event& event : RouteMessageReader::read(bytes))
        table.apply(event);
    return table.isReachable();
}

} // namespace

TEST(RouteTableTest, ARouteOutThroughALinkThatIsUpMakesTheNetworkReachable)
{
    const Spec defaultRoute;
    const Spec ipv6Default = Spec().ipv6();
    const Spec subnet = Spec().to(kIpv4Subnet, 24);
    // These IPv6 routes name their links, so only the link decides them: wireless is up and
    // running, and the loopback is not counted.
    const Spec ipv6LinkLocal = Spec().ipv6().to(kIpv6LinkLocal, 64).via({ RouteMessages::kWireless });
    const Spec ipv6Loopback = Spec().ipv6().to(kIpv6Loopback, 128).via({ RouteMessages::kLoopback });
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool reachable;
    };
    // Each false row breaks one rule the true rows keep: the route goes through a link seen before
    // it that is up, running and not the loopback; it is in the main table; and it is not of the
    // unreachable type. A link deleted and made again loses its routes, a replacing route takes
    // the old one's place, and a multipath route needs one good hop.
    const Case cases[] = {
        { "a dump with a default route", RouteMessages().usualLinks().route(defaultRoute).done(1).bytes(), true },
        { "an IPv6 default route alone", RouteMessages().usualLinks().route(ipv6Default).bytes(), true },
        { "a local network without a default route", RouteMessages().usualLinks().route(subnet).done(1).bytes(), true },
        { "an IPv6 link-local route alone", RouteMessages().usualLinks().route(ipv6LinkLocal).bytes(), true },
        { "a dump without routes", RouteMessages().usualLinks().done(1).bytes(), false },
        { "the loopback's routes only", RouteMessages().usualLinks().route(ipv6Loopback).done(1).bytes(), false },
        { "a route through a link never seen", RouteMessages().route(defaultRoute).bytes(), false },
        { "the default route removed", RouteMessages().usualLinks().route(defaultRoute).route(defaultRoute, RTM_DELROUTE).bytes(), false },
        { "one of two default routes removed",
            RouteMessages().usualLinks().route(defaultRoute).route(ipv6Default).route(defaultRoute, RTM_DELROUTE).bytes(), true },
        { "the link taken down", RouteMessages().usualLinks().route(defaultRoute).link(RouteMessages::kEthernet, IFF_BROADCAST).bytes(), false },
        { "the link up without a carrier",
            RouteMessages().usualLinks().route(defaultRoute).link(RouteMessages::kEthernet, IFF_UP | IFF_BROADCAST).bytes(), false },
        { "the link back up",
            RouteMessages()
                .usualLinks()
                .route(defaultRoute)
                .link(RouteMessages::kEthernet, IFF_BROADCAST)
                .link(RouteMessages::kEthernet, IFF_UP | IFF_RUNNING)
                .bytes(),
            true },
        { "the link removed and made again",
            RouteMessages()
                .usualLinks()
                .route(defaultRoute)
                .link(RouteMessages::kEthernet, 0, RTM_DELLINK)
                .link(RouteMessages::kEthernet, IFF_UP | IFF_RUNNING)
                .bytes(),
            false },
        { "a default route in another table", RouteMessages().usualLinks().route(Spec().inTable(RT_TABLE_LOCAL)).bytes(), false },
        { "a default route in a table numbered past 255", RouteMessages().usualLinks().route(Spec().inTable(1000)).bytes(), false },
        { "an unreachable default route", RouteMessages().usualLinks().route(Spec().ofType(RTN_UNREACHABLE)).bytes(), false },
        { "the default route replaced by one through a link that is down",
            RouteMessages().usualLinks().link(4, IFF_BROADCAST).route(defaultRoute).route(Spec().via({ 4 }).replacing()).bytes(), false },
        { "a multipath route with one hop through a link that is up",
            RouteMessages().usualLinks().link(4, IFF_BROADCAST).route(Spec().via({ 4, RouteMessages::kWireless })).bytes(), true },
        { "a multipath route through the loopback and a link that is down",
            RouteMessages().usualLinks().link(4, IFF_BROADCAST).route(Spec().via({ RouteMessages::kLoopback, 4 })).bytes(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reachableAfter(c.bytes), c.reachable);
    }
}

TEST(RouteTableTest, OddOrTruncatedMessagesAreSkippedAndNeverReadPast)
{
    const QByteArray links = RouteMessages().usualLinks().bytes();
    // One default route with no link messages before it; each case below puts the usual links in
    // front.
    const QByteArray defaultRoute = RouteMessages().route(Spec()).bytes();
    // Five destination bytes fit neither an IPv4 nor an IPv6 address.
    QByteArray wrongAddressSize = RouteMessages().route(Spec().to(QByteArray(5, '\1'), 24)).bytes();
    // 33 exceeds the 32 bits of an IPv4 address.
    QByteArray longPrefix = RouteMessages().route(Spec().to(kIpv4Subnet, 33)).bytes();
    // An attribute that claims more bytes than its message holds, and one that claims none.
    QByteArray attributePastTheEnd = defaultRoute;
    // NLMSG_HDRLEN + sizeof(rtmsg), 16 + 12 = 28, is where the first attribute, RTA_TABLE, begins.
    // Its first byte is the low byte of rta_len on a little-endian host, here set to 200 in a
    // 44-byte message.
    attributePastTheEnd[NLMSG_HDRLEN + sizeof(rtmsg)] = char(200);
    QByteArray emptyAttribute = defaultRoute;
    emptyAttribute[NLMSG_HDRLEN + sizeof(rtmsg)] = 0;
    // Both bytes of rta_len are zeroed: an attribute that claims no length, shorter even than its
    // own header.
    emptyAttribute[NLMSG_HDRLEN + sizeof(rtmsg) + 1] = 0;
    // A message shorter than its header says, and one shorter than a header.
    QByteArray shortLength = defaultRoute;
    // nlmsg_len is 44 here, so its upper bytes are already zero, and this one byte makes it 15,
    // one short of a header.
    shortLength[0] = char(NLMSG_HDRLEN - 1);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool reachable;
    };
    // A cut route, at 40 of its 44 bytes or inside its 16-byte header, is dropped. After a length
    // too short to be a header nothing more is read, so the whole route behind it is lost. A
    // bodiless link message or an address message is passed over, and the route after it counts.
    const Case cases[] = {
        { "a route cut short", links + defaultRoute.left(defaultRoute.size() - 4), false },
        { "a route cut inside its header", links + defaultRoute.left(10), false },
        { "a whole route after nothing", links + defaultRoute, true },
        { "an address of the wrong size", links + wrongAddressSize, false },
        { "a prefix longer than the address", links + longPrefix, false },
        { "an attribute past the message's end", links + attributePastTheEnd, false },
        { "an attribute of no length", links + emptyAttribute, false },
        { "a message shorter than a header, then a whole route", links + shortLength + defaultRoute, false },
        { "a link message with no body, then a whole route", links + RouteMessages().raw(RTM_NEWLINK, {}).bytes() + defaultRoute, true },
        { "an address message, then a whole route", links + RouteMessages().raw(RTM_NEWADDR, QByteArray(8, '\0')).bytes() + defaultRoute, true },
        { "nothing", QByteArray(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reachableAfter(c.bytes), c.reachable);
    }
}

TEST(RouteTableTest, TheEndOfADumpAndAnErrorNameTheirRequest)
{
    // done(8) carries NLM_F_DUMP_INTR, which the reader reports as interrupted. error(10, 0)
    // writes an error of zero, an acknowledgement, which yields no event.
    const QList<Event> events = RouteMessageReader::read(RouteMessages().done(7).done(8, NLM_F_DUMP_INTR).error(9, EPERM).error(10, 0).bytes());
    ASSERT_EQ(events.size(), 3); // the last is an acknowledgement
    EXPECT_EQ(events[0].kind, Event::Kind::DumpDone);
    EXPECT_EQ(events[0].sequence, 7u);
    EXPECT_FALSE(events[0].interrupted);
    EXPECT_EQ(events[1].sequence, 8u);
    EXPECT_TRUE(events[1].interrupted);
    EXPECT_EQ(events[2].kind, Event::Kind::Failed);
    EXPECT_EQ(events[2].sequence, 9u);
    // error() wrote EPERM negated, and the event gives it back positive.
    EXPECT_EQ(events[2].error, EPERM);
}
