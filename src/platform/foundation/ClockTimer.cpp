/*
 * Wraps a QTimer so that it follows the Clock. On real time the QTimer runs and its timeout is
 * passed on. On manual time the timer only records its due moment and start order, and Clock fires
 * it through fireDue() when advance() reaches that moment. Each timer is registered with Clock for
 * its whole life, and switchMode() carries a running timer into the new mode.
 */
#include "platform/foundation/ClockTimer.h"

#include "platform/foundation/Clock.h"

ClockTimer::ClockTimer(QObject* parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    Clock::timerCreated(this);
}

ClockTimer::~ClockTimer() { Clock::timerDestroyed(this); }

void ClockTimer::setInterval(int ms)
{
    m_interval = qMax(0, ms);
    m_timer.setInterval(m_interval);
}

void ClockTimer::setSingleShot(bool singleShot)
{
    m_singleShot = singleShot;
    m_timer.setSingleShot(singleShot);
}

void ClockTimer::setTimerType(Qt::TimerType type) { m_timer.setTimerType(type); }

void ClockTimer::start()
{
    // Stopping first means a restart drops any pending manual due moment and the interval counts
    // from now.
    stop();
    startFor(m_interval);
}

void ClockTimer::start(int ms)
{
    setInterval(ms);
    start();
}

void ClockTimer::stop()
{
    m_timer.stop();
    m_manualActive = false;
}

bool ClockTimer::isActive() const { return m_manualActive || m_timer.isActive(); }

int ClockTimer::remainingTime() const
{
    if (m_manualActive)
        return int(qMax<qint64>(0, m_due - Clock::now()));
    return m_timer.remainingTime();
}

void ClockTimer::startFor(int firstMs)
{
    if (!Clock::isManual()) {
        m_timer.start();
        return;
    }
    m_manualActive = true;
    // Example: at now 500 with an interval of 200 the timer falls due at 700.
    m_due = Clock::now() + qMax(0, firstMs);
    // The order breaks ties between timers due at the same moment, earlier start first.
    m_order = Clock::nextStartOrder();
}

void ClockTimer::fireDue()
{
    if (m_singleShot) {
        m_manualActive = false;
    } else {
        // A repeating timer of no interval would otherwise fire for ever at one moment.
        m_due += qMax(1, m_interval);
        m_order = Clock::nextStartOrder();
    }
    Q_EMIT timeout();
}

void ClockTimer::switchMode()
{
    if (!isActive())
        return;
    // Read before stop(), which clears the state the remaining time is taken from.
    const int remaining = remainingTime();
    stop();
    // Going to real time a timer starts its interval afresh: only tests switch, between cases.
    startFor(Clock::isManual() ? remaining : m_interval);
}
