// The monitor on this machine's own kernel: what it reads agrees with the kernel's route list.
#include "platform/services/reachability/KernelRouteMonitor.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(KernelRouteMonitorTest, TheMonitorReadsThisMachinesDefaultRoute)
{
    KernelRouteMonitor monitor;
    if (!monitor.start())
        GTEST_SKIP() << "no routing socket here";
    // /proc/net/route: the main IPv4 table, one route a line: interface, destination, gateway, flags.
    QFile routes(QStringLiteral("/proc/net/route"));
    ASSERT_TRUE(routes.open(QIODevice::ReadOnly));
    bool defaultRouteOut = false;
    for (const QByteArray& line : routes.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields[0] != "lo" && fields[1] == "00000000" && (fields[3].toInt(nullptr, 16) & 0x1))
            defaultRouteOut = true;
    }
    if (defaultRouteOut) {
        EXPECT_TRUE(monitor.isReachable());
    }
    EXPECT_TRUE(monitor.isWatching());
}
