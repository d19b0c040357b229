#pragma once

#include "content/trails/records/StarTrailDetailModel.h"
#include "core/comments/CommentHostView.h"
#include "platform/ui/View.h"
#include "platform/ui/input/TextViewDelegate.h"

#include <QList>

class Button;
class CollectionView;
class DetailHeaderSectionView;
class EditBoxView;
class EditToolbar;
class HighlightsStripView;
class ImageView;
class Label;
class PerformerStripView;
class ScrollView;
class TableView;

// The whole content of a trail's detail screen: one comment table whose table header is a tall
// stack of blocks (the cover with the title and the follower count, the date and location bars
// over the cover's bottom edge, the performers strip, the tipster, the synopsis, the join
// channels, the related news, the highlights, the recommended trail and the recommended
// activity), the detail toolbar along the bottom and the comment input bar waiting below the
// visible area.
//
// The blocks are built once at fixed sizes; then their content decides their heights. A list
// table takes the height of its content (0 when it has nothing to show), a block without content
// is 0 high, and every block that changes its frame moves the blocks below it, each 10 points
// under the bottom of the one above (0 points under a block that is 0 high). The chain runs on the
// views' own frame-changed and content-size-changed signals: a change anywhere restacks the blocks
// below it in one pass, and the table header, which the comment table then takes at its new
// height, follows once at its end.
//
// The screen owns the data: it fills the head with setValueForStarTrailDetail(), serves the
// tables and collections and attaches its actions to the buttons.
class TraceDetailView : public View, public CommentHostView, public TextViewDelegate
{
    Q_OBJECT
public:
    // The frame is always (0, 0, screen width, screen height - 64): the view lies under the
    // navigation bar.
    explicit TraceDetailView(QWidget* parent = nullptr);
    ~TraceDetailView() override;

    // Fills the head and the toolbar's collect state, every text anew.
    void setValueForStarTrailDetail(const StarTrailDetailModel& model);

    // ---- The head ------------------------------------------------------------------------------
    View* headView() const override { return m_headView; }
    ImageView* headImgView() const { return m_headImgView; }
    Label* titleLab() const { return m_titleLab; }
    Label* attentionNumLab() const { return m_attentionNumLab; }
    View* dateView() const { return m_dateView; }
    Label* dateLab() const { return m_dateLab; }
    Button* locationBtn() const { return m_locationBtn; }
    Label* locationLab() const { return m_locationLab; }
    PerformerStripView* performerStrip() const { return m_performerStrip; }
    View* starListView() const;
    Button* moreStarBtn() const;
    Label* performerNumLab() const;
    CollectionView* starCollectionView() const;
    // The strip's "暂无相关数据" notice, hidden until the screen shows it.
    Label* noPerformerLab() const;
    Button* brokeUserBtn() const { return m_brokeUserBtn; }
    Button* brokeUserHeadBtn() const { return m_brokeUserHeadBtn; }
    Label* brokeUserNameLab() const { return m_brokeUserNameLab; }
    Label* brokeTextLab() const { return m_brokeTextLab; }
    Label* rewardsLab() const { return m_rewardsLab; }
    View* aboutView() const { return m_aboutView; }
    Label* aboutLab() const { return m_aboutLab; }
    TableView* joinWayTabView() const { return m_joinWayTabView; }
    TableView* relatedNewsTabView() const { return m_relatedNewsTabView; }
    HighlightsStripView* highlightsStrip() const { return m_highlightsStrip; }
    View* highlightsBgView() const;
    DetailHeaderSectionView* highlightsHeaderView() const;
    CollectionView* highlightsCollectionView() const;
    TableView* recStarTrailTabView() const { return m_recStarTrailTabView; }
    TableView* recActivityTabView() const { return m_recActivityTabView; }

    // ---- Below the head ------------------------------------------------------------------------
    TableView* commentTabView() const override { return m_commentTabView; }
    EditToolbar* editToolbar() const override { return m_editToolbar; }
    Button* maskBtn() const override { return m_maskBtn; }
    // Made when first asked for: it waits out of sight until the user writes.
    EditBoxView* editBoxView() const override;
    void whenEditBoxViewMade(std::function<void(EditBoxView*)> use) override;

    // The stacked blocks under the location bar, top to bottom: each moves the next.
    QList<View*> chainedBlocks() const;
    // The lists and strips inside the head. Each makes rows and items only for the part of it
    // that the comment table shows, and the rest when the user scrolls to them.
    QList<ScrollView*> nestedLists() const;

    // ---- The text view's delegate ----------------------------------------------------------------
    bool textViewShouldBeginEditing(TextView* textView) override { return true; }
    void textViewDidChange(TextView* textView) override;

    static constexpr double kGap = 10;
    static constexpr double kBarHeight = 42;
    static constexpr double kHeaderHeight = 41;
    static constexpr double kHighlightsHeight = 140; // the highlights strip's own height
    static constexpr int kLocationIconTag = 101;
    static constexpr int kLocationArrowTag = 102;
    static constexpr const char* kCoverPlaceholder = "startrail_cover_default.png";

    static double coverHeight();

private:
    void buildHead();
    void buildCover();
    void buildDateAndLocation();
    void buildPerformerStrip();
    void buildTipster();
    void buildSynopsis();
    void buildHighlights();
    TableView* makeListTable(double top, double height, const QString& name);
    void buildBelowHead();
    EditBoxView* makeEditBoxView();
    void chainBlocks();
    void blockFrameChanged(int index);
    void headBottomChanged();
    void exposeNestedLists();

    void fillTitle(const QString& title);
    void fillLocation(const StarTrailDetailModel& model);
    void fillTipster(const StarTrailDetailModel& model);
    void fillSynopsis(const QString& synopsisInfo);

    View* m_headView = nullptr;
    ImageView* m_headImgView = nullptr;
    Label* m_titleLab = nullptr;
    Label* m_attentionNumLab = nullptr;
    View* m_dateView = nullptr;
    Label* m_dateLab = nullptr;
    Button* m_locationBtn = nullptr;
    Label* m_locationLab = nullptr;
    PerformerStripView* m_performerStrip = nullptr;
    Button* m_brokeUserBtn = nullptr;
    Button* m_brokeUserHeadBtn = nullptr;
    Label* m_brokeUserNameLab = nullptr;
    Label* m_brokeTextLab = nullptr;
    Label* m_rewardsLab = nullptr;
    View* m_aboutView = nullptr;
    Label* m_aboutLab = nullptr;
    TableView* m_joinWayTabView = nullptr;
    TableView* m_relatedNewsTabView = nullptr;
    HighlightsStripView* m_highlightsStrip = nullptr;
    TableView* m_recStarTrailTabView = nullptr;
    TableView* m_recActivityTabView = nullptr;
    TableView* m_commentTabView = nullptr;
    EditToolbar* m_editToolbar = nullptr;
    Button* m_maskBtn = nullptr;
    EditBoxView* m_editBoxView = nullptr;
    QList<std::function<void(EditBoxView*)>> m_editBoxViewUses;
    // Set while one pass restacks the blocks below a block that changed.
    bool m_restacking = false;
};
