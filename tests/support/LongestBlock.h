// How long the main thread was kept from its event loop: a real-time timer ticks every few
// milliseconds while it lives and records the longest gap between two ticks. What a reply, a list
// or a picture costs the UI thread is read from the thread itself, not guessed from a total time.
// It ticks on real time, whatever the Clock says, since it measures the machine.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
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
            if (m_onTick)
                m_onTick();
        });
        m_sinceTick.start();
        m_timer.start();
    }

    // The longest the thread went without a tick, in milliseconds, less the tick's own interval.
    qint64 longestMs() const { return std::max<qint64>(0, std::max(m_longest, m_sinceTick.elapsed()) - kTickMs); }

    static constexpr int kTickMs = 5;

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
    std::function<void()> m_onTick;
};
