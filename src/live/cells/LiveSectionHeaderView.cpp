/*
 * Builds the post list header's fixed look once: a 41-point strip in the page colour with
 * hairlines at top and bottom, an accent bar, the title, and a small send button that starts
 * hidden.
 */
#include "live/cells/LiveSectionHeaderView.h"

#include "core/style/Palette.h"
#include "core/style/PaletteLive.h"
#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

LiveSectionHeaderView::LiveSectionHeaderView(const QString& reuseIdentifier, QWidget* parent)
    : TableViewHeaderFooterView(reuseIdentifier, parent)
{
    const double width = Screen::width();
    setFrame(QRectF(0, 0, width, kHeight));
    setBackgroundColor(Palette::kPageBackground);
    View* content = contentView();
    content->setBackgroundColor(Palette::kPageBackground);
    // The lower hairline starts at 40.5, so its half-point height ends on the strip's bottom edge.
    for (const double y : { 0.0, kHeight - 0.5 }) {
        auto* line = new View(QRectF(0, y, width, 0.5), content);
        line->setBackgroundColor(Palette::kRowSeparator);
    }
    // Centred on the strip at (41 − 16) / 2 = 12.5 from the top; the title starts 6 points past
    // its right edge, at x 22.
    auto* bar = new View(QRectF(10, (kHeight - 16) / 2, 6, 16), content);
    bar->setBackgroundColor(Palette::kLiveAccent);
    bar->setCornerRadius(3);
    m_titleLab = new Label(QRectF(bar->right() + 6, 0, 120, kHeight), content);
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    m_titleLab->setTextColor(Palette::kTitleText);
    m_titleLab->setFontSize(18);
    m_titleLab->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLab->setText(QStringLiteral("图文直播"));
    m_pushBtn = new Button(QRectF(width - 48, 10, 38, 21), content);
    m_pushBtn->setObjectName(QStringLiteral("pushBtn"));
    m_pushBtn->setBackgroundColor(Palette::kLiveAccent);
    m_pushBtn->setCornerRadius(4);
    m_pushBtn->setTitle(QStringLiteral("发消息"));
    m_pushBtn->setTitleColor(Palette::kTextOnAccent);
    m_pushBtn->setTitleFontSize(10);
    m_pushBtn->setHidden(true);
}
