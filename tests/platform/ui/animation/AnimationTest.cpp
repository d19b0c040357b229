/*
 * Drives the Animation helpers against views on a TouchScreen with a ManualAnimationClock moved by
 * hand. It covers block animations, single-property animations and their completions, delays,
 * springs, keyframes, scaling and motion along a path. Each test changes properties inside a block
 * or call, then moves time with runFor and reads the values in between and at the end. record()
 * logs every completion, so both the order and the finished flag can be compared. Queued calls
 * must run before the clock moves, since animations start on the next turn.
 */
#include "../widgets/TouchScreen.h"

#include "platform/ui/animation/Animation.h"

#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

// Views on screen and a hand-driven clock; completions are recorded as "name:finished".
class AnimationTest : public ::testing::Test
{
public:
    View* view(const QRectF& frame = QRectF(0, 0, 100, 100))
    {
        // Views are parented to the screen's root so that they are on screen. Tests that need a
        // view gone delete it themselves.
        auto* made = new View(frame, screen.root.get());
        return made;
    }
    Animation::Completion record(const QString& name)
    {
        // The name is captured by value, so the completion still works after record() returns. An
        // unfinished completion logs ":cut".
        return [this, name](bool finished) { log << name + (finished ? ":finished" : ":cut"); };
    }
    // Qt starts new animations on the next turn of the run loop; then time moves.
    void runFor(int milliseconds)
    {
        // The first pass starts animations queued by the caller. The pass after the clock delivers
        // completions queued when they ended.
        runQueued();
        clock.run(milliseconds);
        runQueued();
    }

    // Members are destroyed in reverse order, so the log and the screen with its views go before
    // the clock.
    ManualAnimationClock clock;
    TouchScreen screen;
    QStringList log;
};

} // namespace

TEST_F(AnimationTest, ABlockMovesWhatItChangesAndCompletesFinished)
{
    View* box = view(QRectF(0, 0, 100, 100));
    View* shade = view();
    Animation::animate(
        0.25,
        [&] {
            box->setLeft(100);
            shade->setAlpha(0);
            shade->setBackgroundColor(Qt::black);
        },
        record("block"));
    EXPECT_EQ(box->frame(), QRectF(0, 0, 100, 100)) << "starts where it was";
    EXPECT_EQ(shade->alpha(), 1);

    // Halfway through the 250 ms, the loose bounds hold for any easing curve.
    runFor(125);
    EXPECT_GT(box->left(), 10);
    EXPECT_LT(box->left(), 90);
    EXPECT_TRUE(log.isEmpty());

    // 125 + 150 = 275 ms passes the 250 ms end, so every change has landed and the block has
    // finished.
    runFor(150);
    EXPECT_EQ(box->frame(), QRectF(100, 0, 100, 100));
    EXPECT_EQ(shade->alpha(), 0);
    EXPECT_EQ(shade->backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(log, QStringList({ "block:finished" }));
}

TEST_F(AnimationTest, CompletionsTellWhetherTheAnimationRanToItsEnd)
{
    struct Case
    {
        const char* name;
        std::function<void(AnimationTest&, View*)> interrupt;
        QStringList expected;
    };
    // In "another property", the second animation runs from 100 to 200 ms, while the first ends at
    // 300 ms, so the second's completion is logged first. A direct set leaves the animation to
    // finish normally.
    const Case cases[] = {
        { "left alone", [](AnimationTest&, View*) {}, { "first:finished" } },
        { "replaced on the same property",
            [](AnimationTest& t, View* v) { Animation::animateFrame(v, QRectF(5, 5, 10, 10), 0.1, {}, t.record("second")); },
            { "first:cut", "second:finished" } },
        { "another property animates too", [](AnimationTest& t, View* v) { Animation::animateAlpha(v, 0.5, 0.1, {}, t.record("second")); },
            { "second:finished", "first:finished" } },
        { "stopped", [](AnimationTest&, View* v) { Animation::stopAnimations(v); }, { "first:cut" } },
        { "view destroyed", [](AnimationTest&, View* v) { delete v; }, { "first:cut" } },
        { "set directly", [](AnimationTest&, View* v) { v->setFrame(QRectF(1, 2, 3, 4)); }, { "first:finished" } },
    };
    for (const Case& c : cases) {
        log.clear();
        View* target = view(QRectF(0, 0, 100, 100));
        QPointer<View> guard(target);
        Animation::animateFrame(target, QRectF(200, 0, 100, 100), 0.3, {}, record("first"));
        // This interrupts the 300 ms frame animation a third of the way through.
        runFor(100);
        c.interrupt(*this, target);
        // 400 more ms passes the end of every animation started in any case.
        runFor(400);
        EXPECT_EQ(log, c.expected) << c.name;
        // After "view destroyed" the guard is null, so these checks are skipped.
        if (guard && QString(c.name) == "stopped") {
            EXPECT_EQ(guard->frame(), QRectF(200, 0, 100, 100)) << "stopping jumps to the end";
        }
        if (guard && QString(c.name) == "set directly") {
            EXPECT_EQ(guard->frame(), QRectF(1, 2, 3, 4)) << "the direct change stays";
        }
        // Deleting a null pointer does nothing, so this also holds after the view was destroyed.
        delete guard.data();
    }
}

TEST_F(AnimationTest, ABlockWithoutChangesOrDurationCompletesOnTheNextTurn)
{
    View* box = view();
    Animation::animate(
        0.3, [] {}, record("empty"));
    Animation::animate(
        0, [&] { box->setAlpha(0.2); }, record("instant"));
    // Neither completion runs inside its call, even with nothing to move or no time to move it in.
    // Both run on the next turn, in the order they were started.
    EXPECT_TRUE(log.isEmpty()) << "never inside the call";
    EXPECT_EQ(box->alpha(), 0.2);
    runQueued();
    EXPECT_EQ(log, QStringList({ "empty:finished", "instant:finished" }));
}

TEST_F(AnimationTest, DelayHoldsTheStartValue)
{
    View* box = view();
    // 0.2 s of delay comes before 0.1 s of linear change. At 150 ms alpha still holds 1, at 250 ms
    // it is halfway, and by 350 ms it is done.
    Animation::animate(0.1, [&] { box->setAlpha(0); }, record("delayed"), { 0.2, Animation::Curve::Linear });
    runFor(150);
    EXPECT_EQ(box->alpha(), 1);
    runFor(100);
    EXPECT_GT(box->alpha(), 0);
    EXPECT_LT(box->alpha(), 1);
    runFor(100);
    EXPECT_EQ(box->alpha(), 0);
    EXPECT_EQ(log, QStringList({ "delayed:finished" }));
}

TEST_F(AnimationTest, ASpringOvershootsThenSettlesOnTheTarget)
{
    // The frame puts the popup's centre at y 778, below the 667 window, so it travels up towards
    // 313.5.
    View* popup = view(QRectF(0, 667, 335, 222));
    const QPointF centre(187.5, 313.5);
    Animation::springCenter(popup, centre, 0.75, 0.5, 0, record("spring"));
    qreal highest = popup->center().y();
    qreal lowest = highest;
    runQueued();
    // 80 steps of 10 ms give 800 ms, past the spring's 0.75, with the extremes sampled after each
    // step.
    for (int t = 0; t < 800; t += 10) {
        clock.advance(10);
        highest = qMax(highest, popup->center().y());
        lowest = qMin(lowest, popup->center().y());
    }
    runQueued();
    // Moving up, an overshoot carries the centre above the target, to a y smaller than 313.5 - 10.
    EXPECT_LT(lowest, centre.y() - 10) << "a damping of 0.5 overshoots";
    EXPECT_EQ(popup->center(), centre);
    EXPECT_EQ(log, QStringList({ "spring:finished" }));
}

TEST_F(AnimationTest, KeyframesMoveEachChangeInItsPartOfTheTime)
{
    View* page = view(QRectF(0, 0, 100, 100));
    // Keyframe start and length are fractions of the 1.0 s. The first moves left over 0–500 ms,
    // and alpha and the return move share 500–1000 ms.
    Animation::animateKeyframes(
        1.0,
        [&] {
            Animation::addKeyframe(0, 0.5, [&] { page->setLeft(100); });
            Animation::addKeyframe(0.5, 0.5, [&] { page->setAlpha(0); });
            Animation::addKeyframe(0.5, 0.5, [&] { page->setLeft(0); });
        },
        record("keys"));
    // At 250 ms the first keyframe is halfway, so left is near 50, and alpha's keyframe has not
    // begun.
    runFor(250);
    EXPECT_NEAR(page->left(), 50, 2);
    EXPECT_EQ(page->alpha(), 1);
    // At 750 ms the return from 100 to 0 is halfway, so left is again near 50 and alpha near 0.5.
    runFor(500);
    EXPECT_NEAR(page->left(), 50, 2) << "on its way back";
    EXPECT_NEAR(page->alpha(), 0.5, 0.05);
    runFor(300);
    EXPECT_EQ(page->left(), 0);
    EXPECT_EQ(page->alpha(), 0);
    EXPECT_EQ(log, QStringList({ "keys:finished" }));
}

TEST_F(AnimationTest, TransformsScaleAroundTheCentreAndPathsCarryTheView)
{
    View* tab = view(QRectF(100, 100, 40, 20));
    // The 40 × 20 frame is centred on (120, 110). Linear scaling is at 1.5 halfway, so the width
    // is 60. At 2 the frame ends at 80 × 40 around the same centre: (80, 90).
    Animation::animateScale(tab, 2, 0.25, Animation::Curve::Linear, record("scale"));
    runFor(125);
    EXPECT_NEAR(tab->frameWidth(), 60, 1);
    EXPECT_EQ(tab->center(), QPointF(120, 110));
    runFor(200);
    EXPECT_EQ(tab->frame(), QRectF(80, 90, 80, 40));

    QPainterPath path(QPointF(0, 0));
    // The path starts at (0, 0), where the 20 × 20 view is centred, and ends at (200, 300).
    path.quadTo(QPointF(100, -100), QPointF(200, 300));
    View* thrown = view(QRectF(-10, -10, 20, 20));
    // true turns the view along the path, which the transform check below relies on.
    Animation::animateAlongPath(thrown, path, 0.9, Animation::Curve::Linear, true, record("path"));
    runFor(1000);
    EXPECT_EQ(thrown->center(), QPointF(200, 300));
    EXPECT_TRUE(thrown->hasTransform()) << "turned along the path";
    // The scale finished at 250 ms, well before the path's 900 ms.
    EXPECT_EQ(log, QStringList({ "scale:finished", "path:finished" }));
}
