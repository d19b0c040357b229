/*
 * Tests ImageView alone and on a TouchScreen: where each content mode places a picture, which
 * picture shows while highlighted or animating, how edge insets stretch a picture and clipping
 * rounds corners, and that a drawing shows only while no picture is set. Pictures are solid-colour
 * pixmaps from filled(). Which picture is displayed is compared by cacheKey, and what is painted
 * is compared by grabbed pixels.
 */
#include "TouchScreen.h"
#include "support/PixelDifference.h"

#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"

#include <gtest/gtest.h>

namespace {
// Makes a solid pixmap, so the colour of a grabbed pixel tells which picture was drawn there; red
// is the default.
QPixmap filled(int width, int height, const QColor& color = Qt::red)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}
} // namespace

TEST(ImageViewTest, ContentModesPlaceAPictureInTheBounds)
{
    const struct
    {
        ContentMode mode;
        const char* name;
        QRectF expected;
    } cases[] = {
        { ContentMode::ScaleToFill, "scale to fill", QRectF(0, 0, 100, 100) },
        { ContentMode::AspectFit, "aspect fit", QRectF(0, 25, 100, 50) },
        { ContentMode::AspectFill, "aspect fill", QRectF(-50, 0, 200, 100) },
        { ContentMode::Center, "centre", QRectF(30, 40, 40, 20) },
        { ContentMode::Top, "top", QRectF(30, 0, 40, 20) },
        { ContentMode::BottomRight, "bottom right", QRectF(60, 80, 40, 20) },
    };
    // Worked numbers for the 40×20 picture in 100×100 bounds: aspect fit scales by min(100/40,
    // 100/20) = 2.5 to 100×50, centred at y = 25; aspect fill scales by the larger factor, 5, to
    // 200×100, centred at x = −50; centre gives ((100−40)/2, (100−20)/2) = (30, 40); bottom right
    // gives (60, 80).
    ImageView view(QRectF(0, 0, 100, 100));
    view.setImage(filled(40, 20));
    for (const auto& c : cases) {
        // One view is reused for all modes, so each setContentMode must recompute the rect from
        // the same picture and bounds.
        view.setContentMode(c.mode);
        EXPECT_EQ(view.imageRect(), c.expected) << c.name;
    }
    view.setImage(QPixmap());
    EXPECT_TRUE(view.imageRect().isNull()) << "no picture, nothing drawn";
}

TEST(ImageViewTest, HighlightedPictureReplacesThePictureWhileHighlighted)
{
    ImageView view(QRectF(0, 0, 10, 10));
    const QPixmap image = filled(2, 2, Qt::red);
    const QPixmap highlighted = filled(2, 2, Qt::blue);
    view.setImage(image);
    view.setHighlighted(true);
    // Being highlighted changes nothing until a highlighted picture exists; cacheKey compares
    // pixmap identity, not pixels.
    EXPECT_EQ(view.displayedImage().cacheKey(), image.cacheKey()) << "no highlighted picture yet";
    view.setHighlightedImage(highlighted);
    EXPECT_EQ(view.displayedImage().cacheKey(), highlighted.cacheKey());
    view.setHighlighted(false);
    EXPECT_EQ(view.displayedImage().cacheKey(), image.cacheKey());
}

TEST(ImageViewTest, FrameAnimationRunsThroughTheFramesAndStopsOnThePicture)
{
    ImageView view(QRectF(0, 0, 10, 10));
    const QPixmap still = filled(2, 2, Qt::black);
    const QList<QPixmap> frames{ filled(2, 2, Qt::red), filled(2, 2, Qt::green), filled(2, 2, Qt::blue) };
    view.setImage(still);
    view.setAnimationImages(frames);
    view.setAnimationDuration(0.24); // 80 ms a frame: slow enough to watch every frame
    // Two passes over three frames should show six frames, after which the animation ends on its
    // own and the still picture returns.
    view.setAnimationRepeatCount(2);

    view.startAnimating();
    ASSERT_TRUE(view.isAnimating());
    EXPECT_EQ(view.displayedImage().cacheKey(), frames[0].cacheKey());
    QList<int> seen{ view.currentAnimationFrame() };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const int frame = view.currentAnimationFrame();
            // Only changes of frame are recorded, so a frame polled many times counts once; -1 is
            // skipped because it is reported once the animation has stopped.
            if (frame >= 0 && frame != seen.last())
                seen.append(frame);
            return !view.isAnimating();
        },
        2000));
    EXPECT_EQ(seen, QList<int>({ 0, 1, 2, 0, 1, 2 })) << "two passes, then it stops by itself";
    EXPECT_EQ(view.displayedImage().cacheKey(), still.cacheKey());

    // Starting and at once stopping must leave no current frame (-1) and the still picture
    // displayed again.
    view.setAnimationRepeatCount(0);
    view.startAnimating();
    view.stopAnimating();
    EXPECT_FALSE(view.isAnimating());
    EXPECT_EQ(view.currentAnimationFrame(), -1);
    EXPECT_EQ(view.displayedImage().cacheKey(), still.cacheKey());
}

TEST(ImageViewTest, StretchablePicturesFillTheBoundsAndClippedCornersAreRound)
{
    TouchScreen screen(QSizeF(120, 120));
    auto* bubble = new ImageView(QRectF(0, 0, 100, 40), screen.root.get());
    // Set with edge insets, the 30×20 picture is expected to cover the whole 100×40 bounds, which
    // is why the pixel at the far corner (99, 39) is red.
    bubble->setImage(filled(30, 20, Qt::red), EdgeInsets(2, 10, 15, 10));
    EXPECT_EQ(bubble->imageRect(), QRectF(0, 0, 100, 40));

    auto* avatar = new ImageView(QRectF(0, 50, 42, 42), screen.root.get());
    avatar->setImage(filled(80, 80, Qt::blue));
    avatar->setContentMode(ContentMode::AspectFill);
    // A radius of half the 42-point side makes the clipped avatar a circle: its centre (21, 71) on
    // screen is blue, while (1, 51), just inside the frame's corner, lies outside the circle and
    // shows the root's white.
    avatar->setCornerRadius(21);
    avatar->setClipsToBounds(true);

    const QImage shot = screen.root->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(99, 39)), QColor(Qt::red)) << "the stretched picture reaches the far corner";
    EXPECT_EQ(QColor(shot.pixel(21, 71)), QColor(Qt::blue));
    EXPECT_EQ(QColor(shot.pixel(1, 51)), QColor(Qt::white)) << "the corner is cut round";
}

TEST(ImageViewTest, ADrawingShowsWhileThereIsNoPicture)
{
    // The launch image, painted where it shows, looks as the library's picture of it does.
    ImageView view(QRectF(0, 0, 375, 667));
    view.setBackgroundColor(Qt::white);
    // The drawing and the library picture come from the same name, so the painted view should
    // match the rasterised picture within a largest difference of 2.
    view.setDrawing(ImageLibrary::drawingNamed(QStringLiteral("750x1334")));
    ASSERT_FALSE(view.drawing().isNull());
    const QImage library = ImageLibrary::named(QStringLiteral("750x1334")).toImage();
    const QImage painted = view.grab().toImage();
    EXPECT_LE(largestDifference(painted, library), 2);

    // A picture covers it; without the picture it shows again.
    view.setImage(filled(375, 667, Qt::red));
    // (187, 333) is near the middle of the 375×667 view, so the red picture covers the drawing
    // there.
    EXPECT_EQ(view.grab().toImage().pixelColor(187, 333), QColor(Qt::red));
    view.setImage(QPixmap());
    // A largest difference of 0 means clearing the picture restores exactly the earlier painting
    // of the drawing.
    EXPECT_LE(largestDifference(view.grab().toImage(), painted), 0);
    EXPECT_TRUE(view.imageRect().isNull()) << "a drawing is no picture";
}
