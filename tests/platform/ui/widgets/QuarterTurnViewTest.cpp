#include "TouchScreen.h"

#include "platform/ui/QuarterTurnView.h"
#include "platform/ui/WindowPoint.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Slider.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A header-sized turning view on a phone screen, a button in the content's top-left corner, a
// red block in its top-right one and a slider along its bottom edge.
class QuarterTurnViewTest : public ::testing::Test
{
protected:
    QuarterTurnViewTest()
    {
        turning = new QuarterTurnView(QRectF(0, 0, 375, 667), screen.root.get());
        turning->show();
        View* content = turning->contentView();
        content->setBackgroundColor(Qt::black);
        button = new Button(QRectF(10, 10, 40, 20), content);
        button->onTouchUpInside([this](Button*) { ++taps; });
        block = new View(QRectF(0, 0, 20, 20), content);
        block->setBackgroundColor(Qt::red);
        slider = new Slider(content);
        slider->setMaximumValue(100);
        layOut();
    }

    void layOut()
    {
        const QSizeF size = turning->contentView()->bounds().size();
        block->setFrame(QRectF(size.width() - 20, 0, 20, 20));
        slider->setFrame(QRectF(20, size.height() - 40, size.width() - 40, 30));
    }

    QColor colourAt(const QPointF& point) const { return screen.root->grab().toImage().pixelColor(point.toPoint()); }

    TouchScreen screen;
    QuarterTurnView* turning = nullptr;
    Button* button = nullptr;
    View* block = nullptr;
    Slider* slider = nullptr;
    int taps = 0;
};

} // namespace

TEST_F(QuarterTurnViewTest, UprightTheContentFillsTheViewAndTakesTouchesWhereItsViewsAre)
{
    EXPECT_FALSE(turning->isTurned());
    EXPECT_EQ(turning->contentView()->bounds(), QRectF(0, 0, 375, 667));
    EXPECT_EQ(turning->mapFromContent(QPointF(30, 20)), QPointF(30, 20));
    screen.tap(QPointF(30, 20));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(colourAt(QPointF(365, 10)), QColor(Qt::red));
}

TEST_F(QuarterTurnViewTest, TurnedTheContentLiesAcrossTheScreenTopEdgeRightAndTouchesAreMappedBack)
{
    turning->setTurned(true);
    layOut();
    EXPECT_EQ(turning->contentView()->bounds(), QRectF(0, 0, 667, 375));
    // Clockwise: the content's top-left corner is the screen's top-right one.
    const QPointF buttonOnScreen = turning->mapFromContent(QPointF(30, 20));
    EXPECT_NEAR(buttonOnScreen.x(), 375 - 20, 0.01);
    EXPECT_NEAR(buttonOnScreen.y(), 30, 0.01);
    EXPECT_EQ(turning->mapToContent(buttonOnScreen), QPointF(30, 20));

    screen.tap(QPointF(30, 20)); // where the button was upright: black content, no button
    EXPECT_EQ(taps, 0);
    screen.tap(buttonOnScreen);
    EXPECT_EQ(taps, 1);

    // Found from the button itself, through the scene, as tests and the gallery tap it.
    const WindowPoint at = WindowPoint::of(button, button->rect().center());
    EXPECT_EQ(at.window, screen.root.get());
    EXPECT_LE((at.point - buttonOnScreen.toPoint()).manhattanLength(), 2); // whole pixels of a centre
    EXPECT_TRUE(at.reachable);
    auto* cover = new View(button->frame(), turning->contentView());
    cover->show();
    EXPECT_FALSE(WindowPoint::of(button, button->rect().center()).reachable);
    // The block at the content's top-right corner (667 − 20, 0) is drawn at the bottom right.
    EXPECT_EQ(colourAt(turning->mapFromContent(QPointF(657, 10))), QColor(Qt::red));
    EXPECT_EQ(colourAt(QPointF(365, 10)), QColor(Qt::black));
}

TEST_F(QuarterTurnViewTest, ADragAlongTheLongSideOfTheScreenMovesATurnedSliderAlongItsTrack)
{
    turning->setTurned(true);
    layOut();
    const QRectF track = slider->frame();
    const QPointF from = turning->mapFromContent(QPointF(track.left() + 5, track.center().y()));
    const QPointF to = turning->mapFromContent(QPointF(track.right() - 5, track.center().y()));
    ASSERT_NEAR(from.x(), to.x(), 0.01); // down the screen
    screen.drag(from, to, 8, 16);
    EXPECT_GT(slider->value(), 90);

    // Turned back, the same view takes its upright size and its touches where they were.
    turning->setTurned(false);
    layOut();
    EXPECT_EQ(turning->contentView()->bounds(), QRectF(0, 0, 375, 667));
    screen.tap(QPointF(30, 20));
    EXPECT_EQ(taps, 1);
}
