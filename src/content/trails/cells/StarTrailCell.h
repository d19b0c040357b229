#pragma once

#include "platform/ui/scroll/TableViewCell.h"
#include "content/trails/records/StarTrailModel.h"

class ImageView;
class Label;

// The row that shows one trail in every trail list: picture, title, how many want to go, the
// star line, the date and the city. Lists give it a height of kRowHeight.
class StarTrailCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit StarTrailCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Fills every view of the row from the trail; a reused row keeps nothing of its last trail.
    void setValueForCell(const StarTrailModel& model);

    // The star line for star names joined by ",": beyond three names, the first three and the
    // number of names ("a,b,c等共5位"); three or fewer as they are. Empty names count.
    static QString starLineForStarIDs(const QString& starIDs);

    ImageView* imgView() const { return m_imgView; }
    Label* titleLab() const { return m_titleLab; }
    Label* starLab() const { return m_starLab; }
    Label* dateLab() const { return m_dateLab; }
    Label* addressLab() const { return m_addressLab; }
    Label* attentionNumLab() const { return m_attentionNumLab; }

    static constexpr double kRowHeight = 102;
    static constexpr const char* kPlaceholderImage = "startrail_list_default.png";

private:
    void buildViews();

    ImageView* m_imgView = nullptr;
    Label* m_titleLab = nullptr;
    Label* m_starLab = nullptr;
    Label* m_dateLab = nullptr;
    Label* m_addressLab = nullptr;
    Label* m_attentionNumLab = nullptr;
};
