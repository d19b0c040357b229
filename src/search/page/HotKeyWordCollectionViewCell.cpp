/*
 * Builds one keyword chip. A single label in the content view carries the grey rounded look, and
 * the cell's own background is cleared so only the label shows. layoutSubviews sets the label to
 * the cell's bounds, so the chip follows whatever size the layout gives the cell. setValueForCell
 * only changes the text.
 */
#include "search/page/HotKeyWordCollectionViewCell.h"

#include "core/style/Palette.h"
#include "core/style/PaletteSearch.h"
#include "platform/ui/widgets/Label.h"
#include "search/records/HotKeyWordModel.h"

HotKeyWordCollectionViewCell::HotKeyWordCollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : CollectionViewCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    m_hotSearchLab = new Label(bounds(), contentView());
    m_hotSearchLab->setObjectName(QStringLiteral("hotSearchLab"));
    m_hotSearchLab->setCornerRadius(4);
    // Clipping makes the 4-point corner radius round the background colour as well.
    m_hotSearchLab->setClipsToBounds(true);
    m_hotSearchLab->setBackgroundColor(Palette::kSearchChipBackground);
    m_hotSearchLab->setTextColor(Palette::kDarkDetailText);
    m_hotSearchLab->setFontSize(kFontSize);
    m_hotSearchLab->setTextAlignment(Qt::AlignCenter);
}

void HotKeyWordCollectionViewCell::layoutSubviews() { m_hotSearchLab->setFrame(bounds()); }

void HotKeyWordCollectionViewCell::setValueForCell(const HotKeyWordModel& model) { m_hotSearchLab->setText(model.keyName); }
