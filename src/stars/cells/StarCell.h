#pragma once

#include "platform/ui/scroll/TableViewCell.h"
#include "content/stars/records/StarModel.h"

class ImageView;
class Label;

// The row of one star in the star lists (the directory, the performer list): a round head
// picture and the name. Lists give it a height of kRowHeight.
class StarCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit StarCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Fills the row from the star; a reused row keeps nothing of its last star.
    void setCellValueFromModel(const StarModel& model);

    ImageView* headImgView() const { return m_headImgView; }
    Label* nameLab() const { return m_nameLab; }

    static constexpr double kRowHeight = 80;
    static constexpr double kNameFontSize = 16;
    static constexpr const char* kPlaceholderImage = "User_Head_Default.png";

private:
    ImageView* m_headImgView = nullptr;
    Label* m_nameLab = nullptr;
};
