#include "platform/foundation/SystemFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <thread>

namespace {

bool preferredFaceInstalled() { return QFontDatabase::hasFamily(QString::fromLatin1(SystemFont::kPreferredFamily)); }

} // namespace

TEST(SystemFontTest, LatinAndChineseTextDrawInTheOneFace)
{
    if (!preferredFaceInstalled())
        GTEST_SKIP() << SystemFont::kPreferredFamily << " is not installed (scripts/setup installs it)";
    EXPECT_EQ(SystemFont::family(), QString::fromLatin1(SystemFont::kPreferredFamily));
    for (const QFont& font : { SystemFont::ofSize(14), SystemFont::boldOfSize(17) }) {
        // The face really used, not only the one asked for: fontconfig may substitute.
        EXPECT_EQ(QFontInfo(font).family(), SystemFont::family());
        const QFontMetricsF metrics(font);
        EXPECT_TRUE(metrics.inFont(QLatin1Char('2')));
        EXPECT_TRUE(metrics.inFont(QChar(0x661F))); // 星
    }
    // Plain Qt widgets that are never given a font get the face too (set at start-up).
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), SystemFont::family());
}

TEST(SystemFontTest, ATrailRowsDateFitsTheWidthThePhoneGivesIt)
{
    if (!preferredFaceInstalled())
        GTEST_SKIP() << SystemFont::kPreferredFamily << " is not installed (scripts/setup installs it)";
    // The row lays its 14-point date out in 81 points; DejaVu Sans, the machine's default Latin face,
    // needs 81.4 and cuts it to "2026-12-...".
    EXPECT_LT(QFontMetricsF(SystemFont::ofSize(14)).horizontalAdvance(QStringLiteral("2026-12-31")), 81);
}

TEST(SystemFontTest, SizesAreDeviceIndependentPixels)
{
    EXPECT_NEAR(QFontInfo(SystemFont::ofSize(20)).pixelSize(), 20, 1);
    // A size of nothing or less is drawn at the smallest size rather than Qt's default.
    EXPECT_EQ(SystemFont::ofSize(0).pointSizeF(), SystemFont::ofSize(1).pointSizeF());
    EXPECT_EQ(SystemFont::ofSize(-4).pointSizeF(), SystemFont::ofSize(1).pointSizeF());
    EXPECT_TRUE(SystemFont::boldOfSize(12).bold());
    EXPECT_FALSE(SystemFont::ofSize(12).bold());
}

// Text measured off the GUI thread (records are made where their reply is read) is set in the
// size the screen's resolution gives as the GUI thread handed it over, never from the screen, a
// GUI object, read on that thread.
TEST(SystemFontTest, AnotherThreadSizesTextByTheResolutionTheGuiThreadHandedOver)
{
    const qreal screen = SystemFont::screenDotsPerInch();
    struct HandBack
    {
        qreal dpi;
        ~HandBack() { SystemFont::handOverDotsPerInch(dpi); }
    } handBack{ screen };
    // As the GUI thread hands it over when the screen's resolution changes.
    SystemFont::handOverDotsPerInch(2 * screen);
    qreal elsewhere = 0;
    std::thread reader([&] { elsewhere = SystemFont::qtPointSize(15); });
    reader.join();
    EXPECT_DOUBLE_EQ(elsewhere, 15 * 72.0 / (2 * screen));
    EXPECT_DOUBLE_EQ(elsewhere, SystemFont::qtPointSize(15));
}
