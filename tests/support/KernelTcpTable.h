#pragma once
// The kernel's table of IPv4 TCP connections (/proc/net/tcp), as the tests read it: what is open
// between two ends and what waits in their queues, whatever the processes' own loops have seen.
#include <QtGlobal>

#include <vector>

namespace KernelTcpTable {

struct End
{
    quint32 address = 0; // host order
    quint16 port = 0;
    bool operator==(const End&) const = default;
};

struct Connection
{
    End local;
    End remote;
    bool established = false;
    qint64 sendQueue = 0;    // written by the local end, not yet taken by the other
    qint64 receiveQueue = 0; // arrived at the local end, not yet read by its process
};

// Every connection listed now; none when the table cannot be read.
std::vector<Connection> connections();

// How many connections are established from any end to one of `servers`: the clients' ends,
// which the kernel lists open from the connect to the close, whether or not the server has seen it.
int establishedTo(const std::vector<End>& servers);

} // namespace KernelTcpTable
