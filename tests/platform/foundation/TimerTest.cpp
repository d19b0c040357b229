#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "platform/foundation/Timer.h"

TEST(TimerTest, RepeatingTimerFiresUntilInvalidated)
{
    QObject owner;
    int fired = 0;
    Timer::scheduledTimer(&owner, 0.02, true, [&](Timer* timer) {
        if (++fired == 3)
            timer->invalidate();
    });
    QTest::qWait(200);
    EXPECT_EQ(fired, 3);
}

TEST(TimerTest, ReleasingTheOwnerCancelsTimersAndDelayedCalls)
{
    int fired = 0;
    {
        QObject owner;
        Timer::scheduledTimer(&owner, 0.02, true, [&](Timer*) { ++fired; });
        Dispatch::after(&owner, 0.02, [&] { ++fired; });
    }
    QTest::qWait(80);
    EXPECT_EQ(fired, 0);
}

TEST(TimerTest, DelayedCallWaitsItsTime)
{
    QObject owner;
    QElapsedTimer clock;
    clock.start();
    qint64 elapsed = -1;
    Dispatch::after(&owner, 0.05, [&] { elapsed = clock.elapsed(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return elapsed >= 0; }, 1000));
    EXPECT_GE(elapsed, 45);
}
