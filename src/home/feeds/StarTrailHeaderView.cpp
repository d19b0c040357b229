/*
 * Builds a fixed-height section header with hairlines at the top and bottom, a transparent
 * full-size button for taps, an icon on the left, an arrow on the right and a title between them.
 * The views are added in this order so the icons and title sit above the button, and the icons let
 * mouse events through to it.
 */
#include "home/feeds/StarTrailHeaderView.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

StarTrailHeaderView::StarTrailHeaderView(const QString& reuseIdentifier, QWidget* parent)
    : TableViewHeaderFooterView(reuseIdentifier, parent)
{
    const double w = Screen::width();
    const double h = kHeight;
    setFrame(QRectF(0, 0, w, h));
    View* content = contentView();
    content->setBackgroundColor(Palette::kPageBackground);

    // The top line is added before the button, and the button is transparent, so the line stays
    // visible beneath it.
    auto* topLine = new View(QRectF(0, 0, w, 0.5), content);
    topLine->setBackgroundColor(Palette::kRowSeparator);
    m_sectionBgBtn = new Button(QRectF(0, 0, w, h), content);
    m_sectionBgBtn->setObjectName(QStringLiteral("sectionBgBtn"));
    m_sectionBgBtn->setBackgroundColor(Qt::transparent);

    m_iconImgView = new ImageView(QRectF(10, 0, 19, h), content);
    m_iconImgView->setObjectName(QStringLiteral("iconImgView"));
    m_iconImgView->setImage(ImageLibrary::named(QStringLiteral("Icon_StarTrail_Recommend.png")));
    m_iconImgView->setContentMode(ContentMode::Center);
    m_iconImgView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The 8-point arrow ends 10 points from the right edge.
    m_arrowImgView = new ImageView(QRectF(w - 18, 0, 8, h), content);
    m_arrowImgView->setObjectName(QStringLiteral("arrowImgView"));
    m_arrowImgView->setImage(ImageLibrary::named(QStringLiteral("Icon_StarTrail_Arrow.png")));
    m_arrowImgView->setContentMode(ContentMode::Center);
    m_arrowImgView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The title starts 7 points after the icon, at x = 36, and is w - 64 wide, so it ends at w -
    // 28, clear of the arrow at w - 18.
    m_titleLab = makeLabel(content, QRectF(m_iconImgView->right() + 7, 0, w - m_iconImgView->right() - 35, h),
        { .fontSize = 14, .color = Palette::kTitleText, .name = "titleLab" });

    // The bottom line fills the last half point of the 41-point header.
    auto* bottomLine = new View(QRectF(0, h - 0.5, w, 0.5), content);
    bottomLine->setBackgroundColor(Palette::kRowSeparator);
}
