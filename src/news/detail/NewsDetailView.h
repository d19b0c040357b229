#pragma once

#include "core/comments/CommentHostView.h"
#include "news/records/NewsDetailModel.h"
#include "platform/ui/View.h"
#include "platform/ui/input/TextViewDelegate.h"

class Button;
class CollectionView;
class EditBoxView;
class EditToolbar;
class Label;
class TableView;
class WebView;

// The body of a news article's screen: one comment table whose header view stacks the head (the
// title, the view count, the date and the author or source), the article as a web page shown at
// its full height, the disclaimer with the source button (taken articles only), the performer
// strip and the related trail, activity and news tables; under the table the toolbar, the input
// bar waiting below the visible area, and the mask that closes the keyboard.
//
// The page never scrolls itself: it takes the height of its contents and scrolls with the table.
// Whenever the page's contents, the strip's hidden state or a related table's content change
// size, a layout pass stacks the blocks again; an absent block is 0 high and drops its 10-point gap.
class NewsDetailView : public View, public CommentHostView, public TextViewDelegate
{
    Q_OBJECT
public:
    // The frame is always (0, 0, screen width, screen height - 64).
    explicit NewsDetailView(QWidget* parent = nullptr);
    ~NewsDetailView() override;

    // Fills the head, the disclaimer's visibility and the collect button from the article.
    void setValueForNewsDetail(const NewsDetailModel& model);
    // Stacks every block again for the present sizes.
    void layoutPass();

    // The view-count text: the count, or "99999+" above 99999.
    static QString scanCountText(const QString& scanCount);
    // The month and day of a year-first time: up to 5 characters from index 5.
    static QString dateText(const QString& publishTime);

    View* headView() const override { return m_headView; }
    View* whiteBlock() const { return m_whiteBlock; }
    View* infoLine() const { return m_infoLine; }
    Label* titleLab() const { return m_titleLab; }
    Label* scanNumLab() const { return m_scanNumLab; }
    Label* dateLab() const { return m_dateLab; }
    Label* editorLab() const { return m_editorLab; }
    View* originalMark() const { return m_originalMark; }
    WebView* webView() const { return m_webView; }
    View* sourceBgView() const { return m_sourceBgView; }
    Button* sourceTextBtn() const { return m_sourceTextBtn; }
    CollectionView* correlationStarCollectionView() const { return m_correlationStarCollectionView; }
    TableView* correlationStarTrailTabView() const { return m_correlationStarTrailTabView; }
    TableView* correlationActivityTabView() const { return m_correlationActivityTabView; }
    TableView* correlationNewsTabView() const { return m_correlationNewsTabView; }
    TableView* commentTabView() const override { return m_commentTabView; }
    EditToolbar* editToolbar() const override { return m_editToolbar; }
    EditBoxView* editBoxView() const override { return m_editBoxView; }
    Button* maskBtn() const override { return m_maskBtn; }

    // The strip's full height: one row of star cells under its 45-point header.
    static double stripHeight();

    bool textViewShouldBeginEditing(TextView*) override { return true; }
    void textViewDidChange(TextView* textView) override;

    static constexpr double kGap = 10;
    static constexpr int kWhiteBlockTag = 101;
    static constexpr int kInfoLineTag = 102;

private:
    void buildHead();
    void buildSource();
    void buildRelations();
    TableView* makeRelationTable(double top, double height, const QString& name);
    void buildBelowHead();
    void watchSizes();
    void webContentsSizeChanged(const QSizeF& size);

    View* m_headView = nullptr;
    View* m_whiteBlock = nullptr;
    Label* m_titleLab = nullptr;
    View* m_infoLine = nullptr;
    Label* m_scanNumLab = nullptr;
    Label* m_dateLab = nullptr;
    Label* m_editorLab = nullptr;
    View* m_originalMark = nullptr;
    WebView* m_webView = nullptr;
    View* m_sourceBgView = nullptr;
    Button* m_sourceTextBtn = nullptr;
    CollectionView* m_correlationStarCollectionView = nullptr;
    TableView* m_correlationStarTrailTabView = nullptr;
    TableView* m_correlationActivityTabView = nullptr;
    TableView* m_correlationNewsTabView = nullptr;
    TableView* m_commentTabView = nullptr;
    EditToolbar* m_editToolbar = nullptr;
    EditBoxView* m_editBoxView = nullptr;
    Button* m_maskBtn = nullptr;
    bool m_inLayout = false;
};
