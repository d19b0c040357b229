/*
 * Checks that ImageOrientation::fixOrientation redraws a photo stored under any camera orientation
 * tag as an upright image tagged Up. A small picture whose pixels all differ goes through every
 * tag in kCases, and each stored pixel is looked up where that tag's mapping says it is seen. An
 * Up photo must come back without being redrawn. A large portrait photo then checks that a corner
 * marker lands where the eye sees it.
 */
#include "platform/ui/ImageOrientation.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using Orientation = ImageOrientation::Orientation;

// Every pixel a different colour, so that any misplaced pixel shows.
QImage numberedImage(int width, int height)
{
    // ARGB32 with full alpha keeps pixel() values exact. Each channel stays within 0–255 only
    // while x and y are at most 6: the 3 × 2 picture used here reaches red 90 and green 50.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(10 + 40 * x, 10 + 40 * y, 200, 255));
    return image;
}

struct OrientationCase
{
    Orientation orientation;
    const char* name;
    // Where the stored pixel (u, v) of a W × H picture is seen, as the camera's orientation tags
    // define it.
    std::function<QPoint(int u, int v, int W, int H)> seenAt;
};

// Up is left out because it is tested on its own. The four turned tags swap width and height: for
// W = 3, H = 2, Right sends stored (0, 0) to (H - 1 - 0, 0) = (1, 0) in the 2 × 3 upright image.
const OrientationCase kCases[] = {
    { Orientation::Down, "Down", [](int u, int v, int W, int H) { return QPoint(W - 1 - u, H - 1 - v); } },
    { Orientation::Left, "Left", [](int u, int v, int W, int) { return QPoint(v, W - 1 - u); } },
    { Orientation::Right, "Right", [](int u, int v, int, int H) { return QPoint(H - 1 - v, u); } },
    { Orientation::UpMirrored, "UpMirrored", [](int u, int v, int W, int) { return QPoint(W - 1 - u, v); } },
    { Orientation::DownMirrored, "DownMirrored", [](int u, int v, int, int H) { return QPoint(u, H - 1 - v); } },
    { Orientation::LeftMirrored, "LeftMirrored", [](int u, int v, int, int) { return QPoint(v, u); } },
    { Orientation::RightMirrored, "RightMirrored", [](int u, int v, int W, int H) { return QPoint(H - 1 - v, W - 1 - u); } },
};
} // namespace

TEST(ImageOrientationTest, UpPhotoComesBackAsItIs)
{
    const OrientedImage photo{ numberedImage(3, 2), Orientation::Up };
    const OrientedImage fixed = ImageOrientation::fixOrientation(photo);
    EXPECT_EQ(fixed.orientation, Orientation::Up);
    // An equal cache key means the returned image shares the stored data, so an Up photo is passed
    // through and not redrawn.
    EXPECT_EQ(fixed.image.cacheKey(), photo.image.cacheKey());
}

TEST(ImageOrientationTest, EveryOrientationIsRedrawnUpright)
{
    const QImage stored = numberedImage(3, 2);
    for (const OrientationCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const OrientedImage photo{ stored, c.orientation };
        const OrientedImage fixed = ImageOrientation::fixOrientation(photo);
        EXPECT_EQ(fixed.orientation, Orientation::Up);
        // photo.size() is the seen size, so for Left, Right and their mirrored forms the 3 × 2
        // stored picture must come back 2 × 3.
        ASSERT_EQ(fixed.image.size(), photo.size().toSize());
        EXPECT_EQ(fixed.image.format(), stored.format());
        for (int v = 0; v < stored.height(); ++v)
            for (int u = 0; u < stored.width(); ++u)
                EXPECT_EQ(fixed.image.pixel(c.seenAt(u, v, stored.width(), stored.height())), stored.pixel(u, v)) << "stored pixel " << u << "," << v;
    }
}

// Right maps stored (u, v) to (H - 1 - v, u) = (2999 - v, u). The stored 20 × 10 marker therefore
// covers seen x 2990–2999 and y 0–19.
TEST(ImageOrientationTest, PortraitPhotoOfOrientationRightComesBackUpright)
{
    // A portrait photo of 3000 × 4000 points, stored landscape as the camera writes it.
    QImage stored(4000, 3000, QImage::Format_RGB32);
    stored.fill(Qt::white);
    const QRgb marker = qRgb(255, 0, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            stored.setPixel(x, y, marker); // the stored top-left corner: the seen top-right one
    const OrientedImage photo{ stored, Orientation::Right };
    // The oriented image reports its seen size, with width and height swapped from the stored 4000
    // × 3000.
    ASSERT_EQ(photo.size(), QSizeF(3000, 4000));

    const OrientedImage fixed = ImageOrientation::fixOrientation(photo);
    EXPECT_EQ(fixed.orientation, Orientation::Up);
    ASSERT_EQ(fixed.image.size(), QSize(3000, 4000));
    // Stored (0, 0) maps to (2999, 0), and stored (19, 9) maps to (2990, 19).
    EXPECT_EQ(fixed.image.pixel(2999, 0), marker);
    EXPECT_EQ(fixed.image.pixel(2990, 19), marker);
    // Seen x 2989 comes from stored row 10, just past the marker's ten rows, so it must still be
    // white.
    EXPECT_EQ(fixed.image.pixel(2989, 0), qRgb(255, 255, 255));
    EXPECT_EQ(fixed.image.pixel(0, 0), qRgb(255, 255, 255));
}
