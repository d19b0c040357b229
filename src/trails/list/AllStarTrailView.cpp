/*
 * Lays out the all-trails content. The trail list is created first, so the filter bar, its bottom
 * line and the three drop-down tables, all added afterwards, sit above it. The filter buttons
 * split the width in thirds and carry tags 100 to 102 in bar order. The drop-downs start closed at
 * zero height just under the bar: the predicate one across the full width, the province and city
 * ones on the left and right halves.
 */
#include "trails/list/AllStarTrailView.h"

#include "core/style/Palette.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageDrawing.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "content/trails/cells/StarTrailCell.h"
#include "trails/filter/FilterEntryCell.h"
#include "trails/list/AllStarTrailHeaderView.h"

namespace {

constexpr double kTitleFontSize = 16;
constexpr double kArrowGap = 8; // between a filter button's title and its arrow

// Shared set-up of the three drop-downs: the bar's background, no separators, an empty footer view
// and the filter entry row height.
TableView* makeDropDown(const QRectF& frame, QWidget* parent, const char* name)
{
    auto* table = new TableView(frame, TableView::Style::Plain, parent);
    table->setObjectName(QLatin1String(name));
    table->setBackgroundColor(Palette::kFilterBarBackground);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setTableFooterView(new View);
    table->setRowHeight(FilterEntryCell::kRowHeight);
    return table;
}

} // namespace

AllStarTrailView::AllStarTrailView(QWidget* parent)
    : View(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), parent)
{
    setObjectName(QStringLiteral("allStarTrailView"));
    setBackgroundColor(Qt::transparent);
    // The list first: the bar and the drop-downs lie over it.
    buildTrailList();
    m_categoryBtn = makeFilterButton(0, QStringLiteral("分类"), true);
    m_cityBtn = makeFilterButton(1, QStringLiteral("城市"), true);
    m_dateBtn = makeFilterButton(2, QStringLiteral("时间"), false);
    buildBarLine();
    buildDropDowns();
}

void AllStarTrailView::buildTrailList()
{
    const double w = frameWidth();
    // Starts at kListTop, 5 points below the 45-point bar, and takes the rest of the frame height.
    m_starTrailTabView = new TableView(QRectF(0, kListTop, w, frameHeight() - kListTop), TableView::Style::Plain, this);
    m_starTrailTabView->setObjectName(QStringLiteral("starTrailTabView"));
    m_starTrailTabView->setBackgroundColor(Qt::transparent);
    m_starTrailTabView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_starTrailTabView->setTableFooterView(new View);
    m_starTrailTabView->setRowHeight(StarTrailCell::kRowHeight);
    m_starTrailTabView->setSectionHeaderHeight(AllStarTrailHeaderView::kHeight);
}

Button* AllStarTrailView::makeFilterButton(int index, const QString& title, bool withDivider)
{
    // Each button is a third of the width. Index 0, 1 and 2 place it from left to right, and its
    // tag is kCategoryTag plus the index, which matches kCityTag and kDateTag.
    const double width = frameWidth() / 3;
    auto* button = new Button(QRectF(index * width, 0, width, kBarHeight), this);
    button->setTag(kCategoryTag + index);
    button->setBackgroundColor(Palette::kFilterBarBackground);
    button->setTitleFontSize(kTitleFontSize);
    button->setTitle(title);
    button->setTitleColor(Palette::kTitleText);
    const QPixmap down = ImageLibrary::named(QStringLiteral("AllStarTrail_Arrow_Down.png"));
    button->setImage(down);
    button->setImage(ImageLibrary::named(QStringLiteral("AllStarTrail_Arrow_Up.png")), Button::Selected);
    button->setImage(ImageLibrary::named(QStringLiteral("AllStarTrail_Arrow_Up.png")), Button::Selected | Button::Highlighted);

    // The arrow goes 8 points right of the title, and the two stay centred together: each moves
    // past the other by the other's width plus half the gap.
    const double titleWidth = TextMetrics::singleLineWidth(title, kTitleFontSize);
    const double arrowWidth = ImageDrawing::pointSize(down).width();
    // Example: a 32-point title and a 10-point arrow. The title moves 14 left and the arrow 36
    // right, so the arrow starts 8 points after the title and the pair's centre stays where it
    // was.
    button->setTitleEdgeInsets(EdgeInsets(0, -(arrowWidth + kArrowGap / 2), 0, arrowWidth + kArrowGap / 2));
    button->setImageEdgeInsets(EdgeInsets(0, titleWidth + kArrowGap / 2, 0, -(titleWidth + kArrowGap / 2)));

    if (withDivider) {
        const QPixmap line = ImageLibrary::named(QStringLiteral("AllStarTrail_V_Line.png"));
        const double lineWidth = ImageDrawing::pointSize(line).width();
        // Drawn in the button's own coordinates against its right edge. The last button is built
        // without one, so no divider closes the bar.
        auto* divider = new ImageView(QRectF(width - lineWidth, 0, lineWidth, kBarHeight), button);
        divider->setBackgroundColor(Qt::transparent);
        divider->setImage(line);
    }
    return button;
}

void AllStarTrailView::buildBarLine()
{
    // The bar's bottom point, stretched over the full width. It lies inside the buttons' 45-point
    // height, so it must be added after them to show.
    auto* line = new ImageView(QRectF(0, kBarHeight - 1, frameWidth(), 1), this);
    line->setObjectName(QStringLiteral("barLine"));
    line->setBackgroundColor(Qt::transparent);
    line->setContentMode(ContentMode::ScaleToFill);
    line->setImage(ImageLibrary::named(QStringLiteral("AllStarTrail_H_Line.png")));
}

void AllStarTrailView::buildDropDowns()
{
    const double w = frameWidth();
    // Zero height: the table stays closed until its frame is grown.
    m_predicateTabView = makeDropDown(QRectF(0, kBarHeight, w, 0), this, "predicateTabView");
    m_predicateTabView->setShowsVerticalScrollIndicator(true);

    m_provinceTabView = makeDropDown(QRectF(0, kBarHeight, w / 2, 0), this, "provinceTabView");
    m_provinceTabView->setShowsVerticalScrollIndicator(false);
    m_provinceTabView->setClipsToBounds(true);
    const QPixmap line = ImageLibrary::named(QStringLiteral("AllStarTrail_V_Line.png"));
    const double lineWidth = ImageDrawing::pointSize(line).width();
    // As tall as the largest drop-down, and without a parent until added below. With clipping on,
    // only the part within the province table's current height shows.
    auto* divider = new ImageView(QRectF(w / 2 - lineWidth, 0, lineWidth, kDropDownMaxHeight));
    divider->setObjectName(QStringLiteral("provinceDivider"));
    divider->setImage(line);
    // Over the list rather than in its content, so that it stays put while the provinces scroll.
    static_cast<View*>(m_provinceTabView)->addSubview(divider);

    m_cityTabView = makeDropDown(QRectF(w / 2, kBarHeight, w / 2, 0), this, "cityTabView");
    m_cityTabView->setShowsVerticalScrollIndicator(false);
    m_cityTabView->setClipsToBounds(true);
}
