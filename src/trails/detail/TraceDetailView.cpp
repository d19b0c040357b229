/*
 * Builds the trail detail screen and keeps its layout in step with its content. A head view stacks
 * the cover with its title, the date and location bars, the performer strip, the tipster row, the
 * synopsis, four non-scrolling list tables and the highlights strip; it is the table header of the
 * comment table, under which sit the edit toolbar, a hidden full-screen mask button and an edit
 * box made on first use. The blocks from the performer strip down form a chain: when one changes
 * its frame, those below it move up or down, the head takes the new height and every nested list
 * learns which part of it the comment table shows. setValueForStarTrailDetail fills and resizes
 * the blocks, and those size changes drive the chain.
 */
#include "trails/detail/TraceDetailView.h"

#include "content/stars/strips/HighlightsStripView.h"
#include "content/stars/strips/PerformerStripView.h"
#include "core/comments/DetailHeaderSectionView.h"
#include "core/comments/EditBoxView.h"
#include "core/comments/EditToolbar.h"
#include "core/records/LineBreakMarkup.h"
#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemFont.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/Decorated.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "trails/detail/TraceCollectToggle.h"

#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <utility>

namespace {

// Thickness of the hairlines drawn at the bottom of the date bar and the synopsis heading.
constexpr double kLineHeight = 0.5;
constexpr double kTitleFontSize = 24;
constexpr double kTitleInset = 30;
constexpr double kTitleToCount = 13;
// The two bars laid over the cover's bottom edge; the title is centred in what they leave.
constexpr double kBarsOverCover = 84;
// Top of the synopsis text inside its block, below the heading row.
constexpr double kSynopsisTextTop = 51;
// Added to the measured location text height; the bar still never goes below kBarHeight.
constexpr double kLocationTextPadding = 27;
// Room kept free at the right edge of the tipster row for its arrow.
constexpr double kTipsterArrowRoom = 23;
// Heights the list tables start with; chainBlocks fits each to its content.
constexpr double kInitialJoinWayHeight = 164;
constexpr double kInitialRelatedNewsHeight = 257;
constexpr double kInitialRecStarTrailHeight = 143;
constexpr double kInitialRecActivityHeight = 141;

// An address that starts with this placeholder, and is at least three characters long, is left out
// of the location text.
const QString kPlaceholderAddress = QStringLiteral("待补充");
const QString kLineBreakMarkup = QStringLiteral("<br/>");

// The bounding height of bold text at `width`, at most `maxHeight`, as the phone measures it.
double boldTextHeight(const QString& text, qreal fontSize, double width, double maxHeight)
{
    // Empty text is 0 high without laying anything out.
    if (text.isEmpty())
        return 0;
    QTextLayout layout(TextMetrics::withLineSeparators(text), SystemFont::boldOfSize(fontSize));
    QTextOption option;
    // Breaks at word boundaries, and inside a word only when the word alone is wider than the
    // line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // The height of the laid-out text, capped at maxHeight.
    return TextMetrics::layoutInBox(layout, QSizeF(width, maxHeight)).height();
}

// A real child widget, unlike the decorations below; it is used where the icon must be found by
// tag and resized later. With no interaction it leaves taps to the button it sits in.
ImageView* makeIcon(const QRectF& frame, QWidget* parent, const char* image, ContentMode mode)
{
    auto* icon = new ImageView(frame, parent);
    icon->setImage(ImageLibrary::named(QString::fromLatin1(image)));
    icon->setContentMode(mode);
    icon->setUserInteractionEnabled(false);
    return icon;
}

// Icons and hairlines that never take a touch are drawn by the block they sit in: a widget each
// would be made, polished and painted on its own every time a trail opens.
template<typename Block>
void addIcon(Decorated<Block>* block, const QRectF& frame, const char* image, ContentMode mode)
{
    block->addDecoration(frame, ImageLibrary::named(QString::fromLatin1(image)), mode);
}

template<typename Block>
void addLine(Decorated<Block>* block, const QRectF& frame)
{
    // A hairline is a rectangle filled with the placeholder colour.
    block->addDecoration(frame, Palette::kPicturePlaceholder);
}

// A block that has collapsed to 0 high takes no gap below it, so a missing tipster, synopsis or
// empty list leaves no blank space.
double gapBelow(const View* block) { return block->frameHeight() > 0 ? TraceDetailView::kGap : 0; }

} // namespace

// The view fills the screen below the navigation bar.
TraceDetailView::TraceDetailView(QWidget* parent)
    : View(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), parent)
{
    setObjectName(QStringLiteral("traceDetailView"));
    setBackgroundColor(Palette::kGreyPageBackground);
    // The head must exist before buildBelowHead gives it to the comment table, and chainBlocks
    // connects both, so it comes after them.
    buildHead();
    buildBelowHead();
    chainBlocks();
    setUpCommentInput(this);
}

TraceDetailView::~TraceDetailView()
{
    NotificationCenter::defaultCenter()->removeObserver(this);
    // The subviews go after this part of the view: what they announce while going reaches it no more.
    m_commentTabView->disconnect(this);
    // Each chained block stops reporting frame changes to this view, so no restacking runs during
    // teardown.
    for (View* block : chainedBlocks())
        block->disconnect(this);
}

// These accessors hand out the strips' own subviews, so callers fill them directly.
View* TraceDetailView::starListView() const { return m_performerStrip; }
Button* TraceDetailView::moreStarBtn() const { return m_performerStrip->moreStarBtn(); }
Label* TraceDetailView::performerNumLab() const { return m_performerStrip->performerNumLab(); }
CollectionView* TraceDetailView::starCollectionView() const { return m_performerStrip->starCollectionView(); }
Label* TraceDetailView::noPerformerLab() const { return m_performerStrip->noPerformerLab(); }
View* TraceDetailView::highlightsBgView() const { return m_highlightsStrip; }
DetailHeaderSectionView* TraceDetailView::highlightsHeaderView() const { return m_highlightsStrip->highlightsHeaderView(); }
CollectionView* TraceDetailView::highlightsCollectionView() const { return m_highlightsStrip->highlightsCollectionView(); }

// The cover keeps a 375:283 shape; on a 375-point-wide screen it is 283 high.
double TraceDetailView::coverHeight() { return Screen::width() * 283 / 375; }

// The order is the stacking order from top to bottom: blockFrameChanged moves each block under the
// one before it here, so the indexes it is given follow this list.
QList<View*> TraceDetailView::chainedBlocks() const
{
    return { m_performerStrip, m_brokeUserBtn, m_aboutView, m_joinWayTabView, m_relatedNewsTabView, m_highlightsStrip, m_recStarTrailTabView,
        m_recActivityTabView };
}

// The scroll views inside the head whose visible part exposeNestedLists keeps up to date.
QList<ScrollView*> TraceDetailView::nestedLists() const
{
    return { starCollectionView(), m_joinWayTabView, m_relatedNewsTabView, highlightsCollectionView(), m_recStarTrailTabView, m_recActivityTabView };
}

// ---- Building -----------------------------------------------------------------------------------

void TraceDetailView::buildHead()
{
    // The head starts 0 high and takes its height once every block is placed.
    const double w = Screen::width();
    m_headView = new View(QRectF(0, 0, w, 0));
    m_headView->setObjectName(QStringLiteral("headView"));
    m_headView->setBackgroundColor(Qt::transparent);
    // Each build step places its block under the bottom of the block built before it, so the order
    // of these calls is the order on screen.
    buildCover();
    buildDateAndLocation();
    buildPerformerStrip();
    buildTipster();
    buildSynopsis();
    m_joinWayTabView = makeListTable(m_aboutView->bottom() + kGap, kInitialJoinWayHeight, QStringLiteral("joinWayTabView"));
    m_joinWayTabView->setRowHeight(41);
    m_relatedNewsTabView = makeListTable(m_joinWayTabView->bottom() + kGap, kInitialRelatedNewsHeight, QStringLiteral("relatedNewsTabView"));
    buildHighlights();
    m_recStarTrailTabView = makeListTable(m_highlightsStrip->bottom() + kGap, kInitialRecStarTrailHeight, QStringLiteral("recStarTrailTabView"));
    m_recActivityTabView = makeListTable(m_recStarTrailTabView->bottom() + kGap, kInitialRecActivityHeight, QStringLiteral("recActivityTabView"));
    // Same rule as headBottomChanged: the last table's bottom plus one gap.
    m_headView->setHeight(m_recActivityTabView->bottom() + kGap);
}

void TraceDetailView::buildCover()
{
    const double w = Screen::width();
    // Built as a decorated image view so the shade can be painted by the cover itself.
    auto* cover = new Decorated<ImageView>(QRectF(0, 0, w, coverHeight()), m_headView);
    m_headImgView = cover;
    m_headImgView->setObjectName(QStringLiteral("headImgView"));
    m_headImgView->setBackgroundColor(Palette::kPicturePlaceholder);
    m_headImgView->setContentMode(ContentMode::AspectFill);
    m_headImgView->setClipsToBounds(true);

    // The shade over the picture: half the shade's colour rather than a half-transparent view,
    // the same look without drawing a view apart and blending it.
    QColor half = Palette::kPictureShade;
    // Halves the shade colour's own alpha, whatever it is.
    half.setAlphaF(0.5f * half.alphaF());
    cover->addDecoration(cover->bounds(), half);

    // Starts one bold line high; fillTitle gives the title its measured height and centres it.
    m_titleLab = makeLabel(m_headImgView, QRectF(kTitleInset, kTitleInset, w - 2 * kTitleInset, Label::lineHeight(kTitleFontSize, true)),
        { .fontSize = kTitleFontSize, .color = Palette::kTextOnPicture, .alignment = Qt::AlignHCenter });
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    m_titleLab->setFontSize(kTitleFontSize, true);
    m_titleLab->setNumberOfLines(0);
    m_titleLab->setLineBreakMode(Label::LineBreakMode::WordWrap);

    // The follower count sits kTitleToCount below the title, and fillTitle keeps it there.
    m_attentionNumLab = makeLabel(m_headImgView,
        QRectF(kTitleInset, m_titleLab->bottom() + kTitleToCount, w - 2 * kTitleInset, Label::lineHeight(Metrics::kBodyFontSize)),
        { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTextOnPicture, .alignment = Qt::AlignHCenter });
    m_attentionNumLab->setObjectName(QStringLiteral("attentionNumLab"));
}

void TraceDetailView::buildDateAndLocation()
{
    const double w = Screen::width();
    const double cover = coverHeight();
    // The date bar sits two bar heights above the cover's bottom and the location bar one, so both
    // lie over the cover's lower edge.
    auto* dateView = new Decorated<View>(QRectF(0, cover - 2 * kBarHeight, w, kBarHeight), m_headView);
    m_dateView = dateView;
    m_dateView->setObjectName(QStringLiteral("dateView"));
    m_dateView->setBackgroundColor(Palette::kPanelBackground);
    addIcon(dateView, QRectF(10, 0, 15, kBarHeight), "icon_schedule_detail_date.png", ContentMode::AspectFit);
    m_dateLab = makeLabel(m_dateView, QRectF(35, 0, w - 45, kBarHeight), { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTitleText });
    m_dateLab->setObjectName(QStringLiteral("dateLab"));
    addLine(dateView, QRectF(10, kBarHeight - kLineHeight, w - 20, kLineHeight));

    m_locationBtn = new Button(QRectF(0, cover - kBarHeight, w, kBarHeight), m_headView);
    m_locationBtn->setObjectName(QStringLiteral("locationBtn"));
    m_locationBtn->setBackgroundColor(Palette::kPanelBackground);
    // The location icons are real tagged widgets because fillLocation stretches them to the bar's
    // new height.
    makeIcon(QRectF(10, 0, 11, kBarHeight), m_locationBtn, "icon_schedule_detail_location.png", ContentMode::AspectFit)->setTag(kLocationIconTag);
    m_locationLab = makeLabel(m_locationBtn, QRectF(31, 0, w - 59, kBarHeight), { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTitleText });
    m_locationLab->setObjectName(QStringLiteral("locationLab"));
    m_locationLab->setNumberOfLines(0);
    m_locationLab->setLineBreakMode(Label::LineBreakMode::WordWrap);
    makeIcon(QRectF(w - 18, 0, 8, kBarHeight), m_locationBtn, "Icon_StarTrail_Arrow.png", ContentMode::AspectFit)->setTag(kLocationArrowTag);
}

// The performer strip is the first chained block; fillLocation moves it when the location bar
// changes height.
void TraceDetailView::buildPerformerStrip() { m_performerStrip = new PerformerStripView(m_locationBtn->bottom() + kGap, m_headView); }

void TraceDetailView::buildTipster()
{
    const double w = Screen::width();
    // Clipping lets the row vanish when fillTipster sets its height to 0.
    auto* brokeUserBtn = new Decorated<Button>(QRectF(0, m_performerStrip->bottom() + kGap, w, kHeaderHeight), m_headView);
    m_brokeUserBtn = brokeUserBtn;
    m_brokeUserBtn->setObjectName(QStringLiteral("brokeUserBtn"));
    m_brokeUserBtn->setBackgroundColor(Palette::kPanelBackground);
    m_brokeUserBtn->setClipsToBounds(true);

    // Not interactive, so a tap on the picture counts as a tap on the whole row.
    m_brokeUserHeadBtn = new Button(QRectF(10, 5, 31, 31), m_brokeUserBtn);
    m_brokeUserHeadBtn->setObjectName(QStringLiteral("brokeUserHeadBtn"));
    m_brokeUserHeadBtn->setBackgroundColor(Qt::transparent);
    // Half the 31-point side makes the picture a circle.
    m_brokeUserHeadBtn->setCornerRadius(31 / 2.0);
    m_brokeUserHeadBtn->setClipsToBounds(true);
    m_brokeUserHeadBtn->setUserInteractionEnabled(false);
    // The creation layout: name from 51 to 111, the tag from 116 to 156, rewards from 156 to w -
    // 23, i.e. 156 + (w - 179); fillTipster falls back to these same numbers.
    m_brokeUserNameLab
        = makeLabel(m_brokeUserBtn, QRectF(51, 0, 60, kHeaderHeight), { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTitleText });
    m_brokeUserNameLab->setObjectName(QStringLiteral("brokeUserNameLab"));
    m_brokeTextLab
        = makeLabel(m_brokeUserBtn, QRectF(116, 0, 40, kHeaderHeight), { .fontSize = Metrics::kCaptionFontSize, .color = Palette::kSecondaryText });
    m_brokeTextLab->setObjectName(QStringLiteral("brokeTextLab"));
    m_brokeTextLab->setText(QStringLiteral("(爆料)"));
    m_rewardsLab = makeLabel(m_brokeUserBtn, QRectF(156, 0, w - 179, kHeaderHeight),
        { .fontSize = Metrics::kCaptionFontSize, .color = Palette::kSecondaryText, .alignment = Qt::AlignRight });
    m_rewardsLab->setObjectName(QStringLiteral("rewardsLab"));
    // The arrow takes the last 18 points, inside kTipsterArrowRoom.
    addIcon(brokeUserBtn, QRectF(w - 18, 0, 8, kHeaderHeight), "Icon_StarTrail_Arrow.png", ContentMode::Center);
}

void TraceDetailView::buildSynopsis()
{
    const double w = Screen::width();
    // Starts 61 high; fillSynopsis sets the real height, or 0 when there is no synopsis.
    auto* aboutView = new Decorated<View>(QRectF(0, m_brokeUserBtn->bottom() + kGap, w, 61), m_headView);
    m_aboutView = aboutView;
    m_aboutView->setObjectName(QStringLiteral("aboutView"));
    m_aboutView->setBackgroundColor(Palette::kPanelBackground);
    m_aboutView->setClipsToBounds(true);
    makeLabel(m_aboutView, QRectF(10, 0, w - 20, kHeaderHeight), { .fontSize = Metrics::kNavigationTitleFontSize, .color = Palette::kTitleText })
        ->setText(QStringLiteral("概要介绍"));
    addLine(aboutView, QRectF(10, kHeaderHeight - kLineHeight, w - 20, kLineHeight));
    // Starts 0 high below the heading; fillSynopsis sizes it to its text.
    m_aboutLab
        = makeLabel(m_aboutView, QRectF(10, kSynopsisTextTop, w - 20, 0), { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTitleText });
    m_aboutLab->setObjectName(QStringLiteral("aboutLab"));
    m_aboutLab->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_aboutLab->setNumberOfLines(0);
}

// The comment table does the scrolling, so these tables do not scroll themselves; chainBlocks
// gives them the height of their content instead.
TableView* TraceDetailView::makeListTable(double top, double height, const QString& name)
{
    auto* table = new TableView(QRectF(0, top, Screen::width(), height), TableView::Style::Plain, m_headView);
    table->setObjectName(name);
    table->setSectionHeaderHeight(kHeaderHeight);
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setScrollEnabled(false);
    return table;
}

void TraceDetailView::buildHighlights()
{
    // Goes under the related-news table like the other blocks.
    m_highlightsStrip = new HighlightsStripView(m_relatedNewsTabView->bottom() + kGap, m_headView);
    // Here the header leads to all the trail's media, and says so.
    m_highlightsStrip->highlightsHeaderView()->allLab()->setText(QStringLiteral("查看所有"));
}

void TraceDetailView::buildBelowHead()
{
    const double w = Screen::width();
    const double h = frameHeight();
    // The comment table fills the view above the toolbar and scrolls the whole head as its header.
    m_commentTabView = new TableView(QRectF(0, 0, w, h - EditToolbar::kHeight), TableView::Style::Plain, this);
    m_commentTabView->setObjectName(QStringLiteral("commentTabView"));
    m_commentTabView->setSectionHeaderHeight(45);
    m_commentTabView->setTableHeaderView(m_headView);
    m_commentTabView->setBackgroundColor(Qt::transparent);
    m_commentTabView->setSeparatorStyle(TableView::SeparatorStyle::None);

    m_editToolbar = new EditToolbar(QRectF(0, h - EditToolbar::kHeight, w, EditToolbar::kHeight), this);
    m_editToolbar->setObjectName(QStringLiteral("editToolbar"));
    // Keeps the toolbar drawn above the table.
    bringSubviewToFront(m_editToolbar);

    // Covers the whole view but stays hidden and transparent until shown.
    m_maskBtn = new Button(QRectF(0, 0, w, h), this);
    m_maskBtn->setObjectName(QStringLiteral("maskBtn"));
    m_maskBtn->setBackgroundColor(Qt::transparent);
    m_maskBtn->setHidden(true);
}

// Makes the edit box on the first call; later calls return the same one.
EditBoxView* TraceDetailView::editBoxView() const
{
    // The view itself is never const: only the bar is made late.
    return m_editBoxView ? m_editBoxView : const_cast<TraceDetailView*>(this)->makeEditBoxView();
}

// Runs `use` at once if the edit box exists, otherwise keeps it until makeEditBoxView runs the
// queue.
void TraceDetailView::whenEditBoxViewMade(std::function<void(EditBoxView*)> use)
{
    if (m_editBoxView)
        use(m_editBoxView);
    else
        m_editBoxViewUses.append(std::move(use));
}

EditBoxView* TraceDetailView::makeEditBoxView()
{
    // Last of the subviews, above the mask, as if made with the others.
    m_editBoxView = new EditBoxView(QRectF(0, Screen::height(), Screen::width(), EditBoxView::kHeight), this);
    m_editBoxView->setObjectName(QStringLiteral("editBoxView"));
    m_editBoxView->setTop(m_editBoxView->restingTop());
    // Text changes reach textViewDidChange through this delegate.
    m_editBoxView->textView()->setDelegate(this);
    // The queue is emptied before it runs, and m_editBoxView is already set, so a queued use that
    // asks again runs at once rather than being queued and lost.
    for (const auto& use : std::exchange(m_editBoxViewUses, {}))
        use(m_editBoxView);
    return m_editBoxView;
}

// ---- The chain ----------------------------------------------------------------------------------

void TraceDetailView::chainBlocks()
{
    // A list table is as high as its content: an empty one (no rows, no header, no footer) ends
    // 0 high.
    const auto fitToContent = [](TableView* table, const QSizeF& size) {
        // Invalid sizes and unchanged heights are ignored, so no needless frameChanged starts a
        // restack.
        if (size.isValid() && table->frameHeight() != size.height())
            table->setHeight(size.height());
    };
    for (TableView* table : { m_joinWayTabView, m_relatedNewsTabView, m_recStarTrailTabView, m_recActivityTabView })
        connect(table, &ScrollView::contentSizeChanged, this, [table, fitToContent](const QSizeF& size) { fitToContent(table, size); });
    const QList<View*> blocks = chainedBlocks();
    // Each block's index is captured so the restack starts at the block that moved.
    for (int i = 0; i < blocks.size(); ++i)
        connect(blocks.at(i), &View::frameChanged, this, [this, i] { blockFrameChanged(i); });
    // A content size is announced only when it changes: what the tables hold already (nothing, as
    // a rule) decides their heights now.
    for (TableView* table : { m_joinWayTabView, m_relatedNewsTabView, m_recStarTrailTabView, m_recActivityTabView })
        fitToContent(table, table->contentSize());
    // What the comment table shows of the head changes as it scrolls and as the blocks move.
    connect(m_commentTabView, &ScrollView::didScroll, this, &TraceDetailView::exposeNestedLists);
    connect(m_commentTabView, &View::frameChanged, this, &TraceDetailView::exposeNestedLists);
    exposeNestedLists();
}

void TraceDetailView::blockFrameChanged(int index)
{
    // The blocks this pass moves announce their moves too; the pass has placed them already.
    if (m_restacking)
        return;
    m_restacking = true;
    // Every block below keeps its x and its height and goes under the one above it, in one pass:
    // the head, the comment table and the lists' exposure follow once, at the end, rather than
    // once for every block that moves.
    const QList<View*> blocks = chainedBlocks();
    // Blocks above `index` do not move. Example: the tipster row (index 1) going 0 high puts the
    // synopsis at its bottom with no gap, and each later block follows in turn.
    for (int i = index; i + 1 < blocks.size(); ++i) {
        const View* block = blocks.at(i);
        View* next = blocks.at(i + 1);
        const double top = block->bottom() + gapBelow(block);
        // Equal tops are left alone, so an unmoved block fires no frameChanged.
        if (next->top() != top)
            next->setTop(top);
    }
    // Cleared before the head is resized, so later frame changes restack again.
    m_restacking = false;
    headBottomChanged();
    exposeNestedLists();
}

void TraceDetailView::headBottomChanged()
{
    // With the last table empty, no gap is added below it.
    const double height = m_recActivityTabView->bottom() + gapBelow(m_recActivityTabView);
    if (m_headView->frameHeight() == height)
        return;
    m_headView->setHeight(height);
    // Set again so that the table takes the head's new height at once: its content size and the
    // rows below the head follow without asking the comments for anything again (a reload would
    // measure every comment once more for each block that changes).
    m_commentTabView->setTableHeaderView(m_headView);
}

void TraceDetailView::exposeNestedLists()
{
    // The comment table's own rectangle seen from each list, a point wider all round so that a
    // row cut by half a pixel at an edge still shows.
    const QRectF shown = QRectF(m_commentTabView->rect()).adjusted(-1, -1, 1, 1);
    for (ScrollView* list : nestedLists())
        list->setExposedRect(shown.translated(-QPointF(list->mapTo(m_commentTabView, QPoint(0, 0)))));
}

// ---- Filling ------------------------------------------------------------------------------------

void TraceDetailView::setValueForStarTrailDetail(const StarTrailDetailModel& model)
{
    // The placeholder image shows until the cover image arrives.
    m_headImgView->setImageWithURL(model.imgCoverURL, ImageLibrary::imageNamed(QLatin1String(kCoverPlaceholder)));
    fillTitle(model.title);
    m_attentionNumLab->setText(QStringLiteral("%1人想追").arg(model.collectCount));
    // Only the start time when there is no end time, otherwise the two joined as a range.
    m_dateLab->setText(model.endTime.isEmpty() ? model.holdTime : QStringLiteral("%1 至 %2").arg(model.holdTime, model.endTime));
    fillLocation(model);
    fillTipster(model);
    fillSynopsis(model.synopsisInfo);
    // The toolbar's collect button mirrors the model's collected state.
    m_editToolbar->attentionBtn()->setSelected(TraceCollectToggle::isCollected(model));
    m_editToolbar->attentionCountLab()->setText(model.collectCount);
}

void TraceDetailView::fillTitle(const QString& title)
{
    // Line-break markup is dropped from the title rather than turned into breaks.
    const QString text = LineBreakMarkup::removedFrom(title);
    m_titleLab->setText(text);
    const double cover = coverHeight();
    const double countHeight = m_attentionNumLab->frameHeight();
    // The title may take at most half of the cover left after 73 points and one body-text line.
    const double maxHeight = (cover - 73 - Label::lineHeight(Metrics::kBodyFontSize)) * 0.5;
    // Rounded up through float so the label never cuts off a partly covered last line.
    const double height = std::ceil(float(boldTextHeight(text, kTitleFontSize, m_titleLab->frameWidth(), maxHeight)));
    m_titleLab->setHeight(height);
    // Centred in the part of the cover the two bars leave free.
    m_titleLab->setTop((cover - height - countHeight - kTitleToCount - kBarsOverCover) * 0.5);
    m_attentionNumLab->setTop(m_titleLab->bottom() + kTitleToCount);
}

void TraceDetailView::fillLocation(const StarTrailDetailModel& model)
{
    // Province, then city unless it has the same name as the province, then the address.
    QString location = model.province;
    if (model.province != model.city)
        location += model.city;
    // A placeholder address is never shown.
    if (!(model.address.size() >= 3 && model.address.startsWith(kPlaceholderAddress)))
        location += model.address;
    m_locationLab->setText(location);

    // The bar is the text height plus padding, but never less than one bar height.
    const double textHeight = std::ceil(TextMetrics::heightForText(m_locationLab->frameWidth(), location, Metrics::kBodyFontSize));
    const double height = std::max(textHeight + kLocationTextPadding, kBarHeight);
    m_locationLab->setHeight(height);
    m_locationBtn->setHeight(height);
    // The tagged icons stretch with the bar, so they stay centred on its text.
    m_locationBtn->viewWithTag(kLocationIconTag)->setHeight(height);
    m_locationBtn->viewWithTag(kLocationArrowTag)->setHeight(height);
    // The location bar is not in the chain, so the first chained block is moved here; its
    // frameChanged then restacks the rest.
    m_performerStrip->setTop(m_locationBtn->bottom() + kGap);
}

void TraceDetailView::fillTipster(const StarTrailDetailModel& model)
{
    const double w = Screen::width();
    // No finder nickname: the row collapses to 0 and gapBelow removes its gap too.
    if (model.finderNickName.isEmpty()) {
        m_brokeUserBtn->setHeight(0);
        return;
    }
    m_brokeUserBtn->setHeight(kHeaderHeight);
    m_brokeUserHeadBtn->setImageWithURL(model.finderHeadImgURL);
    m_brokeUserNameLab->setText(model.finderNickName);
    const double nameWidth = TextMetrics::singleLineWidth(model.finderNickName, Metrics::kBodyFontSize);
    const QString rewards = QStringLiteral("已奖励%1积分").arg(model.finderAwardPoint);
    m_rewardsLab->setText(rewards);
    // Rewards are measured in the width left after the name's left edge and 123 more points, never
    // below 0.
    const double rewardsWidth
        = TextMetrics::sizeInBox(rewards, Metrics::kCaptionFontSize, QSizeF(std::max(0.0, w - m_brokeUserNameLab->left() - 123), kHeaderHeight))
              .width();
    const double nameLeft = m_brokeUserNameLab->left();
    // Everything fits on one line when name, 5-point gap, tag, rewards and arrow room add up to no
    // more than w. Example: w = 375, name at 51 and 40 wide, tag 40, rewards 90: 51 + 40 + 5 + 40
    // + 90 + 23 = 249, so the name ends at 91, the tag spans 96 to 136 and rewards run from 136 to
    // 352.
    if (nameLeft + nameWidth + 5 + m_brokeTextLab->frameWidth() + rewardsWidth + kTipsterArrowRoom <= w) {
        m_brokeUserNameLab->setWidth(nameWidth);
        m_brokeTextLab->setLeft(m_brokeUserNameLab->right() + 5);
        m_rewardsLab->setLeft(m_brokeTextLab->right());
        m_rewardsLab->setWidth(w - kTipsterArrowRoom - m_rewardsLab->left());
    } else {
        // Too wide for one line: the fixed layout of creation.
        m_brokeUserNameLab->setWidth(60);
        m_brokeTextLab->setLeft(116);
        m_rewardsLab->setLeft(156);
        m_rewardsLab->setWidth(w - 179);
    }
}

void TraceDetailView::fillSynopsis(const QString& synopsisInfo)
{
    // No synopsis: the block collapses to 0 and takes no gap.
    if (synopsisInfo.isEmpty()) {
        m_aboutLab->setText(QString());
        m_aboutView->setHeight(0);
        return;
    }
    // Line-break markup in the synopsis becomes real line breaks.
    const QString text = QString(synopsisInfo).replace(kLineBreakMarkup, QStringLiteral("\n"));
    m_aboutLab->setText(text);
    m_aboutLab->setHeight(TextMetrics::heightForText(m_aboutLab->frameWidth(), text, Metrics::kBodyFontSize));
    // The block ends one gap below its text.
    m_aboutView->setHeight(m_aboutLab->bottom() + kGap);
}

// ---- Writing a comment --------------------------------------------------------------------------

void TraceDetailView::textViewDidChange(TextView* textView) { m_editBoxView->updateForText(); }
