/*
 * Builds a fixed-height section header on the content view. From top to bottom of the stacking it
 * holds a top hairline, a full-width transparent button, a right-hand arrow, a left title label,
 * an "all" label beside the title, and an inset bottom hairline. Every frame is computed in the
 * constructor from the screen width.
 */
#include "core/comments/DetailHeaderSectionView.h"

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {
// Hairlines are half a unit tall.
constexpr double kLineHeight = 0.5;
constexpr double kMargin = 10;
constexpr double kArrowWidth = 8;
} // namespace

DetailHeaderSectionView::DetailHeaderSectionView(const QString& reuseIdentifier, QWidget* parent)
    : TableViewHeaderFooterView(reuseIdentifier, parent)
{
    // Frames are laid out for the full screen width, not for a width passed in.
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kHeight));
    View* content = contentView();
    content->setBackgroundColor(Palette::kPageBackground);

    // Added in this order so that the button lies under the arrow and the labels.
    auto* topLine = new View(QRectF(0, 0, w, kLineHeight), content);
    topLine->setBackgroundColor(Palette::kRowSeparator);

    m_bgBtn = new Button(QRectF(0, 0, w, kHeight), content);
    m_bgBtn->setObjectName(QStringLiteral("bgBtn"));
    m_bgBtn->setBackgroundColor(Qt::transparent);

    // The arrow starts 18 from the right edge and is 8 wide, leaving 10 to the edge.
    m_arrowImgView = new ImageView(QRectF(w - 18, 0, kArrowWidth, kHeight), content);
    m_arrowImgView->setObjectName(QStringLiteral("arrowImgView"));
    m_arrowImgView->setContentMode(ContentMode::Center);
    m_arrowImgView->setBackgroundColor(Qt::transparent);
    m_arrowImgView->setImage(ImageLibrary::named(QLatin1String(kArrowImage)));

    m_titleLab = new Label(QRectF(kMargin, 0, w / 2, kHeight), content);
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    m_titleLab->setFontSize(Metrics::kNavigationTitleFontSize);
    m_titleLab->setTextColor(Palette::kTitleText);
    m_titleLab->setTextAlignment(Qt::AlignLeft);
    m_titleLab->setBackgroundColor(Qt::transparent);

    // Starts one margin after the title and is w / 2 - 43 wide. For example, with width 375 the
    // title ends at 197.5, this label spans 207.5 to 352, and it stays clear of the arrow, which
    // starts at 357.
    m_allLab = new Label(QRectF(m_titleLab->right() + kMargin, 0, w / 2 - 43, kHeight), content);
    m_allLab->setObjectName(QStringLiteral("allLab"));
    m_allLab->setFontSize(Metrics::kBodyFontSize);
    m_allLab->setTextColor(Palette::kSectionAllText);
    m_allLab->setTextAlignment(Qt::AlignRight);
    m_allLab->setBackgroundColor(Qt::transparent);

    // The bottom line is inset by the margin on both sides, unlike the full-width top line.
    auto* bottomLine = new View(QRectF(kMargin, kHeight - kLineHeight, w - 2 * kMargin, kLineHeight), content);
    bottomLine->setBackgroundColor(Palette::kRowSeparator);
}
