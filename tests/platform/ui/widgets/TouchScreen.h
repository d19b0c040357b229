#pragma once

#include "platform/ui/View.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QTest>
#include <QWindow>

#include <memory>

// A phone-sized top-level view on screen, touched through its window, so that every press goes
// through Qt's own hit testing to the widget beneath it, as a finger would. Event timestamps
// advance by the given delays, which is what velocities are measured from.
class TouchScreen
{
public:
    explicit TouchScreen(const QSizeF& size = QSizeF(375, 667))
        : root(std::make_unique<View>(QRectF(QPointF(0, 0), size)))
    {
        root->setBackgroundColor(Qt::white);
        root->show();
        static_cast<void>(QTest::qWaitForWindowExposed(root.get()));
    }

    QWindow* window() const { return root->windowHandle(); }
    static QPoint at(const QPointF& point) { return point.toPoint(); }

    void tap(const QPointF& point) { QTest::mouseClick(window(), Qt::LeftButton, {}, at(point)); }
    void press(const QPointF& point, int delay = -1) { QTest::mousePress(window(), Qt::LeftButton, {}, at(point), delay); }
    void move(const QPointF& point, int delay = -1) { QTest::mouseMove(window(), at(point), delay); }
    void release(const QPointF& point, int delay = -1) { QTest::mouseRelease(window(), Qt::LeftButton, {}, at(point), delay); }
    // A drag from `from` to `to` in `steps` moves, `stepDelay` milliseconds apart.
    void drag(const QPointF& from, const QPointF& to, int steps, int stepDelay)
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (qreal(i) / steps), stepDelay);
        release(to, stepDelay);
    }

    std::unique_ptr<View> root;
};

// Drives every Qt animation by hand while it exists: time moves only when advance() is called,
// so animation tests neither wait nor depend on the machine's speed.
class ManualAnimationClock : public QAnimationDriver
{
public:
    ManualAnimationClock() { install(); }
    ~ManualAnimationClock() override { uninstall(); }

    // Like the screen's refresh, the clock only ticks while Qt has animations running.
    void advance(int milliseconds)
    {
        if (!isRunning())
            return;
        m_elapsed += milliseconds;
        QAnimationDriver::advance();
    }
    // Advances in frame-sized steps, as the screen's refresh would. Qt starts new animations on
    // the next turn of the run loop, so queued work runs first (and after, for completions).
    void run(int milliseconds, int step = 16)
    {
        QCoreApplication::processEvents();
        for (int done = 0; done < milliseconds; done += step)
            advance(qMin(step, milliseconds - done));
        QCoreApplication::processEvents();
    }
    qint64 elapsed() const override { return m_elapsed; }

protected:
    // Qt counts the driver's time from each start.
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_elapsed = 0;
};

// Runs what was queued for the next turn of the run loop (animation completions).
inline void runQueued()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}
