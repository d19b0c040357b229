/*
 * Lays out a news article as one scrolling table. A head view holds the title, an info line, the
 * web page, a source panel, a strip of related stars and three related tables, and it becomes the
 * comment table's header. The edit toolbar, a full-size mask button and an edit box sit in the
 * view itself. The build steps run in order because each part is placed under the bottom of the
 * one before. layoutPass re-stacks the head from the parts' current sizes after construction,
 * after filling, and whenever the page, the strip or a table reports a size change.
 */
#include "news/detail/NewsDetailView.h"

#include "content/stars/cells/StarCollectionViewCell.h"
#include "core/comments/EditBoxView.h"
#include "core/comments/EditToolbar.h"
#include "core/records/LineBreakMarkup.h"
#include "core/style/Palette.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemFont.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewFlowLayout.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/web/WebView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

constexpr double kTitleFontSize = 22;
constexpr double kInfoFontSize = 11;
constexpr double kInfoHeight = 27;
constexpr double kInfoGap = 21;
constexpr double kScanCountMaxWidth = 150;
constexpr double kTitlePadding = 30;
constexpr double kSourceHeight = 100;
constexpr double kRelationHeader = 45;
constexpr double kInitialTrailHeight = 147;
constexpr double kInitialActivityHeight = 145;
constexpr double kInitialNewsHeight = 153;
constexpr qint64 kMaxShownScanCount = 99999;
const QString kOriginalWord = QStringLiteral("原创");

// A part of zero height gets no gap below it, so an empty related table takes no room at all.
double gapBelow(const View* view) { return view->frameHeight() > 0 ? NewsDetailView::kGap : 0; }

// The bold title's height at `width`, however many lines it takes.
double boldTextHeight(const QString& text, qreal fontSize, double width)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(TextMetrics::withLineSeparators(text), SystemFont::boldOfSize(fontSize));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // The 100000-high box leaves the height unbounded, so the result is the wrapped text's full
    // height; an empty title counts as 0.
    return TextMetrics::layoutInBox(layout, QSizeF(width, 100000)).height();
}

Label* infoLabel(const QRectF& frame, QWidget* parent, Qt::Alignment alignment, const char* name)
{
    return makeLabel(parent, frame, { .fontSize = kInfoFontSize, .color = Palette::kQuietText, .alignment = alignment, .name = name });
}

} // namespace

NewsDetailView::NewsDetailView(QWidget* parent)
    : View(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), parent)
{
    setObjectName(QStringLiteral("newsDetailView"));
    setBackgroundColor(Qt::transparent);
    buildHead();
    buildSource();
    buildRelations();
    buildBelowHead();
    watchSizes();
    // This runs once with empty texts so the parts start out stacked; setValueForNewsDetail runs
    // it again.
    layoutPass();
}

NewsDetailView::~NewsDetailView() { NotificationCenter::defaultCenter()->removeObserver(this); }

// One row of star cells plus the 45-point header that the flow layout reserves above it.
double NewsDetailView::stripHeight() { return StarCollectionViewCell::getStarCollectionViewCellHeight() + kRelationHeader; }

// ---- Building -----------------------------------------------------------------------------------

void NewsDetailView::buildHead()
{
    const double w = Screen::width();
    // The head view has no parent here; buildBelowHead makes it the comment table's header, and
    // buildRelations replaces this height.
    m_headView = new View(QRectF(0, 0, w, frameHeight()));
    m_headView->setObjectName(QStringLiteral("headView"));
    m_headView->setBackgroundColor(Qt::transparent);

    m_whiteBlock = new View(QRectF(0, 0, w, 0), m_headView);
    m_whiteBlock->setTag(kWhiteBlockTag);
    m_whiteBlock->setBackgroundColor(Palette::kPanelBackground);

    m_titleLab = new Label(QRectF(10, 0, w - 20, 50), m_whiteBlock);
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    m_titleLab->setTextColor(Palette::kNewsHeadTitle);
    m_titleLab->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLab->setFontSize(kTitleFontSize, true);
    // Zero lines with word wrap lets the title take as many lines as layoutPass gives it height
    // for.
    m_titleLab->setNumberOfLines(0);
    m_titleLab->setLineBreakMode(Label::LineBreakMode::WordWrap);
    m_titleLab->setBackgroundColor(Qt::transparent);

    m_infoLine = new View(QRectF(m_titleLab->left(), m_titleLab->bottom(), m_titleLab->frameWidth(), kInfoHeight), m_whiteBlock);
    m_infoLine->setTag(kInfoLineTag);
    m_infoLine->setBackgroundColor(Qt::transparent);
    const double infoHeight = Label::lineHeight(kInfoFontSize);
    // Centres each info label vertically: the space above is half of 27 less the label's line
    // height.
    const double infoTop = (kInfoHeight - infoHeight) / 2;
    m_scanNumLab = infoLabel(QRectF(0, infoTop, 105, infoHeight), m_infoLine, Qt::AlignLeft, "scanNumLab");
    m_dateLab = infoLabel(QRectF(m_scanNumLab->right() + kInfoGap, infoTop, 45, infoHeight), m_infoLine, Qt::AlignHCenter, "dateLab");
    // "原创" of an own article stands on a yellow ground.
    m_originalMark = new View(QRectF(m_dateLab->right() + kInfoGap, infoTop, TextMetrics::singleLineWidth(kOriginalWord, kInfoFontSize), infoHeight),
        m_infoLine);
    m_originalMark->setObjectName(QStringLiteral("originalMark"));
    m_originalMark->setBackgroundColor(Palette::kYellowButton);
    m_originalMark->setHidden(true);
    // The editor label starts where the mark does, and its text begins with 原创 for an own article,
    // so the mark lies under that word.
    m_editorLab = infoLabel(QRectF(m_dateLab->right() + kInfoGap, infoTop, m_infoLine->frameWidth() - m_dateLab->right() - kInfoGap, infoHeight),
        m_infoLine, Qt::AlignLeft, "editorLab");
    // The white block ends with the info line; layoutPass keeps the two in step.
    m_whiteBlock->setHeight(m_infoLine->bottom());

    // One point high until the page has its contents, so that the page's size is the article's
    // own, never the size of the view it was laid out in.
    m_webView = new WebView(QRectF(0, m_whiteBlock->bottom(), w, 1), m_headView);
    m_webView->setObjectName(QStringLiteral("webView"));
    m_webView->setBackgroundColor(Palette::kGreyPageBackground);
    m_webView->setScrollEnabled(false);
    m_webView->setScalesPageToFit(true);
}

void NewsDetailView::buildSource()
{
    const double w = Screen::width();
    // Sits right under the web view; layoutPass moves it down as the page grows.
    m_sourceBgView = new View(QRectF(0, m_webView->bottom(), w, kSourceHeight), m_headView);
    m_sourceBgView->setObjectName(QStringLiteral("sourceBgView"));
    m_sourceBgView->setBackgroundColor(Palette::kPanelBackground);
    m_sourceBgView->setClipsToBounds(true);
    auto* line = new View(QRectF(0, 0, w, 0.5), m_sourceBgView);
    line->setBackgroundColor(Palette::kRowSeparator);
    auto* disclaimer = new Label(QRectF(0, 16.5, w, 15), m_sourceBgView);
    disclaimer->setObjectName(QStringLiteral("disclaimerLab"));
    disclaimer->setText(QStringLiteral("(本文来自互联网，不代表澜叶的观点和立场)"));
    disclaimer->setTextColor(Palette::kQuietText);
    disclaimer->setTextAlignment(Qt::AlignCenter);
    disclaimer->setFontSize(15);
    disclaimer->setBackgroundColor(Qt::transparent);

    // Centred: a 200-wide button at (w - 200) / 2, placed 10 points under the disclaimer.
    m_sourceTextBtn = new Button(QRectF((w - 200) / 2, disclaimer->bottom() + 10, 200, 42), m_sourceBgView);
    m_sourceTextBtn->setObjectName(QStringLiteral("sourceTextBtn"));
    m_sourceTextBtn->setTitle(QStringLiteral("查看原文"));
    m_sourceTextBtn->setTitleColor(Palette::kQuietText);
    m_sourceTextBtn->setTitleFontSize(15);
    m_sourceTextBtn->setBackgroundColor(Qt::transparent);
    m_sourceTextBtn->setCornerRadius(4);
    m_sourceTextBtn->setClipsToBounds(true);
    m_sourceTextBtn->setBorderWidth(1);
    m_sourceTextBtn->setBorderColor(Palette::kQuietText);
}

void NewsDetailView::buildRelations()
{
    const double w = Screen::width();
    auto* layout = new CollectionViewFlowLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Vertical);
    layout->setItemSize(
        QSizeF(StarCollectionViewCell::getStarCollectionViewCellWidth(), StarCollectionViewCell::getStarCollectionViewCellHeight()));
    layout->setMinimumLineSpacing(14);
    layout->setHeaderReferenceSize(QSizeF(w, kRelationHeader));
    layout->setSectionInset(QMarginsF(10, 0, 10, 0));
    // One gap under the source panel; layoutPass moves the strip under the web view instead when
    // the panel is hidden.
    m_correlationStarCollectionView = new CollectionView(QRectF(0, m_sourceBgView->bottom() + kGap, w, stripHeight()), layout, m_headView);
    m_correlationStarCollectionView->setObjectName(QStringLiteral("correlationStarCollectionView"));
    m_correlationStarCollectionView->setBackgroundColor(Palette::kPanelBackground);
    m_correlationStarCollectionView->setAllowsSelection(true);
    m_correlationStarCollectionView->setShowsHorizontalScrollIndicator(false);
    m_correlationStarCollectionView->setScrollEnabled(false);

    // The three tables start at fixed heights; layoutPass resizes each one to its content height
    // once that is known.
    m_correlationStarTrailTabView
        = makeRelationTable(m_correlationStarCollectionView->bottom() + kGap, kInitialTrailHeight, QStringLiteral("correlationStarTrailTabView"));
    m_correlationActivityTabView = makeRelationTable(
        m_correlationStarTrailTabView->bottom() + kGap, kInitialActivityHeight, QStringLiteral("correlationActivityTabView"));
    m_correlationNewsTabView
        = makeRelationTable(m_correlationActivityTabView->bottom() + kGap, kInitialNewsHeight, QStringLiteral("correlationNewsTabView"));
    // The head's first height, one gap below the last table; layoutPass recomputes it.
    m_headView->setHeight(m_correlationNewsTabView->bottom() + kGap);
}

TableView* NewsDetailView::makeRelationTable(double top, double height, const QString& name)
{
    auto* table = new TableView(QRectF(0, top, Screen::width(), height), TableView::Style::Plain, m_headView);
    table->setObjectName(name);
    table->setTableFooterView(new View(QRectF(0, 0, Screen::width(), 0)));
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // With scrolling off, a table shows only what its frame covers, so layoutPass sets each frame
    // to its content height.
    table->setScrollEnabled(false);
    return table;
}

void NewsDetailView::buildBelowHead()
{
    const double w = Screen::width();
    const double h = frameHeight();
    m_editToolbar = new EditToolbar(QRectF(0, h - EditToolbar::kHeight, w, EditToolbar::kHeight), this);
    m_editToolbar->setObjectName(QStringLiteral("editToolbar"));

    // The comment table fills the view above the toolbar and carries the whole head as its header,
    // so the article and the comments scroll together.
    m_commentTabView = new TableView(QRectF(0, 0, w, h - EditToolbar::kHeight), TableView::Style::Plain, this);
    m_commentTabView->setObjectName(QStringLiteral("commentTabView"));
    m_commentTabView->setTableHeaderView(m_headView);
    m_commentTabView->setTableFooterView(new View(QRectF(0, 0, w, 0)));
    m_commentTabView->setBackgroundColor(Qt::transparent);
    m_commentTabView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The table was added after the toolbar, so without this step it would lie over the toolbar.
    bringSubviewToFront(m_editToolbar);

    // Created after the table and the toolbar, the transparent mask covers the view's whole frame.
    m_maskBtn = new Button(QRectF(0, 0, w, Screen::height() - NavigationController::barHeight), this);
    m_maskBtn->setObjectName(QStringLiteral("maskBtn"));
    m_maskBtn->setBackgroundColor(Qt::transparent);

    m_editBoxView = new EditBoxView(QRectF(0, h + EditBoxView::kRestingOffset, w, EditBoxView::kHeight), this);
    m_editBoxView->setObjectName(QStringLiteral("editBoxView"));
    // Its text changes come back through textViewDidChange.
    m_editBoxView->textView()->setDelegate(this);
    setUpCommentInput(this);
}

void NewsDetailView::watchSizes()
{
    // Every one of these size sources ends in layoutPass, which re-stacks each part below the one
    // that changed.
    connect(m_webView, &WebView::contentsSizeChanged, this, &NewsDetailView::webContentsSizeChanged);
    connect(m_correlationStarCollectionView, &View::hiddenChanged, this, [this] { layoutPass(); });
    for (TableView* table : { m_correlationStarTrailTabView, m_correlationActivityTabView, m_correlationNewsTabView })
        connect(table, &ScrollView::contentSizeChanged, this, [this] { layoutPass(); });
}

void NewsDetailView::webContentsSizeChanged(const QSizeF& size)
{
    // An invalid size, or a report of the height the web view already has, causes no second pass.
    if (!size.isValid() || size.height() == m_webView->frameHeight())
        return;
    // The web view grows to the page's full height and does not scroll itself; the comment table
    // scrolls it.
    m_webView->setHeight(size.height());
    layoutPass();
}

// ---- Filling ------------------------------------------------------------------------------------

QString NewsDetailView::scanCountText(const QString& scanCount)
{
    // For "123456" the label shows "99999+", while "99999" itself is shown as sent.
    return JsonText::integerFromText(scanCount) > kMaxShownScanCount ? QStringLiteral("99999+") : scanCount;
}

// Characters 5 to 9 of the time text, which is the MM-dd part of a yyyy-MM-dd layout; a shorter
// text gives what there is.
QString NewsDetailView::dateText(const QString& publishTime) { return publishTime.mid(5, 5); }

void NewsDetailView::setValueForNewsDetail(const NewsDetailModel& model)
{
    m_scanNumLab->setText(QStringLiteral("%1人浏览").arg(scanCountText(model.scanCount)));
    m_titleLab->setText(LineBreakMarkup::removedFrom(model.title));
    m_dateLab->setText(dateText(model.publishTime));
    const bool original = model.isOriginalArticle();
    // An own article shows no source panel, and layoutPass then puts the star strip under the web
    // view.
    m_sourceBgView->setHidden(original);
    m_editorLab->setText(original ? QStringLiteral("%1 %2").arg(kOriginalWord, model.originalName) : model.newsSource);
    m_originalMark->setHidden(!original);
    m_editToolbar->attentionBtn()->setSelected(model.isCollected());
    // The new title may wrap differently and the scan label changes width, so the stack is laid
    // out again.
    layoutPass();
}

// ---- The layout pass ----------------------------------------------------------------------------

void NewsDetailView::layoutPass()
{
    // Setting the table header below may announce sizes again; one pass at a time.
    if (m_inLayout)
        return;
    m_inLayout = true;
    // A title measuring 52.3 high gets ceil(52.3) + 30 = 83; an empty title keeps 30 points.
    const double titleHeight = std::ceil(boldTextHeight(m_titleLab->text(), kTitleFontSize, m_titleLab->frameWidth())) + kTitlePadding;
    m_titleLab->setHeight(titleHeight);

    // The scan label fits its text up to 150 wide, and the date and editor labels shift right to
    // follow it.
    const double scanWidth
        = TextMetrics::sizeInBox(m_scanNumLab->text(), kInfoFontSize, QSizeF(kScanCountMaxWidth, m_scanNumLab->frameHeight())).width();
    m_scanNumLab->setWidth(std::ceil(scanWidth));
    m_dateLab->setLeft(m_scanNumLab->right() + kInfoGap);
    m_editorLab->setLeft(m_dateLab->right() + kInfoGap);
    // Clamped at 0, so a date label reaching the line's end gives the editor a width of 0, not a
    // negative one.
    m_editorLab->setWidth(std::max(0.0, m_infoLine->frameWidth() - m_dateLab->right() - kInfoGap));
    m_originalMark->setLeft(m_editorLab->left());

    m_infoLine->setTop(m_titleLab->bottom());
    m_whiteBlock->setHeight(m_infoLine->bottom());
    m_webView->setTop(m_whiteBlock->bottom());
    m_sourceBgView->setTop(m_webView->bottom());

    // With the source panel hidden, the strip's gap counts from the web view's bottom.
    const double above = m_sourceBgView->isHidden() ? m_webView->bottom() : m_sourceBgView->bottom();
    // A hidden strip (no stars) takes no room.
    m_correlationStarCollectionView->setHeight(m_correlationStarCollectionView->isHidden() ? 0 : stripHeight());
    // The strip keeps its kGap above it even at height 0.
    m_correlationStarCollectionView->setTop(above + kGap);

    View* previous = m_correlationStarCollectionView;
    for (TableView* table : { m_correlationStarTrailTabView, m_correlationActivityTabView, m_correlationNewsTabView }) {
        // Each table takes its content height and sits one gap below the part before it, or
        // directly under it when that part is 0 high.
        table->setHeight(table->contentSize().height());
        table->setTop(previous->bottom() + gapBelow(previous));
        previous = table;
    }
    // The head ends one gap below the last table, or at its bottom when that table is empty.
    m_headView->setHeight(previous->bottom() + gapBelow(previous));
    // Set again so that the comment table takes the head's new height.
    m_commentTabView->setTableHeaderView(m_headView);
    m_inLayout = false;
}

// Lets the edit box follow each change of its text.
void NewsDetailView::textViewDidChange(TextView*) { m_editBoxView->updateForText(); }
