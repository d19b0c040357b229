/*
 * Lays out one city row across the screen's width: a 16-point name label, and a 1-point line at y
 * 46, so it ends exactly at the 47-point row height, inset 10 on each side.
 */
#include "account/city/CityListCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Label.h"

CityListCell::CityListCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double width = Screen::width();
    m_cityLabel = new Label(QRectF(10, 15.5, width - 10, 16), contentView());
    m_cityLabel->setFontSize(16);
    m_cityLabel->setTextColor(Palette::kCityName);
    m_separateLine = new View(QRectF(10, 46, width - 20, 1), contentView());
    m_separateLine->setBackgroundColor(Palette::kCityLine);
}
