// The process's peak resident memory, as the kernel counts it: a test resets the peak, does what
// it measures and reads how far the peak rose above what was resident before.
#pragma once

#include <QByteArray>
#include <QFile>

namespace PeakMemory {

// A field of /proc/self/status in bytes ("VmHWM", "VmRSS"); -1 when unreadable.
inline qint64 statusBytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Starts a measure: the peak is set back to what is resident now. False where the kernel does not
// allow it.
inline bool reset()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// How far the peak rose above `resident`, what was resident when the measure began.
inline qint64 riseAbove(qint64 resident) { return statusBytes("VmHWM") - resident; }

} // namespace PeakMemory
