/*
 * Builds a plain grey row of fixed height, with no selection style, no accessory and no content.
 */
#include "home/feeds/NewNewsCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"

NewNewsCell::NewNewsCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setFrame(QRectF(0, 0, Screen::width(), kRowHeight));
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    setBackgroundColor(Palette::kGreyPageBackground);
}
