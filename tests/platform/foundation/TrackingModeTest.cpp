// A delayed call that falls due while a finger tracks a scroll view waits for the finger.
#include <gtest/gtest.h>

#include "../ui/scroll/ScrollTestSupport.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/TrackingMode.h"
#include "support/ManualClock.h"

using namespace ScrollTestSupport;

namespace {

// Each test gets a fresh owner and call count, and a clock on which 5000 ms pass in one step.
class TrackingModeTest : public ::testing::Test
{
protected:
    ManualClock clock;
    QObject owner;
    int calls = 0;
};

TEST_F(TrackingModeTest, ACallDueWhileTrackingIsHeldUntilTheTouchEnds)
{
    Dispatch::afterOutsideTracking(&owner, 1.0, [&] { ++calls; });
    // Tracking begins before any time passes, so the call falls due at 1000 ms while it is held.
    TrackingMode::begin();
    clock.advance(5000);
    EXPECT_EQ(calls, 0);
    TrackingMode::end();
    // After end(), one more millisecond of advance is needed before the held call runs, and it
    // then runs once and never again.
    clock.advance(1);
    EXPECT_EQ(calls, 1);
    clock.advance(5000);
    EXPECT_EQ(calls, 1);
}

TEST_F(TrackingModeTest, ACallOutsideTrackingFiresOnTime)
{
    Dispatch::afterOutsideTracking(&owner, 1.0, [&] { ++calls; });
    clock.advance(999);
    EXPECT_EQ(calls, 0);
    clock.advance(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TrackingModeTest, AHeldCallIsDroppedWithItsOwner)
{
    auto other = std::make_unique<QObject>();
    Dispatch::afterOutsideTracking(other.get(), 1.0, [&] { ++calls; });
    TrackingMode::begin();
    clock.advance(1000);
    // The owner goes while its call is held, so end() releases nothing.
    other.reset();
    TrackingMode::end();
    clock.advance(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(TrackingModeTest, AScrollViewTracksFromPressToRelease)
{
    auto screen = makeScreen();
    auto* scroll = new ScrollView(QRectF(0, 0, 375, 300), screen.get());
    // The content is taller than the 300-point view, so a drag can scroll it; dragAndHold leaves
    // the finger down.
    scroll->setContentSize(QSizeF(375, 900));
    scroll->show();
    dragAndHold(scroll, QPoint(100, 250), QPoint(100, 150));
    EXPECT_TRUE(TrackingMode::isTracking());
    release(scroll, QPoint(100, 150));
    EXPECT_FALSE(TrackingMode::isTracking());

    // A scroll view that goes while a finger is on it lets go of the mode.
    press(scroll, QPoint(100, 100));
    EXPECT_TRUE(TrackingMode::isTracking());
    // Deleting the view while it is pressed ends tracking without any release.
    delete scroll;
    EXPECT_FALSE(TrackingMode::isTracking());
}

} // namespace
