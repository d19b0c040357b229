/*
 * Wraps a ClockTimer in a QObject parented to the owner, so the timer goes with its owner, and
 * runs a stored callback on each timeout; a one-shot timer invalidates itself before calling back.
 * The Dispatch functions schedule one-off calls through Clock::singleShot or a queued invocation
 * on the owner.
 */
#include "platform/foundation/Timer.h"

#include "platform/foundation/TrackingMode.h"

#include "platform/foundation/Clock.h"

#include <QtMath>

Timer* Timer::scheduledTimer(QObject* owner, double seconds, bool repeats, std::function<void(Timer*)> block)
{
    return new Timer(owner, seconds, repeats, std::move(block));
}

Timer::Timer(QObject* owner, double seconds, bool repeats, std::function<void(Timer*)> block)
    : QObject(owner)
    , m_block(std::move(block))
    , m_repeats(repeats)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(!repeats);
    // Seconds round to whole milliseconds and negative delays become 0: 0.0015 seconds gives 2 ms.
    m_timer.setInterval(qMax(0, qRound(seconds * 1000)));
    connect(&m_timer, &ClockTimer::timeout, this, &Timer::fire);
    m_timer.start();
}

void Timer::invalidate()
{
    if (!m_valid)
        return;
    m_valid = false;
    m_timer.stop();
    m_block = nullptr;
    // deleteLater rather than delete, because invalidate may run inside the callback that this
    // timer's fire is still executing.
    deleteLater();
}

bool Timer::isValid() const { return m_valid; }

double Timer::interval() const { return m_timer.interval() / 1000.0; }

void Timer::fire()
{
    if (!m_valid)
        return;
    // Keep the block alive while it runs: it may invalidate this timer.
    auto block = m_block;
    if (!m_repeats)
        invalidate();
    if (block)
        block(this);
}

void Dispatch::after(QObject* owner, double seconds, std::function<void()> block)
{
    Clock::singleShot(qMax(0, qRound(seconds * 1000)), owner, std::move(block));
}

void Dispatch::afterOutsideTracking(QObject* owner, double seconds, std::function<void()> block)
{
    // A call that falls due while a finger tracks waits for the ended signal through a queued,
    // single-shot connection tied to the owner, so it runs once after the touch ends, and not at
    // all if the owner is gone.
    Dispatch::after(owner, seconds, [owner, block = std::move(block)]() mutable {
        if (!TrackingMode::isTracking())
            return block();
        QObject::connect(TrackingMode::instance(), &TrackingMode::ended, owner, std::move(block),
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    });
}

void Dispatch::async(QObject* owner, std::function<void()> block) { QMetaObject::invokeMethod(owner, std::move(block), Qt::QueuedConnection); }
