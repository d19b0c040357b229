/*
 * Builds and fills one row of the place picker. The constructor lays out every subview once, sized
 * from the screen width, with the tick hidden. loadCellDataWithName then only sets the two texts,
 * shows the tick when both name and detail equal the place the tip form holds, and narrows the
 * texts while the tick shows.
 */
#include "trails/tips/FindAddressListCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

FindAddressListCell::FindAddressListCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kRowHeight));
    setSelectionStyle(SelectionStyle::None);
    View* content = contentView();
    m_addressIcon = new ImageView(QRectF(10, 16, 20, 20), content);
    m_addressIcon->setImage(ImageLibrary::named(QStringLiteral("icon_location")));
    // The texts start 40 points in (the icon's x of 10 plus its width of 20, then a gap of 10) and
    // are w − 50 wide, so they end 10 points short of the right edge.
    m_addressNameLab = new Label(QRectF(m_addressIcon->right() + 10, 10, w - 50, 15), content);
    m_addressNameLab->setObjectName(QStringLiteral("addressNameLab"));
    m_addressNameLab->setTextColor(Palette::kRowTitleText);
    m_addressNameLab->setFontSize(15);
    m_addressDetailLab = new Label(QRectF(m_addressNameLab->left(), m_addressNameLab->bottom() + 5, m_addressNameLab->frameWidth(), 12), content);
    m_addressDetailLab->setObjectName(QStringLiteral("addressDetailLab"));
    m_addressDetailLab->setTextColor(Palette::kSecondaryText);
    m_addressDetailLab->setFontSize(12);
    m_selectImg = new ImageView(QRectF(w - 30, 18.5, 20, 15), content);
    m_selectImg->setObjectName(QStringLiteral("selectImg"));
    m_selectImg->setImage(ImageLibrary::named(QStringLiteral("icon_task_signin_pre")));
    m_selectImg->setHidden(true);
    m_separateLine = new View(QRectF(m_addressNameLab->left(), 51.5, m_addressNameLab->frameWidth(), 0.5), content);
    m_separateLine->setBackgroundColor(Palette::kSeparator);
}

void FindAddressListCell::loadCellDataWithName(const QString& name, const QString& address, const QString& oldAdsName, const QString& oldAdsDetail)
{
    const double w = Screen::width();
    m_addressNameLab->setText(name);
    m_addressDetailLab->setText(address);
    // Both strings must match. setHidden runs on every load, so a reused row that was ticked for
    // an earlier place loses its tick here.
    const bool chosen = name == oldAdsName && address == oldAdsDetail;
    m_selectImg->setHidden(!chosen);
    // A ticked row keeps its texts clear of the tick.
    m_addressNameLab->setWidth(chosen ? w - 50 - (m_addressIcon->frameWidth() + 10) : w - 50);
    // The detail line copies the name's width, so both lines always end at the same place.
    m_addressDetailLab->setWidth(m_addressNameLab->frameWidth());
}
