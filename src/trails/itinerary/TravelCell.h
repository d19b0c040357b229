#pragma once

#include "platform/ui/scroll/TableViewCell.h"
#include "trails/records/StarTravelModel.h"

class ImageView;
class Label;

// One trip of a month list, hanging on the list's vertical time line: the trip's tag icon on the
// line, the weekday and date above a speech-bubble frame holding the title, the stars and the city.
class TravelCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit TravelCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    static constexpr double kRowHeight = 110;

    void setValueForCell(const StarTravelModel& model);

    ImageView* iconImgView() const { return m_iconImgView; }
    Label* dateLab() const { return m_dateLab; }
    ImageView* contentBgImgView() const { return m_contentBgImgView; }
    Label* titleLab() const { return m_titleLab; }
    ImageView* starIconImgView() const { return m_starIconImgView; }
    Label* starLab() const { return m_starLab; }
    ImageView* locationIconImgView() const { return m_locationIconImgView; }
    Label* addressLab() const { return m_addressLab; }

private:
    void buildViews();

    ImageView* m_iconImgView = nullptr;
    Label* m_dateLab = nullptr;
    ImageView* m_contentBgImgView = nullptr;
    Label* m_titleLab = nullptr;
    ImageView* m_starIconImgView = nullptr;
    Label* m_starLab = nullptr;
    ImageView* m_locationIconImgView = nullptr;
    Label* m_addressLab = nullptr;
};
