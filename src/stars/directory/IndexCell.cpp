/*
 * Builds one square cell of the index column holding a small centred letter label, whose colour
 * follows the cell's pressed state.
 */
#include "stars/directory/IndexCell.h"

#include "core/style/Palette.h"
#include "platform/ui/widgets/Label.h"

IndexCell::IndexCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setFrame(QRectF(0, 0, kSide, kSide));
    setBackgroundColor(Palette::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);

    // The label covers the whole cell, so the letter stays centred at any kSide.
    m_indexLab = new Label(QRectF(0, 0, kSide, kSide), contentView());
    m_indexLab->setObjectName(QStringLiteral("indexLab"));
    m_indexLab->setFontSize(10);
    m_indexLab->setTextColor(Palette::kHintText);
    m_indexLab->setTextAlignment(Qt::AlignCenter);
    m_indexLab->setBackgroundColor(Qt::transparent);
    m_indexLab->setText(QStringLiteral("A"));
}

void IndexCell::setHighlighted(bool highlighted, bool animated)
{
    // The base class keeps its own highlight handling; only the letter's colour changes here.
    TableViewCell::setHighlighted(highlighted, animated);
    m_indexLab->setTextColor(highlighted ? Palette::kHighlightText : Palette::kHintText);
}
