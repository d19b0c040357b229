#pragma once

#include "platform/ui/scroll/CollectionViewCell.h"
#include "content/stars/records/StarModel.h"

class ImageView;
class Label;

// One star of the performer strips on the detail screens: a round avatar with the name under
// it. Five fit across the screen; the strips size their items with the two class operations.
class StarCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit StarCollectionViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Fills the item from the star; a reused item keeps nothing of its last star.
    void setValueForStarCell(const StarModel& model);

    // (screen width - 76) / 5: five items, with 76 points left for the strip's margins and gaps.
    static double getStarCollectionViewCellWidth();
    // The avatar with 10 above, 8 between it and the name, the name's line and 10 below.
    static double getStarCollectionViewCellHeight();

    ImageView* starHeadImgView() const { return m_starHeadImgView; }
    Label* starNameLab() const { return m_starNameLab; }

    static constexpr double kNameFontSize = 15;
    static constexpr const char* kPlaceholderImage = "User_Head_Default.png";

private:
    ImageView* m_starHeadImgView = nullptr;
    Label* m_starNameLab = nullptr;
};
