/*
 * Lays out one merchandise cell from the screen width: a square picture sized for two columns with
 * gaps, a two-line title under it and a price line. It fills them from a StarAroundModel.
 */
#include "discover/around/AroundCollectionViewCell.h"

#include "core/style/Palette.h"
#include "core/style/PaletteSearch.h"
#include "core/tools/MyTools.h"
#include "discover/records/StarAroundModel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

// Two columns with 10 points at each side and between them: on a 375-point screen, (375 - 30) / 2
// = 172.5.
double AroundCollectionViewCell::pictureSide() { return (Screen::width() - 30) / 2; }

// On a 375-point screen that is 172.5 by 242.5.
QSizeF AroundCollectionViewCell::itemSize() { return QSizeF(pictureSide(), pictureSide() + 70); }

AroundCollectionViewCell::AroundCollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : CollectionViewCell(reuseIdentifier, parent)
{
    const double side = pictureSide();
    m_imgView = new ImageView(QRectF(0, 0, side, side), contentView());
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setBorderWidth(1);
    m_imgView->setBorderColor(Palette::kMerchandiseBorder);
    // Two lines of the 14-point font, measured once on a sample title that takes two lines.
    const double twoLines = MyTools::heightForTextWithTextWidth(side, QStringLiteral("明星同款周边商品明星同款周边商品明星同款周边商品明星同款"), 14);
    m_titleLab = new Label(QRectF(0, side + 8, side, twoLines), contentView());
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    m_titleLab->setNumberOfLines(2);
    m_titleLab->setFontSize(14);
    m_titleLab->setTextColor(Palette::kTitleText);
    // The price at side + 47 sits below the title's two lines, which start at side + 8.
    m_priceLab = new Label(QRectF(0, side + 47, side, 15), contentView());
    m_priceLab->setObjectName(QStringLiteral("priceLab"));
    m_priceLab->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_priceLab->setFontSize(15);
    m_priceLab->setTextColor(Palette::kHighlightText);
}

void AroundCollectionViewCell::refreshDataWithModel(const StarAroundModel& model)
{
    // Every refresh sets all three views, so a reused cell keeps nothing from its previous item.
    m_imgView->setImageWithURL(model.imgUrl, ImageLibrary::imageNamed(QStringLiteral("starAround_default")));
    m_titleLab->setText(model.title);
    m_priceLab->setText(model.price);
}
