#pragma once

#include "platform/foundation/AttributedString.h"
#include "platform/ui/View.h"
#include "trails/records/StarTravelModel.h"

class Button;
class CollectionView;
class ImageView;
class Label;
class ScrollView;

// The itinerary's content: the latest-trip summary (only when the star has trips from this month
// on), the month strip with its two separators, the pages of the month lists and the follow bar,
// which waits below the view until the follow state is known.
class TravelView : public View
{
    Q_OBJECT
public:
    // The frame's size is replaced by the screen's width and its height under the navigation bar.
    TravelView(const QRectF& frame, const QString& starName, bool hasNewTravel, QWidget* parent = nullptr);

    // Fills the summary block with a trip and centres its lines.
    void setValueForLastTravel(const StarTravelModel& travel);
    // Slides the follow bar in, titled for following (false) or unfollowing (true).
    void showBottomViewByStarIsFocused(bool focused);

    // The summary block; null without it.
    Button* headBtn() const { return m_headBtn; }
    Label* dateLab() const { return m_dateLab; }
    Label* titleLab() const { return m_titleLab; }
    Label* starLab() const { return m_starLab; }
    Label* addressLab() const { return m_addressLab; }
    ImageView* starIcon() const { return m_starIcon; }
    ImageView* addressIcon() const { return m_addressIcon; }
    CollectionView* calendarCollectionView() const { return m_calendarCollectionView; }
    ScrollView* travelScrollView() const { return m_travelScrollView; }
    View* bottomView() const { return m_bottomView; }
    Button* attentionBtn() const { return m_attentionBtn; }
    const AttributedString& noAttentionAttStr() const { return m_noAttentionAttStr; }
    const AttributedString& attentionAttStr() const { return m_attentionAttStr; }

    static constexpr double kFollowBarHeight = 49;

private:
    void buildSummary();
    void buildStrip(double top);
    void buildFollowBar();
    static AttributedString followText(const QString& lead, const QString& starName);

    QString m_starName;
    Button* m_headBtn = nullptr;
    Label* m_dateLab = nullptr;
    Label* m_titleLab = nullptr;
    Label* m_starLab = nullptr;
    Label* m_addressLab = nullptr;
    ImageView* m_starIcon = nullptr;
    ImageView* m_addressIcon = nullptr;
    CollectionView* m_calendarCollectionView = nullptr;
    ScrollView* m_travelScrollView = nullptr;
    View* m_bottomView = nullptr;
    Button* m_attentionBtn = nullptr;
    AttributedString m_noAttentionAttStr;
    AttributedString m_attentionAttStr;
};
