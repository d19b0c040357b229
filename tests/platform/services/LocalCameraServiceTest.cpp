// The local camera: present unless MIRELO_CAMERA says "none", and a test pattern that stands
// upright only once straightened.
#include "platform/services/LocalCameraService.h"
#include "platform/ui/ImageOrientation.h"
#include "support/EnvironmentVariable.h"

#include <gtest/gtest.h>

TEST(LocalCameraServiceTest, TheEnvironmentSaysWhetherThereIsACamera)
{
    {
        const EnvironmentVariable none("MIRELO_CAMERA");
        // The variable is set before each service is built, and the service built under "none"
        // reports no camera.
        none.set("none");
        LocalCameraService camera;
        EXPECT_FALSE(camera.isCameraAvailable());
        EXPECT_TRUE(camera.takePicture().image.isNull());
    }
    const EnvironmentVariable unset("MIRELO_CAMERA");
    unset.set("");
    LocalCameraService camera;
    EXPECT_TRUE(camera.isCameraAvailable());
    EXPECT_FALSE(camera.takePicture().image.isNull());
    // Unavailable, it returns a null image. reset() brings back the availability the empty
    // variable gives.
    camera.setCameraAvailable(false);
    EXPECT_TRUE(camera.takePicture().image.isNull());
    camera.reset();
    EXPECT_TRUE(camera.isCameraAvailable());
}

TEST(LocalCameraServiceTest, ThePatternIsStoredTurnedAndStandsUprightOnceStraightened)
{
    // A fixed time keeps the pattern the same on every run. It is stored turned, so its size is
    // height by width until it is straightened.
    const OrientedImage stored = LocalCameraService::testPattern(QDateTime(QDate(2026, 5, 1), QTime(20, 15, 30)));
    EXPECT_EQ(stored.orientation, ImageOrientation::Orientation::Right);
    EXPECT_EQ(stored.image.size(), QSize(LocalCameraService::kPatternHeight, LocalCameraService::kPatternWidth));

    const QImage upright = ImageOrientation::fixOrientation(stored).image;
    ASSERT_EQ(upright.size(), QSize(LocalCameraService::kPatternWidth, LocalCameraService::kPatternHeight));
    // The bars run from the left in their order, below the "UP" mark.
    const QList<QColor>& bars = LocalCameraService::barColors();
    // Sampled at mid-height, 10 pixels in from each side, so both points fall inside the first and
    // last bars.
    const int y = LocalCameraService::kPatternHeight / 2;
    EXPECT_EQ(upright.pixelColor(10, y), bars.first());
    EXPECT_EQ(upright.pixelColor(LocalCameraService::kPatternWidth - 10, y), bars.last());
    // The time's strip is at the bottom.
    EXPECT_EQ(upright.pixelColor(5, LocalCameraService::kPatternHeight - 5), QColor(20, 20, 20));
}

TEST(LocalCameraServiceTest, AScriptedShotIsWhatTheCameraTakes)
{
    LocalCameraService camera;
    // A scripted picture comes back with the orientation it was given, not the pattern's.
    camera.setCameraAvailable(true);
    QImage shot(4, 2, QImage::Format_RGB32);
    shot.fill(Qt::red);
    camera.setScriptedPicture(OrientedImage{ shot, ImageOrientation::Orientation::Left });
    const OrientedImage taken = camera.takePicture();
    EXPECT_EQ(taken.orientation, ImageOrientation::Orientation::Left);
    EXPECT_EQ(taken.image.pixelColor(0, 0), QColor(Qt::red));
}
