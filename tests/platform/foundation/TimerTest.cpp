/*
 * Tests timers and delayed calls against a ManualClock that moves only when a test advances it,
 * except the last test, which waits in real time. Timer::scheduledTimer takes an owner, an
 * interval in seconds, a repeat flag and a callback that is given the timer; Dispatch::after takes
 * an owner, a delay in seconds and a callback. Delays are in seconds while advance counts
 * milliseconds, so 0.02 is 20 ms of advance.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Timer.h"
#include "support/ManualClock.h"
#include "support/WaitUntil.h"

#include <QTest>

namespace {
class TimerTest : public ::testing::Test
{
protected:
    // A fixture member, so it is built before each test body and outlives the owners made inside
    // it.
    ManualClock clock;
};
} // namespace

TEST_F(TimerTest, RepeatingTimerFiresEveryIntervalUntilInvalidated)
{
    QObject owner;
    QList<qint64> firedAt;
    const qint64 start = clock.now();
    Timer::scheduledTimer(&owner, 0.02, true, [&](Timer* timer) {
        firedAt.append(clock.now() - start);
        // The callback invalidates the timer during its third firing; nothing else stops it.
        if (firedAt.size() == 3)
            timer->invalidate();
    });
    clock.advance(19);
    EXPECT_TRUE(firedAt.isEmpty());
    // One advance of 200 ms still gives one firing per 20 ms interval, at 20, 40 and 60, and none
    // after 60, though the clock reaches 219.
    clock.advance(200);
    EXPECT_EQ(firedAt, (QList<qint64>{ 20, 40, 60 }));
}

TEST_F(TimerTest, ReleasingTheOwnerCancelsTimersAndDelayedCalls)
{
    int fired = 0;
    {
        QObject owner;
        Timer::scheduledTimer(&owner, 0.02, true, [&](Timer*) { ++fired; });
        Dispatch::after(&owner, 0.02, [&] { ++fired; });
    }
    clock.advance(100);
    EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, DelayedCallWaitsExactlyItsTime)
{
    QObject owner;
    bool called = false;
    Dispatch::after(&owner, 0.05, [&] { called = true; });
    // 49 of the 50 ms.
    clock.advance(49);
    EXPECT_FALSE(called);
    clock.advance(1);
    EXPECT_TRUE(called);
}

TEST_F(TimerTest, DelayedCallsDueTogetherRunInTheOrderTheyWereMade)
{
    QObject owner;
    QStringList order;
    Dispatch::after(&owner, 0.03, [&] { order << QStringLiteral("later"); });
    Dispatch::after(&owner, 0.01, [&] { order << QStringLiteral("first"); });
    Dispatch::after(&owner, 0.03, [&] { order << QStringLiteral("last"); });
    // Due times are 30, 10 and 30 ms: the 10 ms call runs first, and the two due at 30 ms run in
    // the order they were made.
    clock.advance(30);
    EXPECT_EQ(order, (QStringList{ QStringLiteral("first"), QStringLiteral("later"), QStringLiteral("last") }));
}

// A plain TEST without the ManualClock: the call is not made inside Dispatch::after, only later,
// while waitUntil waits.
TEST(TimerRealTimeTest, DelayedCallRunsOnTheRunLoop)
{
    QObject owner;
    bool called = false;
    Dispatch::after(&owner, 0.01, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(waitUntil([&] { return called; }));
}
