/*
 * Shows one month of the strip as a centred label covering the whole cell; setting a model only
 * replaces the label's text.
 */
#include "trails/itinerary/CalendarCollectionViewCell.h"

#include "core/style/Palette.h"
#include "platform/ui/widgets/Label.h"

CalendarCollectionViewCell::CalendarCollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : CollectionViewCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    m_dateLab = new Label(contentView()->bounds(), contentView());
    m_dateLab->setObjectName(QStringLiteral("dateLab"));
    m_dateLab->setFontSize(14);
    m_dateLab->setTextAlignment(Qt::AlignCenter);
    m_dateLab->setBackgroundColor(Qt::transparent);
    m_dateLab->setTextColor(Palette::kRowTitleText);
}

void CalendarCollectionViewCell::setValueForCell(const StarCalendarModel& model) { m_dateLab->setText(model.holdTime); }

void CalendarCollectionViewCell::resizeEvent(QResizeEvent* event)
{
    CollectionViewCell::resizeEvent(event);
    // The label was sized from the content's bounds at construction, and refitting here keeps it
    // covering the cell once the layout gives the real size.
    m_dateLab->setFrame(QRectF(QPointF(0, 0), frameSizeF()));
}
