// The memory the process holds, read from the process itself rather than guessed from the time a
// piece of work took: what a hostile file, reply or stream made it keep is seen however fast the
// machine is. Two measures: the kernel's own peak (a test resets it, does what it measures and
// reads how far the peak rose above what was resident before), and samples taken while the work
// runs, where the peak cannot be reset.
#pragma once

#include <QByteArray>
#include <QFile>

#include <algorithm>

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

// The most the process held at any of the moments it was sampled, above what it held when made.
class Sampled
{
public:
    Sampled()
        : m_base(statusBytes("VmRSS"))
    {
    }
    void sample() { m_peak = std::max(m_peak, statusBytes("VmRSS")); }
    qint64 growth() const { return std::max<qint64>(0, m_peak - m_base); }

private:
    qint64 m_base;
    qint64 m_peak = 0;
};

} // namespace PeakMemory
