#pragma once

#include <QObject>
#include <QTest>

#include <functional>

// Waits for what comes from outside the program's clock (a reply over a socket, a file from
// another thread, a page in the web engine): runs the event loop until `condition` holds, at most
// `timeoutMs` of real time. A test asserts on the result instead of sleeping a fixed time.
[[nodiscard]] inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) { return QTest::qWaitFor(condition, timeoutMs); }

// Runs the event loop until every call queued on the main thread before this one has run: what
// the program put off "to the next turn of the run loop" (an animation's completion, a cached
// picture's completion, a refresh callback) has then happened, or never will.
[[nodiscard]] inline bool waitForQueuedCalls(int timeoutMs = 5000)
{
    QObject context;
    bool ran = false;
    QMetaObject::invokeMethod(
        &context, [&ran] { ran = true; }, Qt::QueuedConnection);
    return waitUntil([&ran] { return ran; }, timeoutMs);
}
