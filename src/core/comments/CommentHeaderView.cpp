/*
 * Builds the fixed-height header of a comment section in its constructor: a half-point line at the
 * top and another at the bottom, a rounded accent bar and a title label, all placed on the content
 * view at the screen's width.
 */
#include "core/comments/CommentHeaderView.h"

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Label.h"

namespace {
constexpr double kLineHeight = 0.5;
constexpr double kBarWidth = 4;
constexpr double kBarHeight = 16;
constexpr double kBarLeft = 10;
} // namespace

CommentHeaderView::CommentHeaderView(const QString& reuseIdentifier, QWidget* parent)
    : TableViewHeaderFooterView(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kHeight));
    View* content = contentView();
    content->setBackgroundColor(Palette::kPageBackground);

    auto* topLine = new View(QRectF(0, 0, w, kLineHeight), content);
    topLine->setBackgroundColor(Palette::kRowSeparator);

    // Centred vertically: (45 − 16) / 2 puts the bar 14.5 points from the top.
    auto* bar = new View(QRectF(kBarLeft, (kHeight - kBarHeight) / 2, kBarWidth, kBarHeight), content);
    bar->setObjectName(QStringLiteral("accentBar"));
    bar->setBackgroundColor(Palette::kSectionAccent);
    bar->setCornerRadius(2);
    bar->setClipsToBounds(true);

    // Starts 6 points after the bar's right edge (10 + 4), at x 20, and fills the header's full
    // 45-point height.
    m_titleLab = new Label(QRectF(bar->right() + 6, 0, w - 30, kHeight), content);
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    m_titleLab->setFontSize(Metrics::kNavigationTitleFontSize);
    m_titleLab->setTextColor(Palette::kTitleText);
    m_titleLab->setTextAlignment(Qt::AlignLeft);
    m_titleLab->setBackgroundColor(Qt::transparent);

    // Placed at 44.5, so the half-point line ends exactly on the header's bottom edge.
    auto* bottomLine = new View(QRectF(0, kHeight - kLineHeight, w, kLineHeight), content);
    bottomLine->setBackgroundColor(Palette::kRowSeparator);
}
