#include "platform/foundation/Clock.h"

#include "platform/foundation/ClockTimer.h"
#include "platform/foundation/ManualAnimationDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QTimer>

namespace {
bool s_manual = false;
// Manual time: the current moment. Real time: what is added to the monotonic timer, so that time
// carries on from where manual time left it.
qint64 s_manualNow = 0;
qint64 s_realOffset = 0;
quint64 s_startOrder = 0;
QList<ClockTimer*> s_timers;

QElapsedTimer& realTimer()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer;
}

ManualAnimationDriver& animationDriver()
{
    // Lives as long as the program: Qt keeps a pointer to the installed driver.
    static auto* driver = new ManualAnimationDriver;
    return *driver;
}
} // namespace

qint64 Clock::now() { return s_manual ? s_manualNow : realTimer().elapsed() + s_realOffset; }

qint64 Clock::nsecsNow() { return s_manual ? s_manualNow * 1000000 : realTimer().nsecsElapsed() + s_realOffset * 1000000; }

bool Clock::isManual() { return s_manual; }

void Clock::setManual(bool manual)
{
    if (manual == s_manual)
        return;
    if (manual) {
        s_manualNow = now();
        s_manual = true;
        animationDriver().install();
    } else {
        s_manual = false;
        s_realOffset = s_manualNow - realTimer().elapsed();
        animationDriver().uninstall();
    }
    // Copied: a timer may be destroyed by what another one does, though switching fires nothing.
    const QList<ClockTimer*> timers = s_timers;
    for (ClockTimer* timer : timers)
        timer->switchMode();
}

void Clock::advance(qint64 ms)
{
    Q_ASSERT_X(s_manual, "Clock::advance", "only manual time is advanced by hand");
    if (!s_manual)
        return;
    const qint64 target = s_manualNow + qMax<qint64>(0, ms);
    deliverPostedEvents();
    for (;;) {
        qint64 next = target;
        if (const ClockTimer* due = earliestDueTimer())
            next = qMin(next, qMax(s_manualNow, due->m_due));
        if (animationDriver().isRunning())
            next = qMin(next, s_manualNow + kFrameMs);
        s_manualNow = next;

        animationDriver().step();
        deliverPostedEvents();
        // Everything due by now, in order; a timer started by one that fires may be due at once.
        while (ClockTimer* due = earliestDueTimer()) {
            if (due->m_due > s_manualNow)
                break;
            due->fireDue();
            deliverPostedEvents();
        }
        if (s_manualNow >= target)
            return;
    }
}

bool Clock::advanceUntil(const std::function<bool()>& condition, qint64 limitMs)
{
    const qint64 limit = now() + qMax<qint64>(0, limitMs);
    if (s_manual)
        deliverPostedEvents();
    while (!condition()) {
        if (!s_manual || now() >= limit)
            return false;
        // To the next moment anything can change: a timer falling due or an animation frame.
        qint64 step = kFrameMs;
        if (const ClockTimer* due = earliestDueTimer())
            step = qBound<qint64>(0, due->m_due - s_manualNow, qint64(kFrameMs));
        advance(qMin(step, limit - now()));
    }
    return true;
}

void Clock::singleShot(int ms, QObject* context, std::function<void()> block)
{
    if (!s_manual) {
        QTimer::singleShot(qMax(0, ms), Qt::PreciseTimer, context, std::move(block));
        return;
    }
    auto* timer = new ClockTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &ClockTimer::timeout, timer, [timer, block = std::move(block)] {
        timer->deleteLater();
        // A copy: the block may destroy the context and, with it, this connection.
        const std::function<void()> run = block;
        run();
    });
    timer->start(ms);
}

void Clock::timerCreated(ClockTimer* timer) { s_timers.append(timer); }

void Clock::timerDestroyed(ClockTimer* timer) { s_timers.removeOne(timer); }

quint64 Clock::nextStartOrder() { return ++s_startOrder; }

void Clock::deliverPostedEvents()
{
    // Events posted while others are delivered wait for the next pass: Qt starts an animation
    // through two chained queued calls, which must both run before time moves on, or the animation
    // would begin at the end of the step instead of at its start.
    constexpr int kPasses = 4;
    for (int pass = 0; pass < kPasses; ++pass)
        QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ClockTimer* Clock::earliestDueTimer()
{
    ClockTimer* earliest = nullptr;
    for (ClockTimer* timer : std::as_const(s_timers)) {
        if (!timer->m_manualActive)
            continue;
        if (!earliest || timer->m_due < earliest->m_due || (timer->m_due == earliest->m_due && timer->m_order < earliest->m_order))
            earliest = timer;
    }
    return earliest;
}
