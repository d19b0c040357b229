#pragma once

#include <QFile>
#include <QtGlobal>

#include <algorithm>

// The memory the process holds, read from the process itself rather than guessed from the time a
// transfer took: what a hostile reply or stream made it keep is seen however fast the machine is.
namespace ResidentMemory {

// Resident bytes now (VmRSS in /proc/self/status); 0 where the system does not say.
inline qint64 now()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// The most the process held at any of the moments it was asked, above what it held when made.
class Peak
{
public:
    Peak()
        : m_base(now())
    {
    }
    void sample() { m_peak = std::max(m_peak, now()); }
    qint64 growth() const { return std::max<qint64>(0, m_peak - m_base); }

private:
    qint64 m_base;
    qint64 m_peak = 0;
};

} // namespace ResidentMemory
