#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTest>

#include <algorithm>
#include <functional>

#include "support/MachineLoad.h"

// How long a test waits for what is sure to come from outside the program's clock (a reply of the
// scripted server, a page turned on real time, a call queued on the run loop, a file from another
// thread): 30 s on a quiet machine, stretched by the load. What it waits for comes within a second
// or two on a quiet machine and within a few times that with every core taken, so the bound is
// reached only when it never comes: the test fails at the wait instead of ending at CTest's
// time-out, and a wait that comes never costs its bound.
inline constexpr int kQuietPatienceMs = 30000;
[[nodiscard]] inline int patienceMs() { return MachineLoad::scaled(kQuietPatienceMs); }

// Waits for what comes from outside the program's clock: runs the event loop until `condition`
// holds, at most `timeoutMs` of real time. A test asserts on the result instead of sleeping a fixed
// time. A bound of its own is for a wait that takes longer than the patience on a quiet machine
// (stretched by MachineLoad::scaled as well), or for a look at what must not happen meanwhile
// (`EXPECT_FALSE(waitUntil(..., 300))`), whose bound is the time watched.
//
// The bound was stretched by the load as the wait began, and the load average lags by a minute:
// where the machine gets busier while a long wait runs (a parallel run reaching its heavier
// entries, `stress-ng` just started), the time left stretches with it. A short look is the time
// watched, as it stands.
[[nodiscard]] inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = patienceMs())
{
    constexpr int kSliceMs = 250;
    if (timeoutMs <= kSliceMs)
        return QTest::qWaitFor(condition, timeoutMs);
    const double loadAtStart = MachineLoad::factor();
    // The bound's time spent, counted slower while the machine is busier than when it began.
    double spentMs = 0;
    QElapsedTimer slice;
    for (;;) {
        const double leftMs = timeoutMs - spentMs;
        if (leftMs <= 0)
            return condition();
        slice.start();
        if (QTest::qWaitFor(condition, int(std::min<double>(leftMs, kSliceMs)) + 1))
            return true;
        spentMs += double(slice.elapsed()) * loadAtStart / std::max(loadAtStart, MachineLoad::factor());
    }
}

// Runs the event loop until every call queued on the main thread before this one has run: what
// the program put off "to the next turn of the run loop" (an animation's completion, a cached
// picture's completion, a refresh callback) has then happened, or never will.
[[nodiscard]] inline bool waitForQueuedCalls(int timeoutMs = patienceMs())
{
    QObject context;
    bool ran = false;
    QMetaObject::invokeMethod(
        &context, [&ran] { ran = true; }, Qt::QueuedConnection);
    return waitUntil([&ran] { return ran; }, timeoutMs);
}
