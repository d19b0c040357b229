/*
 * Checks ImageRotation::imageRotatedByDegrees on small test images. Zero degrees gives identical
 * pixels, and quarter and full turns move a marked corner whole. Other angles keep the image size
 * and leave uncovered corners transparent, and a null image stays null. The red and blue marks at
 * (0, 0) and (1, 0) tell a clockwise turn from a mirror image, since both marks must land in the
 * expected places.
 */
#include "platform/ui/images/ImageRotation.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

namespace {
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// A grey square with a red top-left corner and a blue pixel right of it: where both go tells a
// turn from a mirror image.
QImage marked(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::gray);
    image.setPixel(0, 0, kRed);
    image.setPixel(1, 0, kBlue);
    return image;
}
TEST(ImageRotationTest, ZeroDegreesGivesIdenticalPixels)
{
    // Every pixel differs from its neighbours, so any shift or resampling would break the
    // equality.
    QImage image(7, 5, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 40, 200));
    EXPECT_EQ(ImageRotation::imageRotatedByDegrees(image, 0), image);
}

constexpr int kSide = 10;

struct QuarterTurnCase
{
    const char* name;
    double degrees;
    QPoint corner;
    QPoint beside;
};

class ImageRotationQuarterTurnTest : public ::testing::TestWithParam<QuarterTurnCase>
{
};

TEST_P(ImageRotationQuarterTurnTest, QuarterTurnsMoveTheMarkedCornerClockwise)
{
    const QuarterTurnCase& c = GetParam();
    const QImage turned = ImageRotation::imageRotatedByDegrees(marked(kSide), c.degrees);
    ASSERT_EQ(turned.size(), QSize(kSide, kSide));
    EXPECT_EQ(turned.pixel(c.corner), kRed);
    EXPECT_EQ(turned.pixel(c.beside), kBlue);
    // Counting non-grey pixels catches smearing, which would tint the markers' neighbours.
    int marks = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            marks += turned.pixel(x, y) != QColor(Qt::gray).rgb();
    EXPECT_EQ(marks, 2); // moved whole, not smeared
}

// At +90 the top-left (0, 0) goes to the top-right (9, 0), and its right neighbour (1, 0) goes
// just below it to (9, 1). At -90 the corner goes to the bottom-left instead.
INSTANTIATE_TEST_SUITE_P(Turns, ImageRotationQuarterTurnTest,
    ::testing::Values(QuarterTurnCase{ "plus 90", 90, { kSide - 1, 0 }, { kSide - 1, 1 } },
        QuarterTurnCase{ "plus 180", 180, { kSide - 1, kSide - 1 }, { kSide - 2, kSide - 1 } },
        QuarterTurnCase{ "minus 90", -90, { 0, kSide - 1 }, { 0, kSide - 2 } }, QuarterTurnCase{ "plus 360", 360, { 0, 0 }, { 1, 0 } }),
    RowNamed());

TEST(ImageRotationTest, OtherAnglesKeepTheSizeAndCutTheCorners)
{
    QImage wide(40, 20, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::gray);
    const QImage turned = ImageRotation::imageRotatedByDegrees(wide, 45);
    EXPECT_EQ(turned.size(), wide.size());
    EXPECT_EQ(qAlpha(turned.pixel(0, 0)), 0);                // uncovered corner
    EXPECT_EQ(turned.pixel(20, 10), QColor(Qt::gray).rgb()); // the centre stays
    EXPECT_TRUE(ImageRotation::imageRotatedByDegrees(QImage(), 30).isNull());
}

} // namespace
