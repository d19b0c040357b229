// The player's view: where the picture goes by the scaling mode, over the view's background.
#include "platform/media/StreamPlayerView.h"
#include "RowName.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Each row pairs a scaling mode with the rectangle, in view coordinates, that the picture is
// expected to cover once shown.
struct ScalingRow
{
    const char* name;
    StreamPlayerView::ScalingMode mode;
    QRectF picture; // of a 320 × 180 picture in a 200 × 200 view
};

class StreamPlayerViewScalingTest : public ::testing::TestWithParam<ScalingRow>
{
};

TEST_P(StreamPlayerViewScalingTest, PlacesThePicture)
{
    StreamPlayerView view;
    view.setFrame(QRectF(0, 0, 200, 200));
    view.setScalingMode(GetParam().mode);
    QImage picture(320, 180, QImage::Format_RGB32);
    picture.fill(Qt::white);
    view.showFrame(picture, 1);
    EXPECT_EQ(view.pictureRect(), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(Modes, StreamPlayerViewScalingTest,
    ::testing::Values(ScalingRow{ "aspect fit", StreamPlayerView::ScalingMode::AspectFit, QRectF(0, 43.75, 200, 112.5) },
        ScalingRow{ "aspect fill", StreamPlayerView::ScalingMode::AspectFill, QRectF(-77.77777777777777, 0, 355.55555555555554, 200) },
        ScalingRow{ "fill", StreamPlayerView::ScalingMode::Fill, QRectF(0, 0, 200, 200) },
        ScalingRow{ "none", StreamPlayerView::ScalingMode::None, QRectF(-60, 10, 320, 180) }),
    RowNamed());

TEST(StreamPlayerViewTest, FitsByDefaultOverItsBackgroundAndReportsThePaint)
{
    StreamPlayerView view;
    EXPECT_EQ(view.scalingMode(), StreamPlayerView::ScalingMode::AspectFit);
    view.setFrame(QRectF(0, 0, 200, 200));
    view.setBackgroundColor(QColor(20, 20, 20));
    quint64 painted = 0;
    // The handler is handed the serial given to showFrame, so it reads 7 here.
    view.setPaintedHandler([&](quint64 serial) { painted = serial; });
    QImage picture(320, 180, QImage::Format_RGB32);
    picture.fill(Qt::white);
    view.showFrame(picture, 7);
    EXPECT_EQ(painted, 7u) << "a view off screen reports the frame at once";

    const QImage shown = view.grab().toImage();
    // Row 10 lies above the fitted picture, which starts at y = 43.75, so only the background
    // colour shows there.
    EXPECT_EQ(QColor(shown.pixel(100, 10)), QColor(20, 20, 20)) << "the background above the fitted picture";
    EXPECT_EQ(QColor(shown.pixel(100, 100)), QColor(Qt::white));
}

} // namespace
