#pragma once

#include "platform/ui/scroll/CollectionViewCell.h"
#include "trails/records/StarCalendarModel.h"

class Label;

// One month of the itinerary's strip: the month's text, centred; the screen colours it.
class CalendarCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit CalendarCollectionViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // The month, or an empty text for the strip's blank ends.
    void setValueForCell(const StarCalendarModel& model);

    Label* dateLab() const { return m_dateLab; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Label* m_dateLab = nullptr;
};
