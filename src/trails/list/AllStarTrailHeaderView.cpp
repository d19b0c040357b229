/*
 * Builds the list's section header: a caption label centred between two thin horizontal lines on
 * the page background, as wide as the screen. The controller sets the caption through titleLab().
 */
#include "trails/list/AllStarTrailHeaderView.h"

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Label.h"

namespace {
constexpr double kLineWidth = 75;
constexpr double kLabelWidth = 50;
constexpr double kGap = 8;
// The two lines, the label and the gaps between them, centred as one group.
constexpr double kGroupWidth = 2 * kLineWidth + kLabelWidth + 2 * kGap;

View* makeLine(View* parent, double x)
{
    // Half a point tall at y 16, the vertical middle of the label, which runs from 10 to 22.
    auto* line = new View(QRectF(x, 16, kLineWidth, 0.5), parent);
    line->setBackgroundColor(Palette::kSectionLine);
    return line;
}
} // namespace

AllStarTrailHeaderView::AllStarTrailHeaderView(const QString& reuseIdentifier, QWidget* parent)
    : TableViewHeaderFooterView(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kHeight));
    contentView()->setBackgroundColor(Palette::kPageBackground);

    // Left edge of the centred group. With kGroupWidth 216 on a 375-point screen it is 79.5, the
    // label starts at 162.5 and the right line at 220.5, leaving 79.5 on each side.
    View* leftLine = makeLine(contentView(), (w - kGroupWidth) / 2);
    m_titleLab = new Label(QRectF(leftLine->right() + kGap, 10, kLabelWidth, 12), contentView());
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    m_titleLab->setFontSize(Metrics::kCaptionFontSize);
    m_titleLab->setTextColor(Palette::kTitleText);
    m_titleLab->setTextAlignment(Qt::AlignHCenter);
    m_titleLab->setBackgroundColor(Qt::transparent);
    makeLine(contentView(), m_titleLab->right() + kGap);
}
