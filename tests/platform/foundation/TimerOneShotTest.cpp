// A timer that does not repeat fires once, at its time, and is spent afterwards.
#include <gtest/gtest.h>

#include "platform/foundation/Timer.h"
#include "support/ManualClock.h"

#include <QPointer>

TEST(TimerOneShotTest, FiresOnceAtItsTimeAndIsSpentAfterwards)
{
    ManualClock clock;
    QObject owner;
    QList<qint64> firedAt;
    const qint64 start = clock.now();
    const QPointer<Timer> timer = Timer::scheduledTimer(&owner, 0.05, false, [&](Timer*) { firedAt.append(clock.now() - start); });
    clock.advance(49);
    EXPECT_TRUE(firedAt.isEmpty());
    clock.advance(1);
    EXPECT_EQ(firedAt, QList<qint64>{ 50 });
    clock.advance(500);
    EXPECT_EQ(firedAt, QList<qint64>{ 50 });
    EXPECT_TRUE(timer.isNull() || !timer->isValid());
}
