// How long the main thread was kept from its event loop: a real-time timer ticks every few
// milliseconds while it lives and records the longest gap between two ticks. What a reply, a list
// or a picture costs the UI thread is read from the thread itself, not guessed from a total time.
// It ticks on real time, whatever the Clock says, since it measures the machine.
//
// The gap in real time also holds whatever the machine did meanwhile: on a loaded machine the
// thread waits for a core, and a 50 ms block reads as 900. The gap in the thread's own processor
// time is what the thread itself spent without coming back to its loop, whatever the load.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>

class LongestBlock : public QObject
{
public:
    // `onTick` runs at each tick too (a memory sample, for one).
    explicit LongestBlock(std::function<void()> onTick = {})
        : m_onTick(std::move(onTick))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_sinceTick.restart());
            const qint64 cpu = threadCpuMs();
            m_longestCpu = std::max(m_longestCpu, cpu - m_cpuAtTick);
            m_cpuAtTick = cpu;
            if (m_onTick)
                m_onTick();
        });
        m_sinceTick.start();
        m_cpuAtTick = threadCpuMs();
        m_timer.start();
    }

    // The longest the thread went without a tick, in milliseconds, less the tick's own interval.
    qint64 longestMs() const { return std::max<qint64>(0, std::max(m_longest, m_sinceTick.elapsed()) - kTickMs); }

    // The most processor time the thread spent between two ticks, in milliseconds: read on the
    // thread that made the block.
    qint64 longestCpuMs() const { return std::max(m_longestCpu, threadCpuMs() - m_cpuAtTick); }

    static constexpr int kTickMs = 5;

    // The calling thread's own processor time so far.
    static qint64 threadCpuMs()
    {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    }

private:

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
    qint64 m_cpuAtTick = 0;
    qint64 m_longestCpu = 0;
    std::function<void()> m_onTick;
};
