#include "support/KernelTcpTable.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>
#include <set>
#include <utility>

namespace KernelTcpTable {
namespace {

// "0100007F:1F90" is 127.0.0.1:8080: the address's bytes as a number of the machine's order (the
// kernel prints the raw word), then the port.
bool readEnd(const QByteArray& text, End* end)
{
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 2 || parts[0].size() != 8)
        return false;
    bool addressOk = false;
    bool portOk = false;
    const quint32 raw = parts[0].toUInt(&addressOk, 16);
    const uint port = parts[1].toUInt(&portOk, 16);
    if (!addressOk || !portOk || port > 0xffff)
        return false;
    const uchar* bytes = reinterpret_cast<const uchar*>(&raw);
    end->address = quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
    end->port = quint16(port);
    return true;
}

constexpr char kEstablished[] = "01";

} // namespace

std::vector<Connection> connections()
{
    std::vector<Connection> listed;
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return listed;
    // "sl local_address rem_address st tx_queue:rx_queue ..."
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5)
            continue;
        const QList<QByteArray> queues = fields[4].split(':');
        Connection connection;
        if (queues.size() != 2 || !readEnd(fields[1], &connection.local) || !readEnd(fields[2], &connection.remote))
            continue;
        connection.established = fields[3] == kEstablished;
        connection.sendQueue = queues[0].toLongLong(nullptr, 16);
        connection.receiveQueue = queues[1].toLongLong(nullptr, 16);
        listed.push_back(connection);
    }
    return listed;
}

int establishedTo(const std::vector<End>& servers)
{
    // The table is read a page at a time, and a connection that moves in it between two reads is
    // listed twice: each pair of ends counts once.
    std::set<std::pair<quint64, quint64>> counted;
    const auto key = [](const End& end) { return quint64(end.address) << 16 | end.port; };
    for (const Connection& c : connections()) {
        if (c.established && std::find(servers.begin(), servers.end(), c.remote) != servers.end())
            counted.insert({ key(c.local), key(c.remote) });
    }
    return int(counted.size());
}

} // namespace KernelTcpTable
