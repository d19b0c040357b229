#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTimer>

#include <algorithm>

#include <sys/types.h>
#include <unistd.h>

// The media programs this test process started that are still running (not yet ended, nor ended
// and waiting to be reaped), read from /proc.
namespace MediaPrograms {

inline QString procFile(pid_t pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

inline QList<pid_t> running()
{
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        // "pid (name) state ppid ..."
        const QString stat = procFile(pid, "stat");
        const qsizetype close = stat.lastIndexOf(QLatin1Char(')'));
        if (close < 0 || stat.mid(stat.indexOf(QLatin1Char('(')) + 1, close - stat.indexOf(QLatin1Char('(')) - 1) != QLatin1String("mirelo-media"))
            continue;
        const QStringList fields = stat.mid(close + 2).split(QLatin1Char(' '));
        if (fields.size() > 1 && fields[0] != QLatin1String("Z") && fields[1].toInt() == getpid())
            found << pid;
    }
    return found;
}

// The one program running besides those in `known`, or 0.
inline pid_t newOne(const QList<pid_t>& known)
{
    for (pid_t pid : running()) {
        if (!known.contains(pid))
            return pid;
    }
    return 0;
}

// The most memory the program has held resident so far (its VmHWM), in bytes; 0 once it is gone.
inline qint64 residentPeak(pid_t pid)
{
    for (const QString& line : procFile(pid, "status").split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("VmHWM:")))
            return line.mid(6).simplified().section(QLatin1Char(' '), 0, 0).toLongLong() * 1024;
    }
    return 0;
}

// Samples every 5 ms, from its making to stop(), the resident peak (VmHWM) of the first program
// started besides those in `known`. The kernel keeps the peak itself, so a sample taken any time
// before the program is gone reads the highest it went so far.
class PeakSampler
{
public:
    explicit PeakSampler(QList<pid_t> known)
        : m_known(std::move(known))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { sample(); });
        m_timer.start(5);
    }

    void stop() { m_timer.stop(); }
    // The program sampled, or 0 when none was seen.
    pid_t program() const { return m_program; }
    qint64 peak() const { return m_peak; }

private:
    void sample()
    {
        if (m_program == 0)
            m_program = newOne(m_known);
        if (m_program != 0)
            m_peak = std::max(m_peak, residentPeak(m_program));
    }

    QList<pid_t> m_known;
    QTimer m_timer;
    pid_t m_program = 0;
    qint64 m_peak = 0;
};

} // namespace MediaPrograms
