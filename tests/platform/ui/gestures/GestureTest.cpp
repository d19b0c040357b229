/*
 * Tests gesture recognisers on a simulated touch screen whose timers run on a manual clock. The
 * cases cover taps, a single tap waiting on a double tap, long presses, pans, Ctrl-wheel and
 * programmatic pinches, and the navigation controller's left-edge swipe. Recognisers added through
 * the fixture's add() append "name:state" to a shared log, so tests compare the exact sequence of
 * reports. The edge-swipe tests use a real shown window and QTest mouse events instead. They
 * advance their own manual clock until any pop transition finishes before counting the stack.
 */
#include "../widgets/TouchScreen.h"
#include "platform/RecordingController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/gestures/LongPressGestureRecognizer.h"
#include "platform/ui/gestures/PanGestureRecognizer.h"
#include "platform/ui/gestures/PinchGestureRecognizer.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/widgets/Button.h"
#include "support/ManualClock.h"

#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Gives each state the lowercase word used in the logs; the fallback covers values outside the
// enum.
const char* stateName(GestureRecognizer::State state)
{
    switch (state) {
    case GestureRecognizer::State::Possible:
        return "possible";
    case GestureRecognizer::State::Began:
        return "began";
    case GestureRecognizer::State::Changed:
        return "changed";
    case GestureRecognizer::State::Ended:
        return "ended";
    case GestureRecognizer::State::Cancelled:
        return "cancelled";
    case GestureRecognizer::State::Failed:
        return "failed";
    }
    return "?";
}

// A screen with a 200 × 200 target view at (50, 50) inside a container, so that touches on the
// target also reach recognisers of the views around it. Recognisers' timers run on the manual clock.
class GestureTest : public ::testing::Test
{
public:
    GestureTest()
    {
        container = new View(QRectF(0, 0, 300, 300), screen.root.get());
        // With the target at (50, 50) in a container at the origin, screen point (100, 120) is
        // (50, 70) in the target's own coordinates.
        target = new View(QRectF(50, 50, 200, 200), container);
    }

    // Records each report of a recogniser as "name:state".
    template<class Recognizer>
    Recognizer* add(View* view, const QString& name)
    {
        // The callback runs on each state change, and name is captured by value, so every
        // recogniser logs under its own label.
        auto* recognizer = new Recognizer([this, name](Recognizer* r) { log << name + ":" + stateName(r->state()); });
        view->addGestureRecognizer(recognizer);
        return recognizer;
    }

    void sendWheel(const QPointF& at, int notches, Qt::KeyboardModifiers modifiers)
    {
        // One wheel notch is 120 units of vertical angle delta. The event is sent straight to the
        // target, bypassing the touch screen.
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &wheel);
    }

    ManualClock clock;
    TouchScreen screen;
    View* container = nullptr;
    View* target = nullptr;
    QStringList log;
};

} // namespace

TEST_F(GestureTest, TapsAreRecognisedOnTheViewAndAroundItButNotThroughButtons)
{
    auto* tap = add<TapGestureRecognizer>(target, "tap");
    add<TapGestureRecognizer>(container, "outer");
    screen.tap(QPointF(100, 120));
    // The first recogniser to recognise wins the touch; the innermost goes first.
    EXPECT_EQ(log, QStringList({ "tap:ended" }));
    // (100, 120) on the screen minus the target's origin (50, 50) gives (50, 70).
    EXPECT_EQ(tap->locationInView(), QPointF(50, 70));

    log.clear();
    // A 40-point drag moves too far for a tap, so neither tap recogniser reports.
    screen.drag(QPointF(100, 120), QPointF(140, 120), 2, 20);
    EXPECT_TRUE(log.isEmpty()) << "a drag is no tap";

    // The button covers the target's top-left 50 × 50 points, screen (50, 50) to (100, 100), so
    // the tap at (75, 75) lands on it.
    auto* button = new Button(QRectF(0, 0, 50, 50), target);
    int pressed = 0;
    button->onTouchUpInside([&](Button*) { ++pressed; });
    screen.tap(QPointF(75, 75));
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(log.isEmpty()) << "the button takes its own taps";
}

TEST_F(GestureTest, ASingleTapWaitsForADoubleTapToFail)
{
    auto* doubleTap = add<TapGestureRecognizer>(target, "double");
    doubleTap->setNumberOfTapsRequired(2);
    auto* single = add<TapGestureRecognizer>(target, "single");
    // The single tap is held back until the double tap fails, so a quick pair of taps reports only
    // the double.
    single->requireGestureRecognizerToFail(doubleTap);

    screen.tap(QPointF(100, 100));
    // A second tap a couple of points away still counts towards the double tap.
    screen.tap(QPointF(102, 101));
    EXPECT_EQ(log, QStringList({ "double:ended" }));

    log.clear();
    screen.tap(QPointF(100, 100));
    EXPECT_TRUE(log.isEmpty()) << "still waiting for a second tap";
    // The lone tap reports only after the double tap's wait for a second tap runs out on the
    // manual clock; 1000 caps how far the clock is advanced.
    EXPECT_TRUE(clock.advanceUntil([&] { return !log.isEmpty(); }, 1000));
    EXPECT_EQ(log, QStringList({ "single:ended" }));
}

TEST_F(GestureTest, ALongPressBeginsAfterItsDurationAndEndsAtTheRelease)
{
    auto* press = add<LongPressGestureRecognizer>(target, "long");
    // 0.05 seconds is 50 ms of the manual clock: 49 ms is not enough, and the 50th ms begins the
    // press.
    press->setMinimumPressDuration(0.05);
    add<TapGestureRecognizer>(target, "tap");

    screen.press(QPointF(100, 100));
    clock.advance(49);
    EXPECT_TRUE(log.isEmpty());
    clock.advance(1);
    EXPECT_EQ(log, QStringList({ "long:began" }));
    screen.move(QPointF(130, 100));
    screen.release(QPointF(130, 100));
    EXPECT_EQ(log, QStringList({ "long:began", "long:changed", "long:ended" })) << "and the tap lost the touch";

    log.clear();
    screen.tap(QPointF(100, 100));
    // Advancing well past 50 ms after a quick release shows a long press never begins once the
    // finger is up.
    clock.advance(80);
    EXPECT_EQ(log, QStringList({ "tap:ended" })) << "a quick tap is no long press";
}

TEST_F(GestureTest, APanReportsTranslationAndVelocity)
{
    QList<QPointF> translations;
    QPointF velocity;
    auto* pan = new PanGestureRecognizer([&](PanGestureRecognizer* r) {
        log << stateName(r->state());
        translations << r->translation();
        velocity = r->velocity();
    });
    target->addGestureRecognizer(pan);

    screen.press(QPointF(60, 60));
    screen.move(QPointF(65, 60), 10);
    EXPECT_TRUE(log.isEmpty()) << "five points is not yet a pan";
    screen.move(QPointF(100, 80), 10);
    screen.move(QPointF(160, 100), 10);
    screen.release(QPointF(160, 100), 10);
    EXPECT_EQ(log, QStringList({ "began", "changed", "ended" }));
    // Translation is measured from the press at (60, 60). The first report at (100, 80) gives (40,
    // 20), and the last at (160, 100) gives (100, 40).
    EXPECT_EQ(translations.first(), QPointF(40, 20));
    EXPECT_EQ(translations.last(), QPointF(100, 40));
    EXPECT_GT(velocity.x(), 1000) << "100 points in under a tenth of a second";
}

TEST_F(GestureTest, CtrlWheelAndProgrammaticPinchesScale)
{
    QList<qreal> scales;
    auto* pinch = new PinchGestureRecognizer([&](PinchGestureRecognizer* r) {
        log << stateName(r->state());
        scales << r->scale();
    });
    target->addGestureRecognizer(pinch);

    sendWheel(QPointF(100, 100), 1, Qt::NoModifier);
    EXPECT_TRUE(log.isEmpty()) << "a plain wheel scrolls";

    sendWheel(QPointF(100, 100), 1, Qt::ControlModifier);
    sendWheel(QPointF(100, 100), 1, Qt::ControlModifier);
    // A Ctrl-wheel pinch ends by itself after a pause, so the clock is advanced until the third
    // report arrives.
    EXPECT_TRUE(clock.advanceUntil([&] { return log.size() == 3; }, 1000));
    EXPECT_EQ(log, QStringList({ "began", "changed", "ended" }));
    // The changed report, after the second notch, carries the compounded scale.
    EXPECT_NEAR(scales.at(1), 1.21, 1e-9);

    log.clear();
    scales.clear();
    // pinch() drives the recogniser directly, without events, reporting each state with the scale
    // given.
    pinch->pinch(GestureRecognizer::State::Began, 1.0);
    pinch->pinch(GestureRecognizer::State::Changed, 0.6);
    pinch->pinch(GestureRecognizer::State::Ended, 0.6);
    EXPECT_EQ(log, QStringList({ "began", "changed", "ended" }));
    EXPECT_EQ(scales.last(), 0.6);
    EXPECT_EQ(pinch->state(), GestureRecognizer::State::Possible) << "ready for the next pinch";
}

namespace {
// Each row sets the stack depth, the drag's ends, the delay before each of the five moves and the
// release, and the stack depth expected afterwards.
struct SwipeCase
{
    const char* name;
    int pushed; // screens above the root
    QPointF from;
    QPointF to;
    int stepDelay;
    int stackAfter;
};
} // namespace

// Uses its own manual clock, since these cases drive a real window rather than the touch-screen
// fixture.
class EdgeSwipeTest : public ::testing::TestWithParam<SwipeCase>
{
protected:
    ManualClock clock;
};

TEST_P(EdgeSwipeTest, ASwipeFromTheLeftEdgePopsOnlyAStackDeeperThanOne)
{
    const SwipeCase& c = GetParam();
    QStringList lifecycle;
    auto* navigation = new NavigationController(new RecordingViewController("root", &lifecycle));
    for (int i = 0; i < c.pushed; ++i)
        navigation->pushViewController(new RecordingViewController("pushed", &lifecycle), false);
    auto window = shownWindow(navigation);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    const QPointF from = c.from;
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, from.toPoint());
    // The drag is split into five equal moves; from x 5 to 250, each step advances 49 points.
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(window->windowHandle(), (from + (c.to - from) * (i / 5.0)).toPoint(), c.stepDelay);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, c.to.toPoint(), c.stepDelay);
    // Any pop animation runs on the manual clock, so it is finished before the stack is counted.
    EXPECT_TRUE(clock.advanceUntil([&] { return !navigation->isTransitioning(); }, 2000));
    EXPECT_EQ(navigation->viewControllers().size(), c.stackAfter);
}

// A short drag pops only when fast, with 5 ms steps, not when slow at 200 ms. A start at x 60 is
// too far from the edge, and a lone root screen is never popped.
INSTANTIATE_TEST_SUITE_P(Swipes, EdgeSwipeTest,
    ::testing::Values(SwipeCase{ "PastHalfTheWidth", 1, QPointF(5, 300), QPointF(250, 300), 30, 1 },
        SwipeCase{ "ShortFastFlick", 1, QPointF(5, 300), QPointF(80, 300), 5, 1 },
        SwipeCase{ "ShortSlowDrag", 1, QPointF(5, 300), QPointF(80, 300), 200, 2 },
        SwipeCase{ "StartingAwayFromTheEdge", 1, QPointF(60, 300), QPointF(330, 300), 30, 2 },
        SwipeCase{ "RootScreenOnly", 0, QPointF(5, 300), QPointF(300, 300), 30, 1 }),
    [](const ::testing::TestParamInfo<SwipeCase>& info) { return std::string(info.param.name); });

TEST(EdgeSwipeSwitchTest, TheSwipeRespectsTheStacksSwitch)
{
    QStringList lifecycle;
    auto* navigation = new NavigationController(new RecordingViewController("root", &lifecycle));
    navigation->pushViewController(new RecordingViewController("pushed", &lifecycle), false);
    // With the switch off, a long swipe from the edge leaves both screens on the stack.
    navigation->setInteractivePopGestureEnabled(false);
    auto window = shownWindow(navigation);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, QPoint(5, 300));
    for (int x : { 60, 120, 200, 280 })
        QTest::mouseMove(window->windowHandle(), QPoint(x, 300), 30);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, QPoint(280, 300), 30);
    EXPECT_EQ(navigation->viewControllers().size(), 2);
}
