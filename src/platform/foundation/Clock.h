#pragma once

#include <QtGlobal>
#include <functional>

class ClockTimer;
class QObject;

// The time that the platform's timers, delayed calls and animations follow.
//
// In the application this is real time: timers are Qt's own and animations run on Qt's animation
// timer, exactly as without the clock. A test may put the program on manual time instead: time
// then stands still until the test moves it on with advance(), which walks forward through every
// timer that falls due, in the order they fall due, and steps running animations in frames of
// kFrameMs. A test of a two-second notice takes no two seconds and can check the exact moment.
//
//     Clock::setManual(true);                        // or a ManualClock member in a test fixture
//     MyTools::showTextHUDInView(screen, text);
//     Clock::advance(1999);  // still shown
//     Clock::advance(1);     // leaving
//
// Network traffic and other input keep real time: a test waits for those by condition.
class Clock
{
public:
    // The frame of manual time: running animations are stepped at least this often.
    static constexpr int kFrameMs = 16;

    // Milliseconds on a monotonic scale that carries on across switches of mode.
    static qint64 now();
    // The same in nanoseconds, for motion that is integrated frame by frame.
    static qint64 nsecsNow();

    static bool isManual();
    // Puts the whole program on manual time (true) or back on real time. Timers running at the
    // switch carry on in the new mode; going to manual time they keep their remaining time.
    static void setManual(bool manual);

    // Manual time only: moves time on by `ms`. Posted events are delivered first and after each
    // step; each due timer fires at its own moment, in order of due time and then of starting.
    static void advance(qint64 ms);
    // Manual time only: moves time on frame by frame until `condition` holds, at most `limitMs`.
    // Returns whether it holds.
    static bool advanceUntil(const std::function<bool()>& condition, qint64 limitMs);

    // Calls `block` once, `ms` after now on the clock, unless `context` is destroyed by then.
    static void singleShot(int ms, QObject* context, std::function<void()> block);

private:
    friend class ClockTimer;
    static void timerCreated(ClockTimer* timer);
    static void timerDestroyed(ClockTimer* timer);
    static quint64 nextStartOrder();
    static void deliverPostedEvents();
    static ClockTimer* earliestDueTimer();
};
