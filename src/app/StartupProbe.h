#pragma once

#include <QObject>
#include <QtGlobal>

class QCoreApplication;
class QEvent;

// An opt-in measure of start-up, for bench/startup/measure: with MIRELO_STARTUP_PROBE set, the
// program prints on stdout the milliseconds from its start to its first frame on screen, then,
// once it has been idle for a while (3 s, or MIRELO_STARTUP_PROBE_IDLE_MS), its resident memory
// (VmRSS), and quits:
//
//     mirelo-startup-probe: first-frame-ms=142.318 start=launch-stamp
//     mirelo-startup-probe: first-frame-cpu-ms=98.4
//     mirelo-startup-probe: idle-rss-kb=61234
//
// (the second line: the CPU time the process had used by its first frame, all threads).
//
// Any value turns the probe on. A launch stamp as the value (the wall-clock seconds at which the
// launcher started the program, with a fraction: bash's $EPOCHREALTIME) makes it count from the
// launch ("start=launch-stamp"); otherwise it counts from the process's start time as the kernel
// keeps it, to 10 ms ("start=process-start"). Without the variable nothing is installed and
// nothing changes. The application and the bare window of the benchmark both compile this one
// class, so that both are measured the same way.
class StartupProbe : public QObject
{
    Q_OBJECT
public:
    // Installs the probe on the application when MIRELO_STARTUP_PROBE is set; call it right
    // after the application object is made, before any window shows.
    static void installIfRequested(QCoreApplication& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Clock { LaunchStamp, ProcessStart };

    StartupProbe(Clock clock, qint64 startNs, int idleMs, QCoreApplication& app);

    void frameShown();
    void reportMemoryAndQuit();
    void giveUp();

    const Clock m_clock;
    // When the process started, on the clock named by m_clock, in nanoseconds.
    const qint64 m_startNs;
    const int m_idleMs;
    bool m_painted = false;
};
