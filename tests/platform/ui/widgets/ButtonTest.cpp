/*
 * Tests a Button's per-state title, title colour and image, its touch-up-inside actions, where it
 * places image and title under edge insets, and the size it asks for. Each test either sets values
 * on a button and reads back what it reports, or adds the button to the TouchScreen helper's root
 * view and delivers touches there. Buttons parented to the root are not deleted by the tests,
 * except one that deletes itself from an action.
 */
#include "TouchScreen.h"

#include "platform/foundation/SystemFont.h"
#include "platform/ui/widgets/Button.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <cmath>

namespace {
// Each new pixmap gets its own cacheKey, so the state test tells the normal and disabled images
// apart by key rather than by pixels.
QPixmap filled(int width, int height, const QColor& color)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}
} // namespace

TEST(ButtonTest, EachStateShowsItsOwnValuesOrThoseOfTheNormalState)
{
    Button button;
    button.setTitle("关注");
    button.setTitle("已关注", Button::Selected);
    button.setTitleColor(Qt::black);
    button.setTitleColor(Qt::red, Button::Highlighted);
    const QPixmap normalImage = filled(4, 4, Qt::blue);
    const QPixmap disabledImage = filled(4, 4, Qt::gray);
    button.setImage(normalImage);
    button.setImage(disabledImage, Button::Disabled);

    // Each row sets all three flags, so nothing from the previous row carries into the next one.
    const struct
    {
        bool selected;
        bool highlighted;
        bool enabled;
        const char* title;
        QColor color;
        qint64 image;
    } cases[] = {
        { false, false, true, "关注", Qt::black, normalImage.cacheKey() },
        { true, false, true, "已关注", Qt::black, normalImage.cacheKey() },
        { false, true, true, "关注", Qt::red, normalImage.cacheKey() },
        { false, false, false, "关注", Qt::black, disabledImage.cacheKey() },
        // A combination without values of its own falls back to the normal state.
        { true, true, true, "关注", Qt::black, normalImage.cacheKey() },
    };
    for (const auto& c : cases) {
        button.setSelected(c.selected);
        button.setHighlighted(c.highlighted);
        button.setEnabled(c.enabled);
        // Streaming currentState() names the state of any failing row.
        EXPECT_EQ(button.currentTitle(), QString::fromUtf8(c.title)) << button.currentState();
        EXPECT_EQ(button.currentTitleColor(), c.color) << button.currentState();
        EXPECT_EQ(button.currentImage().cacheKey(), c.image) << button.currentState();
    }
}

TEST(ButtonTest, ATapInsideRunsTheActionsInOrderAndOtherTouchesDoNot)
{
    TouchScreen screen(QSizeF(200, 200));
    auto* button = new Button(QRectF(50, 50, 100, 40), screen.root.get());
    QStringList calls;
    // Registered actions are expected to run in the order they were added, and before the
    // touchUpInside signal.
    button->onTouchUpInside([&](Button*) { calls << "first"; });
    button->onTouchUpInside([&](Button*) { calls << "second"; });
    QObject::connect(button, &Button::touchUpInside, [&] { calls << "signal"; });

    screen.tap(QPointF(100, 70));
    EXPECT_EQ(calls, QStringList({ "first", "second", "signal" }));

    calls.clear();
    // Press, move and release are sent one by one, so the highlight can be checked between them.
    screen.press(QPointF(100, 70));
    EXPECT_TRUE(button->isHighlighted());
    screen.move(QPointF(100, 150));
    EXPECT_FALSE(button->isHighlighted()) << "a finger dragged off lets go of the highlight";
    screen.release(QPointF(100, 150));
    EXPECT_TRUE(calls.isEmpty()) << "released outside";

    button->setEnabled(false);
    screen.tap(QPointF(100, 70));
    EXPECT_TRUE(calls.isEmpty()) << "disabled";
}

TEST(ButtonTest, AnActionMayReleaseTheButton)
{
    TouchScreen screen(QSizeF(200, 200));
    auto* button = new Button(QRectF(0, 0, 100, 40), screen.root.get());
    int later = 0;
    // The first action deletes the button. The test expects the second action never to run and the
    // button to be gone from the root, so the button must stop running actions once it is deleted.
    button->onTouchUpInside([](Button* tapped) { delete tapped; });
    button->onTouchUpInside([&](Button*) { ++later; });
    screen.tap(QPointF(50, 20));
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(screen.root->subviews().isEmpty());
}

// The toolbar's icon buttons put the icon above the title, both centred, with insets computed
// from the icon size (iw × ih), the title width tw and the line height lh in a 48 × 49 button.
TEST(ButtonTest, InsetsPlaceImageAndTitleAsOnThePhone)
{
    Button button(QRectF(0, 0, 48, 49));
    button.setTitleFont(SystemFont::ofSize(12));
    button.setTitle("评论");
    button.setImage(filled(20, 18, Qt::black));
    const qreal iw = 20;
    const qreal ih = 18;
    // The title width is rounded up, as the button is expected to round it when laying out.
    const qreal tw = std::ceil(QFontMetricsF(button.titleFont()).horizontalAdvance("评论"));
    const qreal lh = button.titleRect().height();

    // Side by side, centred as a pair, without insets.
    EXPECT_NEAR(button.imageRect().x(), (48 - iw - tw) / 2, 0.01);
    EXPECT_NEAR(button.titleRect().x(), (48 - iw - tw) / 2 + iw, 0.01);

    // Top 5, sides (48 − 20) / 2 = 14 and bottom 49 − 18 − 5 = 26 leave a 20 × 18 box at (14, 5),
    // whose centre x is 24.
    button.setImageEdgeInsets(EdgeInsets(5, (48 - iw) / 2, 49 - ih - 5, (48 - iw) / 2));
    // The left inset −(iw + offset) cancels the pair's offset and the image width, so the title is
    // centred on its own. Its top is ih + 10 = 28.
    button.setTitleEdgeInsets(EdgeInsets(ih + 10, -(iw + (48 - iw - tw) / 2), 49 - ih - lh - 10, -(48 - iw - tw) / 2));
    EXPECT_NEAR(button.imageRect().center().x(), 24, 0.01);
    EXPECT_NEAR(button.imageRect().y(), 5, 0.01);
    EXPECT_NEAR(button.titleRect().center().x(), 24, 0.01);
    EXPECT_NEAR(button.titleRect().y(), ih + 10, 0.01);

    // Content aligned left with a title inset: the title starts at the inset.
    Button row(QRectF(0, 0, 300, 46));
    row.setTitle("地址");
    row.setContentHorizontalAlignment(Button::ContentAlignment::Left);
    row.setTitleEdgeInsets(EdgeInsets(0, 10, 0, 0));
    EXPECT_NEAR(row.titleRect().x(), 10, 0.01);
}

TEST(ButtonTest, SizeThatFitsWrapsImageTitleAndContentInsets)
{
    Button button;
    button.setTitle("完成");
    button.setImage(filled(10, 30, Qt::black));
    button.setContentEdgeInsets(EdgeInsets(2, 3, 4, 5));
    const qreal tw = std::ceil(QFontMetricsF(button.titleFont()).horizontalAdvance("完成"));
    // Width is 10 + tw + 3 + 5. Height is 30 + 2 + 4, because the 30-pixel image is taller than
    // the title line.
    EXPECT_EQ(button.sizeThatFits(QSizeF()), QSizeF(10 + tw + 8, 30 + 6));
}

TEST(ButtonTest, ATitleWithALineBreakTakesTwoLinesCentredInTheButton)
{
    // The width of 52.5 is not whole, so the centre 26.25 is checked within 0.5 to allow for
    // rounding.
    Button button(QRectF(0, 0, 52.5, 80));
    button.setTitleFontSize(12);
    button.setTitle("更多\nmore");
    const QFontMetricsF metrics(button.titleFont());
    const QRectF title = button.titleRect();
    // Two lines stack into a height of twice the line spacing, rounded up, and a width equal to
    // the wider line.
    EXPECT_EQ(title.height(), std::ceil(2 * metrics.lineSpacing()));
    EXPECT_EQ(title.width(), std::ceil(qMax(metrics.horizontalAdvance("更多"), metrics.horizontalAdvance("more"))));
    EXPECT_NEAR(title.center().x(), 26.25, 0.5);
    EXPECT_NEAR(title.center().y(), 40, 0.5);
}
