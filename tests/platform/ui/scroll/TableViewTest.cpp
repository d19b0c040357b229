/*
 * Tests TableView's row and section layout, its reuse of cells and header views, selection by tap,
 * scrolling to rows, and the section index. Records is both data source and delegate; every
 * measure on it can be set, and it logs the sections it is asked headers for and the rows it is
 * told were selected. makeTable registers factories that count each RecordCell and RecordHeader
 * made, so tests can put bounds on reuse. Tests set the fields of records before makeTable, which
 * reloads at once, or call reloadData after changing them. expectCellsMatchScreen is the shared
 * check that the visible cells are exactly the rows on screen, each showing its own record.
 */
#include "ScrollTestSupport.h"

#include "platform/ui/scroll/SectionIndexView.h"
#include "platform/ui/scroll/TableView.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>

using namespace ScrollTestSupport;

namespace {

const QString kRowID = QStringLiteral("RowID");
const QString kHeaderID = QStringLiteral("HeaderID");

// A row that shows which record it holds.
class RecordCell : public TableViewCell
{
public:
    // The label lives in the cell's content view and is set by cellForRowAtIndexPath to the row's
    // record.
    explicit RecordCell(const QString& identifier)
        : TableViewCell(identifier)
        , record(new QLabel(contentView()))
    {
    }
    QLabel* record;
};

class RecordHeader : public TableViewHeaderFooterView
{
public:
    using TableViewHeaderFooterView::TableViewHeaderFooterView;
};

// Sections of rows, every measure settable; counts what the table asks and makes.
class Records : public TableViewDataSource, public TableViewDelegate
{
public:
    // One section of ten rows by default; value() gives 0 rows for a section outside the list.
    QList<int> rows{ 10 };
    double rowHeight = 44;
    QList<double> headerHeights; // per section; missing means the table's default
    QList<double> footerHeights;
    bool headerViews = false; // dequeue RecordHeader views
    QStringList indexTitles;
    QList<IndexPath> selections;
    QList<int> headersAsked;
    bool deselectOnSelect = false;
    // When true, the data source returns null for every row.
    bool nullCells = false;

    int numberOfSectionsInTableView(TableView*) override { return int(rows.size()); }
    int numberOfRowsInSection(TableView*, int section) override { return rows.value(section); }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override
    {
        if (nullCells)
            return nullptr;
        // The cast holds because makeTable's factory for kRowID makes only RecordCell.
        auto* cell = static_cast<RecordCell*>(table->dequeueReusableCellWithIdentifier(kRowID, path));
        // The text is section and row joined by a dash, for example "0-7", which
        // expectCellsMatchScreen compares against.
        cell->record->setText(QStringLiteral("%1-%2").arg(path.section).arg(path.row));
        return cell;
    }
    QStringList sectionIndexTitlesForTableView(TableView*) override { return indexTitles; }

    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return rowHeight; }
    double heightForHeaderInSection(TableView* table, int section) override
    {
        // Sections past the end of the list fall back to the base delegate's height.
        return section < headerHeights.size() ? headerHeights[section] : TableViewDelegate::heightForHeaderInSection(table, section);
    }
    double heightForFooterInSection(TableView* table, int section) override
    {
        return section < footerHeights.size() ? footerHeights[section] : TableViewDelegate::heightForFooterInSection(table, section);
    }
    QWidget* viewForHeaderInSection(TableView* table, int section) override
    {
        // Logged before the headerViews check, so the log shows every request even when no view is
        // returned.
        headersAsked.append(section);
        if (!headerViews)
            return nullptr;
        auto* header = table->dequeueReusableHeaderFooterViewWithIdentifier(kHeaderID);
        header->textLabel()->setText(QString::number(section));
        return header;
    }
    void didSelectRowAtIndexPath(TableView* table, const IndexPath& path) override
    {
        selections.append(path);
        // Deselects from inside the select callback, which the tap test uses to check that the
        // table accepts this.
        if (deselectOnSelect)
            table->deselectRowAtIndexPath(path, true);
    }
};

class TableViewTest : public ::testing::Test
{
protected:
    void SetUp() override { screen = makeScreen(); }

    TableView* makeTable(TableView::Style style = TableView::Style::Plain)
    {
        auto* table = new TableView(QRectF(0, 0, kScreenWidth, kScreenHeight), style, screen.get());
        table->setAnimationTimeScale(kFastTime);
        // The factories count every cell and header view actually made, as opposed to reused.
        table->registerCellClass(kRowID, [this](const QString& id) {
            ++cellsMade;
            return new RecordCell(id);
        });
        table->registerHeaderFooterClass(kHeaderID, [this](const QString& id) {
            ++headersMade;
            return new RecordHeader(id);
        });
        table->setDataSource(&records);
        table->setDelegate(&records);
        table->show();
        table->reloadData();
        return table;
    }

    // Every row on screen has a cell that shows its own record, and only those rows have one.
    static void expectCellsMatchScreen(TableView* table)
    {
        // The visible rows must equal the rows that intersect the visible part of the content.
        const QList<IndexPath> expected = table->indexPathsForRowsInRect(table->visibleContentRect());
        ASSERT_EQ(table->indexPathsForVisibleRows(), expected);
        for (TableViewCell* cell : table->visibleCells()) {
            const IndexPath path = table->indexPathForCell(cell);
            ASSERT_EQ(static_cast<RecordCell*>(cell)->record->text(), QStringLiteral("%1-%2").arg(path.section).arg(path.row));
            // Cell geometry is integral, so this also needs the row rects to fall on whole points.
            ASSERT_EQ(QRectF(cell->geometry()), table->rectForRowAtIndexPath(path));
            ASSERT_TRUE(cell->isVisible());
        }
    }

    std::unique_ptr<QWidget> screen;
    Records records;
    int cellsMade = 0;
    int headersMade = 0;
};

TEST_F(TableViewTest, TenThousandRowsMakeOnlyAScreenfulOfCells)
{
    // 10000 rows of 44 points give content 440000 points tall.
    records.rows = { 10000 };
    TableView* table = makeTable();
    EXPECT_EQ(table->contentSize(), QSizeF(kScreenWidth, 440000));
    // Enough cells to cover the screen, plus one for a row cut at each edge.
    const int screenful = int(std::ceil(kScreenHeight / 44.0)) + 1;

    // A step of 97 points, which is not a multiple of 44, leaves rows cut at different places.
    for (double y = 0; y <= table->maximumContentOffset().y(); y += 97) {
        table->setContentOffset(QPointF(0, y));
        expectCellsMatchScreen(table);
        // An ASSERT inside the helper returns only from the helper, so this stops the loop after
        // the first failure.
        if (HasFatalFailure())
            return;
    }
    table->setContentOffset(table->maximumContentOffset());
    expectCellsMatchScreen(table);
    EXPECT_EQ(table->indexPathsForVisibleRows().last(), IndexPath(0, 9999));
    // Bounded by the screenful plus two, however many rows have been passed.
    EXPECT_LE(cellsMade, screenful + 2);
    EXPECT_LE(table->contentView()->findChildren<TableViewCell*>().size(), screenful + 2);
}

TEST_F(TableViewTest, ReusedCellShowsOnlyItsNewRecordAfterAReload)
{
    records.rows = { 50 };
    TableView* table = makeTable();
    table->setContentOffset(QPointF(0, 300));
    // Three rows of 44 fit on screen, so after the reload the offset falls back to 0 and only
    // three cells are shown.
    records.rows = { 3 };
    table->reloadData();
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
    expectCellsMatchScreen(table);
    EXPECT_EQ(table->visibleCells().size(), 3);
}

TEST_F(TableViewTest, SectionsLayOutWithTheirHeadersAndFootersZeroIncluded)
{
    // The layout traced: the banner covers 0 to 100. Section 0 has a header at 100 to 130 and rows
    // at 130 and 180. Section 1 has no header and no rows, only its footer at 230 to 240. Section
    // 2 has a header at 240 to 260 and rows at 260, 310 and 360, ending at 410.
    records.rows = { 2, 0, 3 };
    records.rowHeight = 50;
    records.headerHeights = { 30, 0, 20 };
    records.footerHeights = { 0, 10, 0 };
    records.headerViews = true;
    TableView* table = makeTable();
    auto* banner = new View(QRectF(0, 0, 10, 100));
    // The banner is 10 points wide, but the table stretches it to its own width.
    table->setTableHeaderView(banner);

    EXPECT_EQ(banner->geometry(), QRect(0, 0, kScreenWidth, 100));
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath(0, 1)), QRectF(0, 180, kScreenWidth, 50));
    EXPECT_EQ(table->rectForSection(1), QRectF(0, 230, kScreenWidth, 10));
    EXPECT_EQ(table->rectForFooterInSection(1), QRectF(0, 230, kScreenWidth, 10));
    EXPECT_EQ(table->rectForHeaderInSection(2), QRectF(0, 240, kScreenWidth, 20));
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath(2, 2)), QRectF(0, 360, kScreenWidth, 50));
    EXPECT_EQ(table->contentSize().height(), 410);
    // y 135 falls in row 0 (130 to 180), and y 105 in section 0's header (100 to 130).
    EXPECT_EQ(table->indexPathForRowAtPoint(QPointF(10, 135)), IndexPath(0, 0));
    EXPECT_FALSE(table->indexPathForRowAtPoint(QPointF(10, 105)).isValid()); // on a header
    // A section whose header is 0 high is never asked for a header view.
    EXPECT_EQ(records.headersAsked, QList<int>({ 0, 2 }));
    ASSERT_TRUE(table->headerViewForSection(2));
    EXPECT_EQ(table->headerViewForSection(2)->geometry(), QRect(0, 240, kScreenWidth, 20));
    EXPECT_FALSE(table->headerViewForSection(1));
}

struct HeaderPinCase
{
    const char* name;
    TableView::Style style;
    double offset;
    int expectedHeaderTop;
};

void PrintTo(const HeaderPinCase& c, std::ostream* out) { *out << c.name; }

class HeaderPinTest : public TableViewTest, public ::testing::WithParamInterface<HeaderPinCase>
{
};

// Layout: banner 0 to 100, section 0 header 100 to 130, its two rows 130 to 230, and section 1's
// header from 230.
TEST_P(HeaderPinTest, PlainHeadersPinWhileTheirSectionPassesGroupedOnesScroll)
{
    const HeaderPinCase& c = GetParam();
    records.rows = { 2, 20 };
    records.rowHeight = 50;
    records.headerHeights = { 30, 30 };
    records.footerHeights = { 0, 0 };
    records.headerViews = true;
    TableView* table = makeTable(c.style);
    table->setTableHeaderView(new View(QRectF(0, 0, kScreenWidth, 100)));
    table->setContentOffset(QPointF(0, c.offset));
    ASSERT_TRUE(table->headerViewForSection(0));
    EXPECT_EQ(table->headerViewForSection(0)->geometry().top(), c.expectedHeaderTop);
    // The header lies over the rows, not under them.
    const QWidget* top = table->contentView()->childAt(10, c.expectedHeaderTop + 5);
    EXPECT_TRUE(top && (top == table->headerViewForSection(0) || table->headerViewForSection(0)->isAncestorOf(top)));
    EXPECT_EQ(table->backgroundColor(), c.style == TableView::Style::Grouped ? QColor(239, 239, 244) : QColor(Qt::white));
}

// At offset 150 a plain header pins to the top edge at 150. At 215 it is pushed up, so its 30
// points end at section 0's end, 230: top 200. A grouped header stays at 100.
INSTANTIATE_TEST_SUITE_P(Cases, HeaderPinTest,
    ::testing::Values(HeaderPinCase{ "Plain_RowsPassingUnderTheHeader", TableView::Style::Plain, 150, 150 },
        HeaderPinCase{ "Plain_PushedUpByTheSectionsEnd", TableView::Style::Plain, 215, 200 },
        HeaderPinCase{ "Grouped_ScrolledAwayWithItsRows", TableView::Style::Grouped, 150, 100 }),
    [](const ::testing::TestParamInfo<HeaderPinCase>& info) { return std::string(info.param.name); });

TEST_F(TableViewTest, HeaderViewsAreReusedAcrossSections)
{
    // Each section is 5 rows of 44 plus a 30-point header, 250 points, so several headers pass on
    // every screen.
    records.rows = QList<int>(200, 5);
    records.headerHeights = QList<double>(200, 30);
    records.headerViews = true;
    TableView* table = makeTable();
    for (double y = 0; y <= table->maximumContentOffset().y(); y += 120) {
        table->setContentOffset(QPointF(0, y));
        for (int s = 0; s < 200; ++s) {
            if (auto* header = qobject_cast<TableViewHeaderFooterView*>(table->headerViewForSection(s))) {
                // A reused header must show the number of the section it now belongs to.
                ASSERT_EQ(header->textLabel()->text(), QString::number(s));
            }
        }
    }
    // Reuse keeps the views made to a handful, not one per section.
    EXPECT_LE(headersMade, 6);
}

TEST_F(TableViewTest, ChangingTheTableHeaderViewsHeightMovesTheRows)
{
    records.rows = { 20 };
    TableView* table = makeTable();
    auto* banner = new View(QRectF(0, 0, kScreenWidth, 100));
    table->setTableHeaderView(banner);
    ASSERT_EQ(table->cellForRowAtIndexPath(IndexPath(0, 0))->geometry().top(), 100);

    // Resizing the banner alone relays out the table: rows move down to 150, and the content grows
    // to 150 plus 20 rows of 44.
    banner->setFrame(QRectF(0, 0, kScreenWidth, 150));
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath(0, 0)).top(), 150);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath(0, 0))->geometry().top(), 150);
    EXPECT_EQ(table->contentSize().height(), 150 + 20 * 44);
    expectCellsMatchScreen(table);
}

TEST_F(TableViewTest, TappingARowSelectsItAndTheDelegateMayDeselectIt)
{
    records.rows = { 20 };
    TableView* table = makeTable();
    // Row 2 spans 88 to 132, so y 108 is inside it.
    tap(table, QPoint(100, 2 * 44 + 20));
    EXPECT_EQ(records.selections, QList<IndexPath>({ IndexPath(0, 2) }));
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath(0, 2));
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath(0, 2))->isSelected());

    records.deselectOnSelect = true;
    tap(table, QPoint(100, 5 * 44 + 20));
    EXPECT_EQ(records.selections.last(), IndexPath(0, 5));
    EXPECT_FALSE(table->indexPathForSelectedRow().isValid());
    // Selecting row 5 deselected row 2, and the delegate then deselected row 5, so nothing stays
    // selected.
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath(0, 5))->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath(0, 2))->isSelected());

    // A drag is no tap, and a table that allows no selection selects nothing.
    drag(table, QPoint(100, 300), QPoint(100, 200), 10, 16, 300);
    table->setAllowsSelection(false);
    tap(table, QPoint(100, 300));
    EXPECT_EQ(records.selections.size(), 2);
}

struct ScrollToRowCase
{
    const char* name;
    int row;
    // Where the row should end up; None moves only as far as needed to show the row.
    TableView::ScrollPosition position;
    double startOffset;
    double expectedOffset;
    // The height of the section's header, which a plain table pins over the top of its rows.
    double headerHeight = 0;
};

void PrintTo(const ScrollToRowCase& c, std::ostream* out) { *out << c.name; }

class ScrollToRowTest : public TableViewTest, public ::testing::WithParamInterface<ScrollToRowCase>
{
};

TEST_P(ScrollToRowTest, ScrollToRowPutsItWhereAsked)
{
    const ScrollToRowCase& c = GetParam();
    records.rows = { 100 };
    records.headerHeights = { c.headerHeight };
    TableView* table = makeTable();
    table->setContentOffset(QPointF(0, c.startOffset));
    table->scrollToRowAtIndexPath(IndexPath(0, c.row), c.position, false);
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), c.expectedOffset);
}

using P = TableView::ScrollPosition;
// The values take a 667-point view height and 44-point rows, so row 50 spans 2200 to 2244. Middle
// puts its centre 2222 at mid-view, 2222 minus 333.5. Clamped cases stay within 0 and 4400 minus
// 667. In the last case row 50 starts at 2230, below the 30-point header; from 2220 the pinned
// header covers it, so the table scrolls to 2200 to show it just under the header.
const ScrollToRowCase kScrollToRowCases[] = {
    { "Top", 50, P::Top, 0, 2200 },
    { "Middle", 50, P::Middle, 0, 2200 + 22 - 333.5 },
    { "Bottom", 50, P::Bottom, 0, 2244 - 667 },
    { "None_BelowTheScreen_ToTheBottom", 50, P::None, 0, 2244 - 667 },
    { "None_AboveTheScreen_ToTheTop", 50, P::None, 3000, 2200 },
    { "None_OnScreen_Stays", 5, P::None, 0, 0 },
    { "FirstRowToTheBottom_Clamped", 0, P::Bottom, 500, 0 },
    { "LastRowToTheTop_Clamped", 99, P::Top, 0, 4400 - 667 },
    { "None_UnderThePinnedHeader_BelowIt", 50, P::None, 2220, 2200, 30 },
};

INSTANTIATE_TEST_SUITE_P(Cases, ScrollToRowTest, ::testing::ValuesIn(kScrollToRowCases),
    [](const ::testing::TestParamInfo<ScrollToRowCase>& info) { return std::string(info.param.name); });

TEST_F(TableViewTest, AnimatedScrollToRowComesToRestThereAndAMissingRowMovesNothing)
{
    records.rows = { 100 };
    TableView* table = makeTable();
    // Row 20 starts at 880, which the animation must end on exactly.
    table->scrollToRowAtIndexPath(IndexPath(0, 20), P::Top, true);
    ASSERT_TRUE(waitUntilResting(table));
    EXPECT_EQ(table->contentOffset().y(), 20 * 44);
    // The table has a single section, so section 3 does not exist.
    table->scrollToRowAtIndexPath(IndexPath(3, 0), P::Top, false); // no such row: nothing happens
    EXPECT_EQ(table->contentOffset().y(), 20 * 44);
}

TEST_F(TableViewTest, TappingAnIndexTitleScrollsToItsSection)
{
    records.rows = { 20, 20, 20, 20 };
    records.headerHeights = { 28, 28, 28, 28 };
    records.indexTitles = { "A", "B", "C", "D" };
    TableView* table = makeTable();
    // Shown because the data source gives titles, and placed against the table's right edge.
    SectionIndexView* index = table->sectionIndexView();
    ASSERT_TRUE(index->isVisible());
    EXPECT_EQ(index->geometry().right(), kScreenWidth - 1);

    // Tapping the third title scrolls the top of section 2, its header, to the top of the view.
    tap(index, index->titleRect(2).center().toPoint());
    EXPECT_EQ(table->contentOffset().y(), table->rectForSection(2).top());
    EXPECT_EQ(table->indexPathsForVisibleRows().first(), IndexPath(2, 0));
}

TEST_F(TableViewTest, RowsWithoutACellShowEmpty)
{
    records.rows = { 5 };
    records.nullCells = true;
    TableView* table = makeTable();
    // With null cells from the data source, the five rows still count as visible cells, but no
    // RecordCell is made.
    EXPECT_EQ(table->visibleCells().size(), 5);
    EXPECT_EQ(cellsMade, 0);
    // An empty list means zero sections, so no cells and no content height remain.
    records.rows = {};
    table->reloadData();
    EXPECT_TRUE(table->visibleCells().isEmpty());
    EXPECT_EQ(table->contentSize().height(), 0);
}

} // namespace
