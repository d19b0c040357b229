#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/scroll/ScrollView.h"
#include "support/WaitUntil.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace ScrollTestSupport {

constexpr int kScreenWidth = 375;
constexpr int kScreenHeight = 667;
// Motions run twenty times faster than on a phone, so that tests wait milliseconds.
constexpr double kFastTime = 0.05;

// A shown phone-sized window for the widgets under test.
inline std::unique_ptr<QWidget> makeScreen(int width = kScreenWidth, int height = kScreenHeight)
{
    auto screen = std::make_unique<QWidget>();
    screen->resize(width, height);
    screen->show();
    return screen;
}

// Mouse input goes through the window, as a real mouse's does: a press lands on the deepest
// widget under it and the moves follow that widget, with positions fixed on the screen however
// the content moves underneath. Points are given in `widget`'s coordinates at the start.
struct WindowPoint
{
    QWindow* window;
    QPoint position;
};

inline WindowPoint toWindow(QWidget* widget, QPoint point)
{
    QWidget* top = widget->window();
    return { top->windowHandle(), widget->mapTo(top, point) };
}

inline void press(QWidget* widget, QPoint at)
{
    const WindowPoint p = toWindow(widget, at);
    QTest::mousePress(p.window, Qt::LeftButton, Qt::NoModifier, p.position);
}

inline void tap(QWidget* widget, QPoint at)
{
    const WindowPoint p = toWindow(widget, at);
    QTest::mouseClick(p.window, Qt::LeftButton, Qt::NoModifier, p.position);
}

// Presses at `from` and moves to `to` in `steps` moves `stepMs` apart, without letting go.
inline void dragAndHold(QWidget* widget, QPoint from, QPoint to, int steps = 10, int stepMs = 16)
{
    const WindowPoint start = toWindow(widget, from);
    const QPoint delta = to - from;
    QTest::mousePress(start.window, Qt::LeftButton, Qt::NoModifier, start.position);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(start.window, start.position + delta * i / steps, stepMs);
}

// Lets go `restMs` after the last move, where the last move left the mouse.
inline void release(QWidget* widget, QPoint at, int restMs = 16)
{
    const WindowPoint p = toWindow(widget, at);
    QTest::mouseRelease(p.window, Qt::LeftButton, Qt::NoModifier, p.position, restMs);
}

// A whole drag; a long rest before letting go leaves it without speed. Positions are fixed at
// the start, so `to` is where the mouse ends on the screen, wherever the content went.
inline void drag(QWidget* widget, QPoint from, QPoint to, int steps = 10, int stepMs = 16, int restMs = 16)
{
    const WindowPoint end = toWindow(widget, to);
    dragAndHold(widget, from, to, steps, stepMs);
    QTest::mouseRelease(end.window, Qt::LeftButton, Qt::NoModifier, end.position, restMs);
}

// Until the offset rests: on manual time by advancing the clock (at most `clockLimitMs` of its
// time), on real time by waiting as long as any wait for what is sure to come.
inline bool waitUntilResting(ScrollView* scrollView, int clockLimitMs = 3000)
{
    const auto resting = [scrollView] { return !scrollView->isMoving() && !scrollView->isDragging(); };
    return Clock::isManual() ? Clock::advanceUntil(resting, clockLimitMs) : waitUntil(resting);
}

} // namespace ScrollTestSupport
