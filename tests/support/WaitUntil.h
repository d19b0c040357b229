#pragma once

#include <QObject>
#include <QTest>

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
[[nodiscard]] inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = patienceMs())
{
    return QTest::qWaitFor(condition, timeoutMs);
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
