/*
 * Builds and stacks the activity detail screen. A head view holds the cover and title, an info
 * panel with the place, date and join button, and a column of blocks: performers, sponsor, awards,
 * the join-way text, the channel table, the about text and highlights. The head is the header of a
 * comment table, with an edit toolbar, a full-screen mask and an edit box placed below the screen.
 * The constructor builds everything once. setValueForActivityDetail writes a model's texts, and
 * layoutBlocks then restacks the blocks top to bottom, each kGap below the last; a block of zero
 * height takes no gap. A change in the channel table's content size or in the highlights strip's
 * hidden state also triggers a restack.
 */
#include "activities/detail/ActivityDetailView.h"

#include "content/stars/strips/HighlightsStripView.h"
#include "content/stars/strips/PerformerStripView.h"
#include "core/comments/DetailHeaderSectionView.h"
#include "core/comments/EditBoxView.h"
#include "core/comments/EditToolbar.h"
#include "core/records/LineBreakMarkup.h"
#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <cmath>

namespace {

constexpr double kLineHeight = 0.5;
constexpr double kPlaceRowHeight = 42;
constexpr double kDateRowHeight = 63;
constexpr double kRowTextLeft = 31; // 10 + the 11-wide icon + 10
constexpr double kRowTextRoom = 38; // what the arrow keeps free at the right of a row's text
constexpr double kPlaceTextPadding = 27;
constexpr double kJoinButtonHeight = 39;
constexpr double kJoinButtonGap = 12;
constexpr double kTitleBarHeight = 50;
constexpr double kTitleRowFontSize = 18;
constexpr double kJoinFontSize = 16;
constexpr double kSponsorDateFontSize = 10;
constexpr double kAwardsHeight = 76;
constexpr double kAwardsTextHeight = 35;
constexpr double kInitialJoinWayHeight = 164;

// In the join-way and about texts each occurrence of this markup becomes a newline. The title has
// it removed instead.
const QString kLineBreakMarkup = QStringLiteral("<br/>");

// The icon takes no touches, so a tap on it reaches the row button it sits in.
ImageView* makeIcon(const QRectF& frame, QWidget* parent, const char* image)
{
    auto* icon = new ImageView(frame, parent);
    icon->setImage(ImageLibrary::named(QString::fromLatin1(image)));
    icon->setContentMode(ContentMode::AspectFit);
    icon->setUserInteractionEnabled(false);
    return icon;
}

// A line in the pale line colour that, like the icons, lets touches through to what is under it.
View* makeLine(const QRectF& frame, QWidget* parent)
{
    auto* line = new View(frame, parent);
    line->setBackgroundColor(Palette::kPaleLine);
    line->setUserInteractionEnabled(false);
    return line;
}

// A titled block's 41-high title row with its line.
void makeTitleRow(View* block, const QString& title, double titleWidth, double lineLeft, double lineWidth)
{
    // The title starts 10 in from the left and fills the row's height. The line sits at the row's
    // bottom, from lineLeft for lineWidth.
    makeLabel(block, QRectF(10, 0, titleWidth, ActivityDetailView::kTitleRowHeight), { .fontSize = kTitleRowFontSize, .color = Palette::kTitleText })
        ->setText(title);
    makeLine(QRectF(lineLeft, ActivityDetailView::kTitleRowHeight - kLineHeight, lineWidth, kLineHeight), block);
}

// A text's height at a label's width, rounded up to a whole point as the phone rounds it.
double measured(const QString& text, double width)
{
    return std::ceil(float(TextMetrics::heightForText(width, text, Metrics::kBodyFontSize)));
}

// A collapsed block adds no gap, so the next block follows it directly. For example, with no
// winners the join-way block starts right at the awards block's bottom.
double gapAfter(const View* block) { return block->frameHeight() > 0 ? ActivityDetailView::kGap : 0; }

// The text is copied before the replace, so the model's string stays as it was.
QString withLineBreaks(const QString& text) { return QString(text).replace(kLineBreakMarkup, QStringLiteral("\n")); }

} // namespace

// The view is the screen's height less the navigation bar's. The head is built before the comment
// table that takes it as its header.
ActivityDetailView::ActivityDetailView(QWidget* parent)
    : View(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), parent)
{
    setObjectName(QStringLiteral("activityDetailView"));
    setBackgroundColor(Qt::transparent);
    buildHead();
    buildBelowHead();
    setUpCommentInput(this);

    // The channel table is as high as its content; the highlights block leaves no room when hidden.
    connect(m_joinWayTabView, &ScrollView::contentSizeChanged, this, [this](const QSizeF& size) {
        // A size that is not valid leaves the table's height as it was, but the blocks are still
        // restacked.
        if (size.isValid())
            m_joinWayTabView->setHeight(size.height());
        layoutBlocks();
    });
    connect(m_highlightsStrip, &View::hiddenChanged, this, [this] { layoutBlocks(); });
    // The first stacking runs with empty texts, so the text blocks and awards start collapsed.
    layoutBlocks();
}

ActivityDetailView::~ActivityDetailView() = default;

// These accessors hand out views that live inside the two strips, so callers reach the strips'
// parts through this view.
View* ActivityDetailView::starListView() const { return m_performerStrip; }
Button* ActivityDetailView::moreStarBtn() const { return m_performerStrip->moreStarBtn(); }
Label* ActivityDetailView::performerNumLab() const { return m_performerStrip->performerNumLab(); }
CollectionView* ActivityDetailView::starCollectionView() const { return m_performerStrip->starCollectionView(); }
Label* ActivityDetailView::noPerformerLab() const { return m_performerStrip->noPerformerLab(); }
View* ActivityDetailView::highlightsBgView() const { return m_highlightsStrip; }
DetailHeaderSectionView* ActivityDetailView::highlightsHeaderView() const { return m_highlightsStrip->highlightsHeaderView(); }
CollectionView* ActivityDetailView::highlightsCollectionView() const { return m_highlightsStrip->highlightsCollectionView(); }

// Uses the same 238-to-375 ratio as the list cell's cover.
double ActivityDetailView::coverHeight() { return Screen::width() * 238 / 375; }

// ---- Building -----------------------------------------------------------------------------------

void ActivityDetailView::buildHead()
{
    // The head has no parent yet: buildBelowHead makes it the comment table's header. It stays 0
    // high until layoutBlocks gives it a height.
    m_headView = new View(QRectF(0, 0, Screen::width(), 0));
    m_headView->setObjectName(QStringLiteral("headView"));
    m_headView->setBackgroundColor(Qt::transparent);
    buildCover();
    buildInfo();
    // This top is provisional; layoutBlocks moves the block column below the info panel once the
    // place row has its height.
    m_actCorrelationView = new View(QRectF(0, m_actInfoView->bottom() + kGap, Screen::width(), 0), m_headView);
    m_actCorrelationView->setObjectName(QStringLiteral("actCorrelationView"));
    m_actCorrelationView->setBackgroundColor(Qt::transparent);
    buildPerformers();
    buildSponsor();
    buildAwards();
    // The blocks are created in stacking order, but all start at top 0; only layoutBlocks
    // positions them.
    m_joinWayView = makeTextBlock(QStringLiteral("参加方式"), &m_joinWayLab, QStringLiteral("joinWay"));
    buildChannels();
    m_aboutView = makeTextBlock(QStringLiteral("活动详情"), &m_aboutLab, QStringLiteral("about"));
    buildHighlights();
}

void ActivityDetailView::buildCover()
{
    const double w = Screen::width();
    const double cover = coverHeight();
    m_mainImgView = new ImageView(QRectF(0, 0, w, cover), m_headView);
    m_mainImgView->setObjectName(QStringLiteral("mainImgView"));
    m_mainImgView->setBackgroundColor(Palette::kPanelBackground);
    m_mainImgView->setContentMode(ContentMode::AspectFill);
    m_mainImgView->setClipsToBounds(true);

    // The title bar is the cover's bottom kTitleBarHeight at half alpha. The two-line title over
    // it is a sibling, so it is not dimmed.
    auto* bar = new View(QRectF(0, cover - kTitleBarHeight, w, kTitleBarHeight), m_mainImgView);
    bar->setBackgroundColor(Palette::kStrongTitleText);
    bar->setAlpha(0.5);
    bar->setUserInteractionEnabled(false);
    m_titleLab = makeLabel(m_mainImgView, QRectF(10, cover - kTitleBarHeight, w - 20, kTitleBarHeight),
        { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTextOnPicture });
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    m_titleLab->setNumberOfLines(2);
}

// A full-width button row with the icon 10 from the left and a line at its foot. The tags let
// layoutBlocks find the icon and the line again when the row changes height.
Button* ActivityDetailView::makeInfoRow(int tag, double top, double height, const char* icon)
{
    const double w = Screen::width();
    auto* row = new Button(QRectF(0, top, w, height), m_actInfoView);
    row->setTag(tag);
    row->setBackgroundColor(Palette::kPanelBackground);
    makeIcon(QRectF(10, 0, 11, height), row, icon)->setTag(kRowIconTag);
    makeLine(QRectF(10, height - kLineHeight, w - 20, kLineHeight), row)->setTag(kRowLineTag);
    return row;
}

void ActivityDetailView::buildInfo()
{
    const double w = Screen::width();
    // The row's width less the icon's right edge and the arrow's room.
    const double textWidth = w - 21 - kRowTextRoom;
    // kInfoHeight is only the starting height; layoutBlocks sets the real one from the join
    // button's bottom.
    m_actInfoView = new View(QRectF(0, coverHeight(), w, kInfoHeight), m_headView);
    m_actInfoView->setObjectName(QStringLiteral("actInfoView"));
    m_actInfoView->setBackgroundColor(Palette::kPanelBackground);

    m_locationBtn = makeInfoRow(kPlaceRowTag, 0, kPlaceRowHeight, "icon_schedule_detail_location.png");
    m_locationBtn->setObjectName(QStringLiteral("locationBtn"));
    m_locationLab = makeLabel(
        m_locationBtn, QRectF(kRowTextLeft, 0, textWidth, kPlaceRowHeight), { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTitleText });
    m_locationLab->setObjectName(QStringLiteral("locationLab"));
    // The place text wraps over as many lines as it needs, and layoutBlocks grows the row to fit
    // them.
    m_locationLab->setNumberOfLines(0);
    m_locationLab->setLineBreakMode(Label::LineBreakMode::WordWrap);
    // The arrow is 8 wide and starts 18 from the right, leaving 10 at the edge.
    m_locArrowImgView = makeIcon(QRectF(w - 18, 0, 8, kPlaceRowHeight), m_locationBtn, "Icon_StarTrail_Arrow.png");
    m_locArrowImgView->setObjectName(QStringLiteral("locArrowImgView"));

    m_dateRow = makeInfoRow(kDateRowTag, kPlaceRowHeight, kDateRowHeight, "icon_schedule_detail_date.png");
    m_dateRow->setObjectName(QStringLiteral("dateRow"));
    // The dates over the deadline, the pair centred in the row and the dates raised by 1.5.
    m_dateLab
        = makeLabel(m_dateRow, QRectF(kRowTextLeft, 10 - 1.5, textWidth, 22), { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTitleText });
    m_dateLab->setObjectName(QStringLiteral("dateLab"));
    m_outDateLab
        = makeLabel(m_dateRow, QRectF(kRowTextLeft, 36, textWidth, 14), { .fontSize = Metrics::kDetailFontSize, .color = Palette::kQuietText });
    m_outDateLab->setObjectName(QStringLiteral("outDateLab"));

    // The join button hangs kJoinButtonGap under the date row and spans the width less 10 on each
    // side.
    m_joinBtn = new Button(QRectF(10, m_dateRow->bottom() + kJoinButtonGap, w - 20, kJoinButtonHeight), m_actInfoView);
    m_joinBtn->setObjectName(QStringLiteral("joinBtn"));
    m_joinBtn->setBackgroundColor(Palette::kYellowButton);
    m_joinBtn->setTitleColor(Palette::kHighlightText);
    // A disabled button shows its title in the picture text colour; joinButtonState decides when
    // it is disabled.
    m_joinBtn->setTitleColor(Palette::kTextOnPicture, Button::Disabled);
    m_joinBtn->setTitleFontSize(kJoinFontSize);
    m_joinBtn->setCornerRadius(4);
    m_joinBtn->setClipsToBounds(true);
}

void ActivityDetailView::buildPerformers()
{
    m_performerStrip = new PerformerStripView(0, m_actCorrelationView);
    // Here the count ends 20 points short of the arrow.
    Label* count = m_performerStrip->performerNumLab();
    // The count's width runs from its own left to 18 + 20 before the right edge.
    count->setWidth(Screen::width() - 18 - 20 - count->left());
}

void ActivityDetailView::buildSponsor()
{
    const double w = Screen::width();
    // The sponsor row is one title row high, kGap below the performers strip.
    m_sponsorBgView = new View(QRectF(0, m_performerStrip->bottom() + kGap, w, kTitleRowHeight), m_actCorrelationView);
    m_sponsorBgView->setObjectName(QStringLiteral("sponsorBgView"));
    m_sponsorBgView->setBackgroundColor(Palette::kPanelBackground);
    auto* title
        = makeLabel(m_sponsorBgView, QRectF(10, 0, 54, kTitleRowHeight), { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTitleText });
    title->setText(QStringLiteral("发起人"));
    // Example on a 375-wide screen with the title ending at 64: the name runs from 69 for 156 to
    // 225, and the date from 230 for 135 to 365, 10 before the edge.
    m_sponsorLab = makeLabel(m_sponsorBgView, QRectF(title->right() + 5, 0, w - title->right() - 155, kTitleRowHeight),
        { .fontSize = Metrics::kBodyFontSize, .color = Palette::kActivityNameLink });
    m_sponsorLab->setObjectName(QStringLiteral("sponsorLab"));
    m_sponsorDateLab = makeLabel(m_sponsorBgView, QRectF(m_sponsorLab->right() + 5, 0, 135, kTitleRowHeight),
        { .fontSize = kSponsorDateFontSize, .color = Palette::kSecondaryText, .alignment = Qt::AlignRight });
    m_sponsorDateLab->setObjectName(QStringLiteral("sponsorDateLab"));
}

void ActivityDetailView::buildAwards()
{
    const double w = Screen::width();
    // The awards block starts 76 high and clips its contents; layoutBlocks sets its real height or
    // collapses it.
    m_awardsView = new View(QRectF(0, m_sponsorBgView->bottom() + kGap, w, kAwardsHeight), m_actCorrelationView);
    m_awardsView->setObjectName(QStringLiteral("awardsView"));
    m_awardsView->setBackgroundColor(Palette::kPanelBackground);
    m_awardsView->setClipsToBounds(true);
    // Unlike the text blocks, the awards line runs the full width from x 0.
    makeTitleRow(m_awardsView, QStringLiteral("获奖名单"), w - 20, 0, w);
    m_awardsLab = makeLabel(
        m_awardsView, QRectF(10, kTitleRowHeight, w - 20, kAwardsTextHeight), { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTitleText });
    m_awardsLab->setObjectName(QStringLiteral("awardsLab"));
    m_awardsLab->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_awardsLab->setNumberOfLines(0);
    m_awardsLab->setLineBreakMode(Label::LineBreakMode::WordWrap);
}

// The block's label is returned through the out-parameter. Both start 0 high, and fitTextBlock
// sizes them once text arrives.
View* ActivityDetailView::makeTextBlock(const QString& title, Label** label, const QString& name)
{
    const double w = Screen::width();
    auto* block = new View(QRectF(0, 0, w, 0), m_actCorrelationView);
    block->setObjectName(name + QStringLiteral("View"));
    block->setBackgroundColor(Palette::kPanelBackground);
    block->setClipsToBounds(true);
    makeTitleRow(block, title, w - 20, 10, w - 20);
    *label = makeLabel(block, QRectF(10, kTitleRowHeight + kGap, w - 20, 0), { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTitleText });
    (*label)->setObjectName(name + QStringLiteral("Lab"));
    (*label)->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    (*label)->setNumberOfLines(0);
    // The label sits kGap under the title row, 10 in from each side.
    return block;
}

void ActivityDetailView::buildChannels()
{
    const double w = Screen::width();
    // The 164 height holds only until the table reports its content size.
    m_joinWayTabView = new TableView(QRectF(0, 0, w, kInitialJoinWayHeight), TableView::Style::Plain, m_actCorrelationView);
    m_joinWayTabView->setObjectName(QStringLiteral("joinWayTabView"));
    m_joinWayTabView->setSectionHeaderHeight(kTitleRowHeight);
    m_joinWayTabView->setTableFooterView(new View(QRectF(0, 0, w, 0)));
    m_joinWayTabView->setBackgroundColor(Qt::transparent);
    m_joinWayTabView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The table does not scroll on its own: it is shown at its full content height inside the
    // scrolling comment table.
    m_joinWayTabView->setScrollEnabled(false);
    // What the table holds already decides its height now; later sizes come as signals.
    const QSizeF size = m_joinWayTabView->contentSize();
    if (size.isValid())
        m_joinWayTabView->setHeight(size.height());
}

void ActivityDetailView::buildHighlights() { m_highlightsStrip = new HighlightsStripView(0, m_actCorrelationView); }

void ActivityDetailView::buildBelowHead()
{
    const double w = Screen::width();
    const double h = frameHeight();
    // The comment table fills the view above the toolbar and carries the head as its header.
    m_commentTabView = new TableView(QRectF(0, 0, w, h - EditToolbar::kHeight), TableView::Style::Plain, this);
    m_commentTabView->setObjectName(QStringLiteral("commentTabView"));
    m_commentTabView->setTableHeaderView(m_headView);
    m_commentTabView->setTableFooterView(new View(QRectF(0, 0, w, 0)));
    m_commentTabView->setBackgroundColor(Qt::transparent);
    m_commentTabView->setSeparatorStyle(TableView::SeparatorStyle::None);

    m_editToolbar = new EditToolbar(QRectF(0, h - EditToolbar::kHeight, w, EditToolbar::kHeight), this);
    m_editToolbar->setObjectName(QStringLiteral("editToolbar"));
    // The toolbar is raised above the table so the table never covers it.
    bringSubviewToFront(m_editToolbar);

    // The mask covers the whole view but starts hidden.
    m_maskBtn = new Button(QRectF(0, 0, w, h), this);
    m_maskBtn->setObjectName(QStringLiteral("maskBtn"));
    m_maskBtn->setBackgroundColor(Qt::transparent);
    m_maskBtn->setHidden(true);

    // The edit box starts below the view's bottom, out of sight. Its text view reports changes
    // back to this view.
    m_editBoxView = new EditBoxView(QRectF(0, h + NavigationController::barHeight, w, EditBoxView::kHeight), this);
    m_editBoxView->setObjectName(QStringLiteral("editBoxView"));
    m_editBoxView->textView()->setDelegate(this);
}

// ---- Filling ------------------------------------------------------------------------------------

ActivityDetailView::JoinButtonState ActivityDetailView::joinButtonState(const ActDetailModel& model)
{
    // Only code 3 enables the button, and its title follows the fee: the money amount, the points
    // amount, or the free text. Codes 0, 1 and 2 each give a disabled button with its own fixed
    // title; any other code gives a disabled button with an empty title.
    switch (model.joinStatusCode()) {
    case 3:
        switch (model.fee()) {
        case ActDetailModel::Fee::Money:
            return { true, QStringLiteral("￥%1 参加活动").arg(model.rmb), Palette::kYellowButton };
        case ActDetailModel::Fee::Points:
            return { true, QStringLiteral("%1积分 参加活动").arg(model.point), Palette::kYellowButton };
        default:
            return { true, QStringLiteral("立即免费参加活动"), Palette::kYellowButton };
        }
    case 0:
        return { false, QStringLiteral("未开始"), Palette::kDisabledButton };
    case 1:
        return { false, QStringLiteral("已结束"), Palette::kDisabledButton };
    case 2:
        return { false, QStringLiteral("已参加"), Palette::kDisabledButton };
    default:
        return { false, QString(), Palette::kDisabledButton };
    }
}

// An online activity shows a fixed text. Otherwise the city shows once when it equals the town, or
// city and town are joined without a space; the address follows directly.
QString ActivityDetailView::placeText(const ActDetailModel& model)
{
    if (model.isOnline())
        return QStringLiteral("线上活动");
    const QString prefix = model.city == model.town ? model.city : model.city + model.town;
    return prefix + model.address;
}

QString ActivityDetailView::dateText(const ActDetailModel& model)
{
    // With no end time only the start shows; otherwise start and end are joined by the connecting
    // character.
    if (model.actEndTime.isEmpty())
        return model.actBeginTime;
    return QStringLiteral("%1至%2").arg(model.actBeginTime, model.actEndTime);
}

// With no winners the line is empty. The names are joined with the list separator.
AttributedString ActivityDetailView::prizeLine(const QList<AwardsModel>& winners)
{
    if (winners.isEmpty())
        return AttributedString();
    QStringList names;
    for (const AwardsModel& winner : winners)
        names << winner.nickName;
    const QString joined = names.join(QStringLiteral("、"));
    AttributedString line(QStringLiteral("恭喜用户 %1 获奖").arg(joined));
    // The first run styles the whole line. The second recolours only the names, starting at index
    // 5, right after the four-character prefix and its space. For winners A and B the joined "A、B"
    // is 3 long, so the run covers 5 to 8.
    line.addRun({ .start = 0, .length = int(line.text().size()), .color = Palette::kTitleText, .fontSize = Metrics::kBodyFontSize, .bold = {}, .link = {} });
    line.addRun({ .start = 5, .length = int(joined.size()), .color = Palette::kActivityNameLink, .fontSize = {}, .bold = {}, .link = {} });
    return line;
}

void ActivityDetailView::setValueForActivityDetail(const ActDetailModel& model)
{
    m_mainImgView->setImageWithURL(model.imgCoverURL, ImageLibrary::imageNamed(QLatin1String(kCoverPlaceholder)));

    // The button's title, enabled state and colour all come from the model's join status and fee.
    const JoinButtonState join = joinButtonState(model);
    m_joinBtn->setTitle(join.title);
    m_joinBtn->setEnabled(join.enabled);
    m_joinBtn->setBackgroundColor(join.background);

    // The title loses its line-break markup, while the join-way and about texts turn it into
    // newlines.
    m_titleLab->setText(LineBreakMarkup::removedFrom(model.title));
    m_locationLab->setText(placeText(model));
    m_dateLab->setText(dateText(model));
    m_outDateLab->setText(QStringLiteral("%1报名截止").arg(model.joinEndTime));
    m_sponsorLab->setText(model.nickName);
    m_sponsorDateLab->setText(QStringLiteral("发布时间%1").arg(model.createDate));
    m_joinWayLab->setText(withLineBreaks(model.joinTypeDes));
    m_aboutLab->setText(withLineBreaks(model.memo));
    // Without winners the line keeps what it showed.
    if (model.awardsAry && !model.awardsAry->isEmpty())
        m_awardsLab->setAttributedText(prizeLine(*model.awardsAry));
    // The toolbar's like button mirrors whether the user has collected the activity.
    m_editToolbar->attentionBtn()->setSelected(model.isCollected());
    // Restacking comes last because every height below depends on the texts just set.
    layoutBlocks();
}

// ---- Stacking -----------------------------------------------------------------------------------

void ActivityDetailView::fitTextBlock(View* block, Label* label)
{
    // An empty text collapses both the label and its block to 0, so gapAfter adds nothing after
    // the block.
    if (label->text().isEmpty()) {
        label->setHeight(0);
        block->setHeight(0);
        return;
    }
    // The block ends kGap below the label. With a measured height of 40, the block's height is the
    // label's top plus 40 plus kGap.
    label->setHeight(measured(label->text(), label->frameWidth()));
    block->setHeight(label->bottom() + kGap);
}

void ActivityDetailView::layoutBlocks()
{
    // The place row grows with its text; the date row and the join button follow it.
    const double placeHeight = measured(m_locationLab->text(), m_locationLab->frameWidth()) + kPlaceTextPadding;
    m_locationLab->setHeight(placeHeight);
    m_locationBtn->setHeight(placeHeight);
    // The icon and the line are found by the tags makeInfoRow gave them, so they follow the row's
    // new height.
    m_locationBtn->viewWithTag(kRowIconTag)->setHeight(placeHeight);
    m_locArrowImgView->setHeight(placeHeight);
    m_locationBtn->viewWithTag(kRowLineTag)->setTop(placeHeight - kLineHeight);
    // The date row, the join button, the info panel and the block column each move down with the
    // place row, in this order, since each reads the bottom of the one before.
    m_dateRow->setTop(m_locationBtn->bottom());
    m_joinBtn->setTop(m_dateRow->bottom() + kJoinButtonGap);
    m_actInfoView->setHeight(m_joinBtn->bottom() + kJoinButtonGap);
    m_actCorrelationView->setTop(m_actInfoView->bottom() + kGap);

    // Awards show only when attributed text with content was set. The label's height is its
    // rounded-up bounding height plus kGap, and the block ends at the label's bottom.
    if (m_awardsLab->hasAttributedText() && !m_awardsLab->text().isEmpty()) {
        m_awardsLab->setHeight(std::ceil(float(m_awardsLab->attributedText().boundingHeight(m_awardsLab->frameWidth()))) + kGap);
        m_awardsView->setTop(m_sponsorBgView->bottom() + kGap);
        m_awardsView->setHeight(m_awardsLab->bottom());
    } else {
        m_awardsLab->setHeight(0);
        m_awardsView->setHeight(0);
    }

    m_joinWayView->setTop(m_awardsView->bottom() + gapAfter(m_awardsView));
    fitTextBlock(m_joinWayView, m_joinWayLab);
    // The channel table takes its content height, never less than 0, kGap below the join-way block
    // unless that block is collapsed.
    m_joinWayTabView->setFrame(QRectF(m_joinWayTabView->left(), m_joinWayView->bottom() + gapAfter(m_joinWayView), m_joinWayTabView->frameWidth(),
        std::max(0.0, m_joinWayTabView->contentSize().height())));
    m_aboutView->setTop(m_joinWayTabView->bottom() + gapAfter(m_joinWayTabView));
    fitTextBlock(m_aboutView, m_aboutLab);
    m_highlightsStrip->setTop(m_aboutView->bottom() + gapAfter(m_aboutView));

    // With the highlights strip hidden, the about block ends the column, so the hidden strip
    // leaves no room.
    const View* last = m_highlightsStrip->isHidden() ? m_aboutView : m_highlightsStrip;
    m_actCorrelationView->setHeight(last->bottom() + kGap);
    m_headView->setHeight(m_actCorrelationView->bottom());
    // Set again so that the table takes the head's new height.
    m_commentTabView->setTableHeaderView(m_headView);
    // The reload lets the comment rows follow the header's new height.
    m_commentTabView->reloadData();
}

// ---- Writing a comment --------------------------------------------------------------------------

void ActivityDetailView::textViewDidChange(TextView*) { m_editBoxView->updateForText(); }
