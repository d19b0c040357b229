#pragma once

#include "content/activities/records/JoinWayModel.h"
#include "core/navigation/Route.h"
#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;
class NavigationController;
class ViewController;

// One join channel in a detail screen's channel table: the channel's logo, its name, its price in
// yuan at the right and an arrow. Tables give every row kRowHeight.
class JoinWayCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit JoinWayCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Loads the logo (empty until the picture arrives) and shows the name and "￥" with the price
    // as sent, never rounded.
    void setValueForCell(const JoinWayModel& channel);

    // The channel's own page in the shared web page, titled with the channel's name.
    static Route routeForChannel(const JoinWayModel& channel);
    // Opens that page on `navigation` (on the stack the user sees without one). Only an http or
    // https address opens; anything else opens nothing and answers null.
    static ViewController* openChannel(const JoinWayModel& channel, NavigationController* navigation = nullptr);

    ImageView* logoImgView() const { return m_logoImgView; }
    Label* channelLab() const { return m_channelLab; }
    Label* priceLab() const { return m_priceLab; }

    static constexpr double kRowHeight = 41;
    static constexpr const char* kReuseIdentifier = "JoinWayCellID";

private:
    void buildViews();

    ImageView* m_logoImgView = nullptr;
    Label* m_channelLab = nullptr;
    Label* m_priceLab = nullptr;
};
