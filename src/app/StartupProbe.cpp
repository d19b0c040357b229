#include "app/StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

// Where "process start" comes from. Two sources, used in this order:
//
// 1. A launch stamp: the launcher puts the wall-clock time at which it starts the program into
//    MIRELO_STARTUP_PROBE, as seconds with a fraction (bash's $EPOCHREALTIME, to the microsecond).
//    It counts everything from exec on: loading the program and its libraries included.
// 2. The kernel's record of when the process was made: field 22 of /proc/self/stat, in clock
//    ticks since boot, read against CLOCK_BOOTTIME. It needs nothing from the launcher but comes
//    in steps of 10 ms (100 ticks a second), a large part of a start that takes 100 ms or so.
//
// A stamp is taken only when it agrees with the kernel's record: an environment variable is
// inherited by whatever the program starts, and a stamp handed down to a later process, or
// written on another clock, would be off by far more than the 10 ms steps of the kernel's.

namespace {

constexpr const char* kLinePrefix = "mirelo-startup-probe: ";
constexpr int kDefaultIdleMs = 3000;
// Longest wait for a first frame before the probe gives up (no display, a hung start).
constexpr int kFrameTimeoutMs = 60000;
// How far a launch stamp may be from the kernel's start time and still be believed.
constexpr qint64 kStampToleranceNs = 250'000'000;

qint64 nowNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// "1700000000.123456" (seconds, a point and up to nine decimals) as nanoseconds; nothing for
// anything else.
std::optional<qint64> parseStamp(const QByteArray& text)
{
    // The decimal point tells a stamp from a plain switch such as "1".
    const int dot = text.indexOf('.');
    if (dot <= 0)
        return std::nullopt;
    const QByteArray whole = text.left(dot);
    const QByteArray fraction = text.mid(dot + 1);
    if (fraction.size() > 9)
        return std::nullopt;
    bool ok = false;
    const qint64 seconds = whole.toLongLong(&ok);
    if (!ok || seconds <= 0)
        return std::nullopt;
    qint64 nanos = 0;
    if (!fraction.isEmpty()) {
        nanos = fraction.leftJustified(9, '0').toLongLong(&ok);
        if (!ok || nanos < 0)
            return std::nullopt;
    }
    return seconds * 1'000'000'000 + nanos;
}

// When the kernel made this process, on CLOCK_BOOTTIME in nanoseconds.
std::optional<qint64> processStartNs()
{
    QFile file(QStringLiteral("/proc/self/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = file.readAll();
    // The command name (field 2) is in parentheses and may itself hold spaces or parentheses:
    // the fields are counted from the last ')'. The first one after it is field 3.
    const int end = stat.lastIndexOf(')');
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(end + 1).simplified().split(' ');
    constexpr int kStartTimeField = 22 - 3;
    if (fields.size() <= kStartTimeField)
        return std::nullopt;
    bool ok = false;
    const qint64 ticks = fields.at(kStartTimeField).toLongLong(&ok);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!ok || ticksPerSecond <= 0)
        return std::nullopt;
    return ticks * (1'000'000'000 / ticksPerSecond);
}

// The CPU time the process has used so far, all its threads, user and system, in milliseconds.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) { return double(time.tv_sec) * 1000 + double(time.tv_usec) / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// VmRSS of /proc/self/status, in kB.
std::optional<qint64> residentKb()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith("VmRSS:"))
            continue;
        const QList<QByteArray> parts = line.mid(6).simplified().split(' ');
        bool ok = false;
        const qint64 kb = parts.value(0).toLongLong(&ok);
        if (ok)
            return kb;
    }
    return std::nullopt;
}

QEvent::Type frameOutEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void printLine(const QByteArray& text)
{
    std::fprintf(stdout, "%s%s\n", kLinePrefix, text.constData());
    std::fflush(stdout);
}

} // namespace

void StartupProbe::installIfRequested(QCoreApplication& app)
{
    const QByteArray request = qgetenv("MIRELO_STARTUP_PROBE");
    if (request.isEmpty())
        return;

    // Both clocks are read now, as close to the start as the probe gets, to compare the two.
    const std::optional<qint64> kernelStart = processStartNs();
    const qint64 bootNow = nowNs(CLOCK_BOOTTIME);
    const qint64 wallNow = nowNs(CLOCK_REALTIME);
    const std::optional<qint64> stamp = parseStamp(request.trimmed());

    Clock clock = Clock::ProcessStart;
    qint64 start = kernelStart.value_or(bootNow);
    if (stamp) {
        const qint64 sinceStamp = wallNow - *stamp;
        const bool agrees = !kernelStart || std::llabs(sinceStamp - (bootNow - *kernelStart)) <= kStampToleranceNs;
        if (sinceStamp >= 0 && agrees) {
            clock = Clock::LaunchStamp;
            start = *stamp;
        } else {
            std::fprintf(stderr, "%sthe launch stamp does not match this process; using its start time\n", kLinePrefix);
        }
    }
    if (clock == Clock::ProcessStart && !kernelStart)
        std::fprintf(stderr, "%sno process start time; counting from now\n", kLinePrefix);

    bool ok = false;
    const int idle = qEnvironmentVariableIntValue("MIRELO_STARTUP_PROBE_IDLE_MS", &ok);
    new StartupProbe(clock, start, ok && idle >= 0 ? idle : kDefaultIdleMs, app);
}

StartupProbe::StartupProbe(Clock clock, qint64 startNs, int idleMs, QCoreApplication& app)
    : QObject(&app)
    , m_clock(clock)
    , m_startNs(startNs)
    , m_idleMs(idleMs)
{
    app.installEventFilter(this);
    QTimer::singleShot(kFrameTimeoutMs, this, [this] {
        if (!m_painted)
            giveUp();
    });
}

bool StartupProbe::eventFilter(QObject* watched, QEvent* event)
{
    // The first paint of a widget in a window on screen starts the first frame. The paint and the
    // hand-over of the frame to the display run in one go within the event that asked for them,
    // so the frame is out once control is back in the event loop. The note of it is posted ahead
    // of everything else queued there: work that waited for the first frame must not count.
    if (event->type() != QEvent::Paint || m_painted)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* window = widget ? widget->window() : nullptr;
    if (!window || !window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
        return false;
    m_painted = true;
    QCoreApplication::instance()->removeEventFilter(this);
    QCoreApplication::postEvent(this, new QEvent(frameOutEvent()), Qt::HighEventPriority);
    return false;
}

bool StartupProbe::event(QEvent* event)
{
    if (event->type() != frameOutEvent())
        return QObject::event(event);
    frameShown();
    return true;
}

void StartupProbe::frameShown()
{
    const qint64 now = nowNs(m_clock == Clock::LaunchStamp ? CLOCK_REALTIME : CLOCK_BOOTTIME);
    const double ms = double(now - m_startNs) / 1e6;
    printLine(QByteArray("first-frame-ms=") + QByteArray::number(ms, 'f', 3)
              + (m_clock == Clock::LaunchStamp ? " start=launch-stamp" : " start=process-start"));
    printLine(QByteArray("first-frame-cpu-ms=") + QByteArray::number(cpuMs(), 'f', 1));
    QTimer::singleShot(m_idleMs, this, &StartupProbe::reportMemoryAndQuit);
}

void StartupProbe::reportMemoryAndQuit()
{
    const std::optional<qint64> kb = residentKb();
    printLine(kb ? QByteArray("idle-rss-kb=") + QByteArray::number(*kb) : QByteArray("idle-rss-kb=unknown"));
    QCoreApplication::exit(0);
}

void StartupProbe::giveUp()
{
    std::fprintf(stderr, "%sno frame within %d ms\n", kLinePrefix, kFrameTimeoutMs);
    QCoreApplication::exit(1);
}
