/*
 * Lays out a fixed-height row for the security list: an arrow at the right edge, an icon, a title
 * on the left and a right-aligned detail, each as high as the row, plus a hairline along the
 * bottom. The list fills in the icon and texts and hides the line on the last row.
 */
#include "account/security/BindingPhoneCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

BindingPhoneCell::BindingPhoneCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    // Title and detail share what is left after the 33-point icon side and 38 for the arrow side,
    // halved: at width 375, (375 - 71) / 2 = 152.
    const double titleWidth = (w - 33 - 38) / 2;
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Palette::kStripBackground);
    contentView()->setBackgroundColor(Palette::kStripBackground);

    auto* arrow = new ImageView(QRectF(w - 18, 0, 8, kRowHeight), contentView());
    arrow->setContentMode(ContentMode::AspectFit);
    arrow->setImage(ImageLibrary::imageNamed(QStringLiteral("my_cell_arrow.png")));
    m_iconImgView = new ImageView(QRectF(10, 0, 23, kRowHeight), contentView());
    m_iconImgView->setContentMode(ContentMode::AspectFit);
    m_titleLab = new Label(QRectF(43, 0, titleWidth, kRowHeight), contentView());
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    m_titleLab->setTextColor(Palette::kRowTitleText);
    m_titleLab->setFontSize(16);
    // Starts titleWidth left of the arrow and is 10 narrower, so its text ends 10 before the
    // arrow.
    m_detailLab = new Label(QRectF(arrow->left() - titleWidth, 0, titleWidth - 10, kRowHeight), contentView());
    m_detailLab->setObjectName(QStringLiteral("detailLab"));
    m_detailLab->setTextColor(Palette::kFieldText);
    m_detailLab->setFontSize(16);
    m_detailLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // At y 46.5 and 0.5 high it fills the last half point of the 47-point row.
    m_separatorLine = new View(QRectF(10, 46.5, w - 20, 0.5), contentView());
    m_separatorLine->setBackgroundColor(Palette::kSeparator);
}
