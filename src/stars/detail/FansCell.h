#pragma once

#include "platform/ui/scroll/TableViewCell.h"

class Button;
class ImageView;
class Label;
struct StarFansModel;

// The row of one fan on a star's page: a round head picture, the nickname and a follow button
// (selected: the logged-in user follows the fan). The page attaches the button's action.
class FansCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit FansCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    void setValueForCell(const StarFansModel& fan);

    ImageView* headImgView() const { return m_headImgView; }
    Label* nameLab() const { return m_nameLab; }
    Button* concernBtn() const { return m_concernBtn; }

    static constexpr double kRowHeight = 70;
    static constexpr const char* kFollowImage = "btn_starpage_fans_follow.png";
    static constexpr const char* kFollowedImage = "btn_starpage_fans_followed.png";

private:
    ImageView* m_headImgView = nullptr;
    Label* m_nameLab = nullptr;
    Button* m_concernBtn = nullptr;
};
