#pragma once

#include "platform/foundation/Clock.h"

// Puts the program on manual time for as long as it lives: a member of a test fixture, so that
// time goes back to real time after the test, whether it passed or failed.
//
//     class ToastTest : public ::testing::Test { protected: ManualClock clock; };
//     ...
//     clock.advance(1999);                                  // timers due by then have fired
//     ASSERT_TRUE(clock.advanceUntil([&] { return done; }, 2000));
class ManualClock
{
public:
    ManualClock() { Clock::setManual(true); }
    ~ManualClock() { Clock::setManual(false); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    static void advance(qint64 ms) { Clock::advance(ms); }
    [[nodiscard]] static bool advanceUntil(const std::function<bool()>& condition, qint64 limitMs) { return Clock::advanceUntil(condition, limitMs); }
    static qint64 now() { return Clock::now(); }
};
