#include "platform/ui/images/ImageDrawing.h"
#include "platform/ui/images/ImageLibrary.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

namespace {

struct SizedNameCase
{
    const char* name;
    QSizeF size; // points; empty when nothing is expected
};

class SizedPictureNameTest : public ::testing::TestWithParam<SizedNameCase>
{
};

// Pictures made for one screen size are drawn from one scalable drawing for every size.
TEST_P(SizedPictureNameTest, OneDrawingServesEveryScreenSize)
{
    const SizedNameCase& c = GetParam();
    const QPixmap pixmap = ImageLibrary::named(QString::fromUtf8(c.name));
    ASSERT_EQ(pixmap.isNull(), c.size.isEmpty());
    EXPECT_EQ(ImageLibrary::exists(QString::fromUtf8(c.name)), !c.size.isEmpty());
    if (!c.size.isEmpty()) {
        EXPECT_EQ(ImageDrawing::pointSize(pixmap), c.size);
    }
    // The same drawing, to be painted where it shows, has the same size and covers it.
    const Drawing drawing = ImageLibrary::drawingNamed(QString::fromUtf8(c.name));
    EXPECT_EQ(drawing.isNull(), c.size.isEmpty());
    EXPECT_EQ(drawing.size(), c.size);
    EXPECT_EQ(drawing.covers(), !c.size.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Names, SizedPictureNameTest,
    ::testing::Values(SizedNameCase{ "MireloGuide_01_375x667.png", QSizeF(375, 667) },
        SizedNameCase{ "MireloGuide_02_320x480.png", QSizeF(320, 480) }, SizedNameCase{ "MireloGuide_03_414x736.png", QSizeF(414, 736) },
        SizedNameCase{ "MireloGuide_03_375x812", QSizeF(375, 812) }, SizedNameCase{ "750x1334", QSizeF(750, 1334) }, // the launch image, by pixels
        SizedNameCase{ "640x960.png", QSizeF(640, 960) }, SizedNameCase{ "MireloGuide_09_375x667.png", QSizeF() },   // no such drawing
        SizedNameCase{ "MireloGuide_01_0x667.png", QSizeF() }, SizedNameCase{ "MireloGuide_01_375123x667.png", QSizeF() },
        SizedNameCase{ "MireloGuide_01_375x.png", QSizeF() }, SizedNameCase{ "MireloGuide_01_375x66x7.png", QSizeF() },
        SizedNameCase{ "MireloGuide_01_375X667.png", QSizeF() }),
    [](const ::testing::TestParamInfo<SizedNameCase>& info) { return rowName(info.param.name) + (info.param.size.isEmpty() ? "_Missing" : ""); });

struct ScreenCase
{
    const char* name;
    QSizeF size;
};

class SizedPictureProportionTest : public ::testing::TestWithParam<ScreenCase>
{
};

TEST_P(SizedPictureProportionTest, TheDrawingCoversTheSizeWithoutDistortion)
{
    // The first guide page has a white disc of radius 76 around (187.5, 245) in its 375 x 667
    // drawing. Its chords 60 units off the centre, one across and one down, are equally long
    // only when the drawing keeps its proportions on a screen of other proportions.
    const QSizeF size = GetParam().size;
    const QImage image = ImageLibrary::named(QStringLiteral("MireloGuide_01_%1x%2.png").arg(size.width()).arg(size.height())).toImage();
    const qreal density = image.devicePixelRatio();
    const qreal scale = qMax(size.width() / 375, size.height() / 667);
    auto pixel = [&](qreal x, qreal y) {
        return QPoint(qRound(((x - 187.5) * scale + size.width() / 2) * density), qRound(((y - 333.5) * scale + size.height() / 2) * density));
    };
    auto white = [&](QPoint p) { return image.valid(p) && image.pixelColor(p).lightness() > 250; };
    auto chord = [&](QPoint from, QPoint step) {
        int length = 1;
        for (QPoint p = from + step; white(p); p += step)
            ++length;
        for (QPoint p = from - step; white(p); p -= step)
            ++length;
        return length;
    };
    const QPoint across = pixel(187.5, 245 - 60);
    const QPoint down = pixel(187.5 - 60, 245);
    ASSERT_TRUE(white(across));
    ASSERT_TRUE(white(down));
    const int expected = qRound(2 * std::sqrt(76.0 * 76 - 60 * 60) * scale * density);
    EXPECT_NEAR(chord(across, QPoint(1, 0)), expected, 3 * density);
    EXPECT_NEAR(chord(down, QPoint(0, 1)), expected, 3 * density);
}

INSTANTIATE_TEST_SUITE_P(Screens, SizedPictureProportionTest,
    ::testing::Values(
        ScreenCase{ "320x480", QSizeF(320, 480) }, ScreenCase{ "375x812", QSizeF(375, 812) }, ScreenCase{ "375x667", QSizeF(375, 667) }),
    RowNamed());

} // namespace

// A picture made for a whole screen lives as long as the view that shows it: asked for again it is
// drawn afresh, while an ordinary picture comes from the library's cache.
TEST(SizedPictureCacheTest, AWholeScreenPictureIsNotKeptByTheLibrary)
{
    const QPixmap launch = ImageLibrary::named(QStringLiteral("750x1334"));
    ASSERT_FALSE(launch.isNull());
    EXPECT_NE(ImageLibrary::named(QStringLiteral("750x1334")).cacheKey(), launch.cacheKey());
    const QPixmap bar = ImageLibrary::named(QStringLiteral("tabbar_bg.png"));
    ASSERT_FALSE(bar.isNull());
    EXPECT_EQ(ImageLibrary::named(QStringLiteral("tabbar_bg.png")).cacheKey(), bar.cacheKey());
}
