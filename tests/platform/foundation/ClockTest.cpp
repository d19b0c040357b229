/*
 * Checks that, under a ManualClock, ClockTimer timers and Qt animations stand still in real time
 * and move only when the clock is advanced. Each one fires at the exact manual moment it falls
 * due. A timer started from another timer's timeout counts from that firing moment within a single
 * advance. advanceUntil stops at the first moment its condition holds, or reports failure at its
 * limit. A last test without the fixture shows a running timer keeping its due time when manual
 * time begins and ends.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/ClockTimer.h"
#include "support/ManualClock.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include <optional>

namespace {
// The manual clock lives as long as each test. ClockModeTest below makes its own inside a scope
// instead.
class ClockTest : public ::testing::Test
{
protected:
    ManualClock clock;
};
} // namespace

TEST_F(ClockTest, TimeStandsStillUntilAdvanced)
{
    const qint64 start = clock.now();
    ClockTimer timer;
    timer.setSingleShot(true);
    QSignalSpy fired(&timer, &ClockTimer::timeout);
    timer.start(10);
    QTest::qWait(30); // real time passes, the clock's does not
    EXPECT_EQ(clock.now(), start);
    EXPECT_EQ(fired.count(), 0);
    // The remaining time is measured on the manual clock, so it is still the full 10 after real
    // milliseconds have passed.
    EXPECT_EQ(timer.remainingTime(), 10);

    clock.advance(10);
    EXPECT_EQ(fired.count(), 1);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(clock.now(), start + 10);
}

TEST_F(ClockTest, ATimerStartedWhenItsOwnTimerFiresIsDueFromThatMoment)
{
    ClockTimer first;
    ClockTimer second;
    first.setSingleShot(true);
    second.setSingleShot(true);
    std::optional<qint64> secondAt;
    const qint64 start = clock.now();
    QObject::connect(&first, &ClockTimer::timeout, [&] { second.start(0); });
    QObject::connect(&second, &ClockTimer::timeout, [&] { secondAt = clock.now() - start; });
    first.start(40);
    clock.advance(100);
    // Within one advance of 100, the first timer fires at 40 and the zero-delay second timer fires
    // at 40 as well, not at 0 or at 100.
    EXPECT_EQ(secondAt, 40);
}

TEST_F(ClockTest, AnimationsFollowTheClockFrameByFrame)
{
    QVariantAnimation animation;
    animation.setStartValue(0.0);
    animation.setEndValue(100.0);
    animation.setDuration(320);
    animation.start();
    QTest::qWait(30);
    EXPECT_EQ(animation.currentTime(), 0);

    clock.advance(160);
    EXPECT_EQ(animation.currentTime(), 160);
    // 160 of 320 ms is halfway, and the default linear easing turns that into 50 of 0 to 100.
    EXPECT_DOUBLE_EQ(animation.currentValue().toDouble(), 50.0);
    EXPECT_EQ(animation.state(), QAbstractAnimation::Running);

    QSignalSpy finished(&animation, &QAbstractAnimation::finished);
    clock.advance(160);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_DOUBLE_EQ(animation.currentValue().toDouble(), 100.0);
}

// Qt starts an animation through queued calls: one started right before a step runs from the
// step's start, not from its end.
TEST_F(ClockTest, AnAnimationStartedJustBeforeAStepRunsFromItsStart)
{
    QVariantAnimation animation;
    animation.setStartValue(0.0);
    animation.setEndValue(100.0);
    animation.setDuration(1000);
    QSignalSpy finished(&animation, &QAbstractAnimation::finished);
    animation.start();
    // 999 ms is one short. The single extra millisecond finishing it shows the duration was
    // counted from the start of the first advance.
    clock.advance(999);
    EXPECT_EQ(finished.count(), 0);
    clock.advance(1);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(ClockTest, AdvanceUntilStopsWhenTheConditionHolds)
{
    ClockTimer timer;
    timer.setSingleShot(true);
    bool fired = false;
    QObject::connect(&timer, &ClockTimer::timeout, [&] { fired = true; });
    timer.start(100);
    const qint64 start = clock.now();
    EXPECT_TRUE(clock.advanceUntil([&] { return fired; }, 1000));
    // The clock stopped at the timer's 100 ms, not at the 1000 ms limit.
    EXPECT_EQ(clock.now() - start, 100);
    // A condition that never holds returns false once the 50 ms limit is used up.
    EXPECT_FALSE(clock.advanceUntil([] { return false; }, 50));
}

TEST(ClockModeTest, TimersCarryOverBetweenRealAndManualTime)
{
    ClockTimer timer;
    timer.setSingleShot(true);
    QSignalSpy fired(&timer, &ClockTimer::timeout);
    timer.start(60000);
    {
        ManualClock clock;
        EXPECT_TRUE(timer.isActive());
        // A timer started in real time keeps most of its 60000 ms when manual time begins.
        const int remaining = timer.remainingTime();
        EXPECT_GT(remaining, 50000);
        // It fires exactly when its remaining time is used up: not one millisecond early.
        clock.advance(remaining - 1);
        EXPECT_EQ(fired.count(), 0);
        clock.advance(1);
        EXPECT_EQ(fired.count(), 1);

        // Started under manual time, then the clock is destroyed at the end of the scope with the
        // timer still pending.
        timer.start(20);
    }
    EXPECT_FALSE(Clock::isManual());
    EXPECT_TRUE(timer.isActive());
    // Back in real time, the 20 ms timer still fires, within the real-time patience.
    EXPECT_TRUE(fired.wait(patienceMs()));
}
