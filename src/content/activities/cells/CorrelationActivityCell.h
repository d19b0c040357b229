#pragma once

#include "content/activities/records/ActivityModel.h"
#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;

// The compact activity row of detail screens and personal lists: a small cover at the left, the
// title in up to two lines, the begin time, the place and how many want to go at the right, a
// hairline below. Tables give every row kRowHeight.
class CorrelationActivityCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit CorrelationActivityCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Fills every text, image and computed frame from the activity; a reused row keeps nothing of
    // the one before.
    void setValueForCellWithModel(const ActivityModel& activity);

    ImageView* imgView() const { return m_imgView; }
    Label* titleLab() const { return m_titleLab; }
    Label* dateLab() const { return m_dateLab; }
    Label* addressLab() const { return m_addressLab; }
    Label* attentionNumLab() const { return m_attentionNumLab; }
    ImageView* addressIconImg() const { return m_addressIconImg; }

    static constexpr double kRowHeight = 100;
    static constexpr const char* kPlaceholderImage = "User_Head_Default.png";
    static constexpr const char* kOnlineImage = "icon_eventlist_online";
    static constexpr const char* kPlaceImage = "trail_icon_locatio";
    static constexpr const char* kReuseIdentifier = "CorrelationActivityCellID";

private:
    void buildViews();

    ImageView* m_imgView = nullptr;
    Label* m_titleLab = nullptr;
    Label* m_dateLab = nullptr;
    Label* m_addressLab = nullptr;
    Label* m_attentionNumLab = nullptr;
    ImageView* m_addressIconImg = nullptr;
};
