#pragma once

#include <QFile>
#include <QThread>

#include <algorithm>

// Real-time waits on a busy machine. When every core is taken (other builds, a parallel test run,
// `stress-ng --cpu $(nproc)`), a decoder thread or a child process gets a fraction of a core, and
// what takes one second on a quiet machine takes several. A wait for something that runs in real
// time outside the program's clock (a stream decoded and played, a feed cut by a media server)
// gives it as much more time as the machine is loaded: what it waits for is unchanged.
namespace MachineLoad {

// Runnable threads per core over the last minute (from /proc/loadavg), at least 1 and at most 8;
// 1 where the figure cannot be read.
inline double factor()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    bool ok = false;
    const double load = file.readLine().split(' ').value(0).toDouble(&ok);
    const int cores = std::max(1, QThread::idealThreadCount());
    return ok ? std::clamp(load / cores, 1.0, 8.0) : 1;
}

// `ms` of real time on a quiet machine, stretched by the load now.
inline int scaled(int ms) { return int(ms * factor()); }

} // namespace MachineLoad
