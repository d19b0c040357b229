#pragma once

#include <QTest>

#include <functional>

// Waits for what comes from outside the program's clock (a reply over a socket, a file from
// another thread, a page in the web engine): runs the event loop until `condition` holds, at most
// `timeoutMs` of real time. A test asserts on the result instead of sleeping a fixed time.
[[nodiscard]] inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) { return QTest::qWaitFor(condition, timeoutMs); }
