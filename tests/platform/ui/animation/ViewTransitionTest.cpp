// The flip of a whole view on the clock: the new face at once, a cover that takes every touch for
// the flip's whole time, and the completion once the cover has gone.
#include "../widgets/TouchScreen.h"

#include "platform/ui/animation/ViewTransition.h"
#include "platform/ui/widgets/Button.h"
#include "support/ManualClock.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

class ViewTransitionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        front = new View(QRectF(0, 0, 375, 667), screen.root.get());
        back = new View(QRectF(0, 0, 375, 667), screen.root.get());
        back->setBackgroundColor(Qt::red);
        back->hide();
        button = new Button(QRectF(100, 100, 100, 50), front);
        button->onTouchUpInside([this](Button*) { ++taps; });
    }
    void swapFaces()
    {
        front->setHidden(!front->isHidden());
        back->setHidden(!back->isHidden());
    }

    ManualClock clock;
    TouchScreen screen;
    QPointer<View> front;
    QPointer<View> back;
    QPointer<Button> button;
    int taps = 0;
    QList<bool> completions;
};

} // namespace

TEST_F(ViewTransitionTest, TheNewFaceIsThereAtOnceAndTheFlipTakesNoTouchesUntilItsEnd)
{
    ViewTransition::flipFromRight(
        screen.root.get(), 1.0, [this] { swapFaces(); }, [this](bool finished) { completions << finished; });
    EXPECT_TRUE(front->isHidden());
    EXPECT_FALSE(back->isHidden());
    EXPECT_TRUE(ViewTransition::isTransitioning(screen.root.get()));

    // Back to the first face while the flip runs, where the button is: the cover takes the taps.
    swapFaces();
    clock.advance(500);
    screen.tap(QPointF(150, 125));
    screen.tap(QPointF(150, 125));
    EXPECT_EQ(taps, 0);
    clock.advance(480);
    EXPECT_TRUE(completions.isEmpty());
    EXPECT_TRUE(ViewTransition::isTransitioning(screen.root.get()));

    clock.advance(40);
    ASSERT_TRUE(clock.advanceUntil([this] { return !completions.isEmpty(); }, 100));
    EXPECT_EQ(completions, QList<bool>{ true });
    EXPECT_FALSE(ViewTransition::isTransitioning(screen.root.get()));
    screen.tap(QPointF(150, 125));
    EXPECT_EQ(taps, 1);
}

TEST_F(ViewTransitionTest, AViewThatGoesDuringItsFlipCompletesUnfinished)
{
    auto* doomed = new View(QRectF(0, 0, 100, 100), screen.root.get());
    ViewTransition::flipFromRight(doomed, 1.0, {}, [this](bool finished) { completions << finished; });
    delete doomed;
    clock.advance(1100);
    ASSERT_TRUE(clock.advanceUntil([this] { return !completions.isEmpty(); }, 100));
    EXPECT_EQ(completions, QList<bool>{ false });
}
