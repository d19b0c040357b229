#pragma once

#include "content/activities/records/ActivityModel.h"
#include "platform/ui/scroll/TableViewCell.h"

class Button;
class ImageView;
class Label;

// The large activity row: the cover across the whole width with a dark strip at its foot carrying
// the title, the begin time, an "ended" mark, the place, how many want to go and a like mark; a
// price or free tag at the top left. Everything on the cover lets touches through to the row.
// Tables give every row rowHeight().
class ActivityCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit ActivityCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Fills every text, image, highlight, selection, visibility and computed frame from the
    // activity; a reused row keeps nothing of the one before.
    void setValueForCell(const ActivityModel& activity);

    // The cover's height for the screen's width, and the row's: the cover and a gap below it.
    static double coverHeight();
    static double rowHeight();

    ImageView* imgView() const { return m_imgView; }
    ImageView* tagImgView() const { return m_tagImgView; }
    Label* tagLab() const { return m_tagLab; }
    Label* titleLab() const { return m_titleLab; }
    Label* dateLab() const { return m_dateLab; }
    Label* endLab() const { return m_endLab; }
    Label* addressLab() const { return m_addressLab; }
    Label* attentionNumLab() const { return m_attentionNumLab; }
    Button* attentionBtn() const { return m_attentionBtn; }
    ImageView* placeIcon() const { return m_placeIcon; }

    static constexpr int kPlaceIconTag = 101;
    static constexpr const char* kPlaceholderImage = "act_cover_default.png";
    static constexpr const char* kReuseIdentifier = "ActivityCellID";

private:
    void buildViews();
    void buildTag(View* content);
    void buildStrip();
    // The place text: online, the province alone when the city has the same name, or both.
    static QString placeText(const ActivityModel& activity);
    // The date, the ended mark, the count, the like mark and the place, sized to their texts.
    void layoutTexts();

    ImageView* m_imgView = nullptr;
    ImageView* m_tagImgView = nullptr;
    Label* m_tagLab = nullptr;
    Label* m_titleLab = nullptr;
    Label* m_dateLab = nullptr;
    Label* m_endLab = nullptr;
    ImageView* m_placeIcon = nullptr;
    Label* m_addressLab = nullptr;
    Label* m_attentionNumLab = nullptr;
    Button* m_attentionBtn = nullptr;
};
