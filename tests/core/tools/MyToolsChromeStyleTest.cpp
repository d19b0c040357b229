// The navigation chrome that screens take from MyTools draws in the palette's title colour and the
// system face at the navigation sizes, so every screen's title and back button look alike.
#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/SystemFont.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

#include <memory>

TEST(MyToolsChromeStyleTest, TitleViewUsesTheTitleColourAndTheSystemFontAtTheNavigationTitleSize)
{
    const std::unique_ptr<QLabel> title(MyTools::customNavigationBarTitle(QStringLiteral("全部星踪 All trails")));
    EXPECT_EQ(title->palette().color(QPalette::WindowText), Palette::kTitleText);
    EXPECT_EQ(title->font(), SystemFont::ofSize(Metrics::kNavigationTitleFontSize));
    const QFontInfo drawn(title->font());
    EXPECT_EQ(drawn.family(), SystemFont::family());
    EXPECT_NEAR(drawn.pixelSize(), 18, 1);
    EXPECT_FALSE(drawn.bold());
}

TEST(MyToolsChromeStyleTest, BackButtonUsesTheTitleColourAndTheSystemFontAtTheButtonSize)
{
    const std::unique_ptr<QPushButton> back(MyTools::getBackBtn());
    EXPECT_EQ(back->palette().color(QPalette::ButtonText), Palette::kTitleText);
    EXPECT_EQ(back->font(), SystemFont::ofSize(Metrics::kNavigationButtonFontSize));
    EXPECT_EQ(QFontInfo(back->font()).family(), SystemFont::family());
}
