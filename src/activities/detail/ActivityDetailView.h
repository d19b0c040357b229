#pragma once

#include "activities/records/ActDetailModel.h"
#include "core/comments/CommentHostView.h"
#include "platform/foundation/AttributedString.h"
#include "platform/ui/View.h"
#include "platform/ui/input/TextViewDelegate.h"

class Button;
class CollectionView;
class DetailHeaderSectionView;
class EditBoxView;
class EditToolbar;
class HighlightsStripView;
class ImageView;
class Label;
class PerformerStripView;
class TableView;

// The whole content of an activity's detail screen: one comment table whose table header stacks
// the blocks that describe the activity (the cover with the title; the place, the dates and the
// join button; the performers; the organiser; the prize winners; how to join; the ticket
// channels; the description; the highlights), the detail toolbar along the bottom and the comment
// input bar waiting below the visible area.
//
// The blocks keep their order; their content decides their heights. A block without content is 0
// high and leaves no gap, every other block is followed by a 10-point gap. The stack is laid out
// again whenever the record is shown, the channel table's content size changes or the highlights
// block is shown or hidden, and the comment table then takes the head at its new height.
//
// The view holds no data and sends nothing: the screen fills it with setValueForActivityDetail(),
// serves its tables and strips and attaches its actions to the buttons.
class ActivityDetailView : public View, public CommentHostView, public TextViewDelegate
{
    Q_OBJECT
public:
    // The frame is always (0, 0, screen width, screen height - 64): the area under the navigation bar.
    explicit ActivityDetailView(QWidget* parent = nullptr);
    ~ActivityDetailView() override;

    // Fills every text, the cover, the join button and the toolbar's collect state, then stacks
    // the blocks at once.
    void setValueForActivityDetail(const ActDetailModel& model);
    // Stacks the blocks by their contents' heights (see the class comment).
    void layoutBlocks();

    // The join button's look for a record: enabled only while the activity is open for joining.
    struct JoinButtonState
    {
        bool enabled = false;
        QString title;
        QColor background;
    };
    static JoinButtonState joinButtonState(const ActDetailModel& model);
    // The place row's text: "线上活动" for an online activity, else the city (once when the
    // district has the same name), the district and the address.
    static QString placeText(const ActDetailModel& model);
    static QString dateText(const ActDetailModel& model);
    // "恭喜用户 <names joined by 、> 获奖", the names coloured; empty without winners.
    static AttributedString prizeLine(const QList<AwardsModel>& winners);

    // ---- The head ------------------------------------------------------------------------------
    View* headView() const override { return m_headView; }
    ImageView* mainImgView() const { return m_mainImgView; }
    Label* titleLab() const { return m_titleLab; }
    View* actInfoView() const { return m_actInfoView; }
    Button* locationBtn() const { return m_locationBtn; }
    Label* locationLab() const { return m_locationLab; }
    ImageView* locArrowImgView() const { return m_locArrowImgView; }
    Button* dateRow() const { return m_dateRow; }
    Label* dateLab() const { return m_dateLab; }
    Label* outDateLab() const { return m_outDateLab; }
    Button* joinBtn() const { return m_joinBtn; }
    View* actCorrelationView() const { return m_actCorrelationView; }
    PerformerStripView* performerStrip() const { return m_performerStrip; }
    View* starListView() const;
    Button* moreStarBtn() const;
    Label* performerNumLab() const;
    CollectionView* starCollectionView() const;
    // The strip's "暂无相关数据" placeholder, hidden until the screen shows it.
    Label* noPerformerLab() const;
    View* sponsorBgView() const { return m_sponsorBgView; }
    Label* sponsorLab() const { return m_sponsorLab; }
    Label* sponsorDateLab() const { return m_sponsorDateLab; }
    View* awardsView() const { return m_awardsView; }
    Label* awardsLab() const { return m_awardsLab; }
    View* joinWayView() const { return m_joinWayView; }
    Label* joinWayLab() const { return m_joinWayLab; }
    TableView* joinWayTabView() const { return m_joinWayTabView; }
    View* aboutView() const { return m_aboutView; }
    Label* aboutLab() const { return m_aboutLab; }
    HighlightsStripView* highlightsStrip() const { return m_highlightsStrip; }
    View* highlightsBgView() const;
    DetailHeaderSectionView* highlightsHeaderView() const;
    CollectionView* highlightsCollectionView() const;

    // ---- Below the head ------------------------------------------------------------------------
    TableView* commentTabView() const override { return m_commentTabView; }
    EditToolbar* editToolbar() const override { return m_editToolbar; }
    EditBoxView* editBoxView() const override { return m_editBoxView; }
    Button* maskBtn() const override { return m_maskBtn; }

    // ---- The text view's delegate ----------------------------------------------------------------
    bool textViewShouldBeginEditing(TextView*) override { return true; }
    void textViewDidChange(TextView* textView) override;

    static constexpr double kGap = 10;
    static constexpr double kTitleRowHeight = 41;
    static constexpr double kInfoHeight = 168;
    static constexpr double kHighlightsHeight = 140;
    static constexpr int kPlaceRowTag = 100;
    static constexpr int kDateRowTag = 101;
    static constexpr int kRowIconTag = 120;
    static constexpr int kRowLineTag = 121;
    static constexpr const char* kCoverPlaceholder = "act_cover_default.png";

    static double coverHeight();

private:
    void buildHead();
    void buildCover();
    void buildInfo();
    Button* makeInfoRow(int tag, double top, double height, const char* icon);
    void buildPerformers();
    void buildSponsor();
    void buildAwards();
    View* makeTextBlock(const QString& title, Label** label, const QString& name);
    void buildChannels();
    void buildHighlights();
    void buildBelowHead();

    // Sets a text block's label and block heights from its text (both 0 without text).
    static void fitTextBlock(View* block, Label* label);

    View* m_headView = nullptr;
    ImageView* m_mainImgView = nullptr;
    Label* m_titleLab = nullptr;
    View* m_actInfoView = nullptr;
    Button* m_locationBtn = nullptr;
    Label* m_locationLab = nullptr;
    ImageView* m_locArrowImgView = nullptr;
    Button* m_dateRow = nullptr;
    Label* m_dateLab = nullptr;
    Label* m_outDateLab = nullptr;
    Button* m_joinBtn = nullptr;
    View* m_actCorrelationView = nullptr;
    PerformerStripView* m_performerStrip = nullptr;
    View* m_sponsorBgView = nullptr;
    Label* m_sponsorLab = nullptr;
    Label* m_sponsorDateLab = nullptr;
    View* m_awardsView = nullptr;
    Label* m_awardsLab = nullptr;
    View* m_joinWayView = nullptr;
    Label* m_joinWayLab = nullptr;
    TableView* m_joinWayTabView = nullptr;
    View* m_aboutView = nullptr;
    Label* m_aboutLab = nullptr;
    HighlightsStripView* m_highlightsStrip = nullptr;
    TableView* m_commentTabView = nullptr;
    EditToolbar* m_editToolbar = nullptr;
    Button* m_maskBtn = nullptr;
    EditBoxView* m_editBoxView = nullptr;
};
