// Changes that make a table's or a collection's content stale reload it once, at the end of the
// turn of the event loop in which they were made, however many there were.
#include "ScrollTestSupport.h"

#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewFlowLayout.h"
#include "platform/ui/scroll/TableView.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace ScrollTestSupport;

namespace {

// Registered in SetUp and dequeued by both sources.
const QString kCellID = QStringLiteral("CellID");
// Both sources report 40 rows or items, so numberOfItemsForRefresh can be compared with this.
constexpr int kItems = 40;

// Counts the reloads (each asks for the sections once) and can ask for a reload from inside a
// layout pass, while a cell is being made.
struct Counts
{
    // Counted where the sources answer the number of sections.
    int reloads = 0;
    // A budget of reload requests: each cell made while it is above zero spends one.
    int reloadsAskedFromCells = 0;
    std::function<void()> reload;

    // With a budget of 3, the first three cells made during a layout pass each call reload, so
    // three requests arrive inside one pass.
    void cellMade()
    {
        if (reloadsAskedFromCells > 0) {
            --reloadsAskedFromCells;
            reload();
        }
    }
};

class TableSource : public TableViewDataSource, public TableViewDelegate
{
public:
    explicit TableSource(Counts& counts)
        : counts(counts)
    {
    }
    int numberOfSectionsInTableView(TableView*) override
    {
        ++counts.reloads;
        return 1;
    }
    int numberOfRowsInSection(TableView*, int) override { return kItems; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override
    {
        counts.cellMade();
        return table->dequeueReusableCellWithIdentifier(kCellID, path);
    }
    // Refers to the fixture's counts, which is declared before the sources and so is built before
    // them.
    Counts& counts;
};

class CollectionSource : public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    explicit CollectionSource(Counts& counts)
        : counts(counts)
    {
    }
    int numberOfSectionsInCollectionView(CollectionView*) override
    {
        ++counts.reloads;
        return 1;
    }
    int numberOfItemsInSection(CollectionView*, int) override { return kItems; }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collection, const IndexPath& path) override
    {
        counts.cellMade();
        return collection->dequeueReusableCellWithReuseIdentifier(kCellID, path);
    }
    Counts& counts;
};

enum class Kind { Table, Collection };

// Three changes to a loaded view, made in one turn.
struct Case
{
    const char* name;
    Kind kind;
    std::function<void(ScrollView*, Counts&)> changeThreeTimes;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ReloadCoalescingTest : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        screen = makeScreen();
        if (GetParam().kind == Kind::Table) {
            auto* table = new TableView(QRectF(0, 0, kScreenWidth, kScreenHeight), TableView::Style::Plain, screen.get());
            table->registerClass<TableViewCell>(kCellID);
            table->setDataSource(&tableSource);
            table->setDelegate(&tableSource);
            // The reload lambda captures the view built for this case, so cellMade always reloads
            // the right view.
            counts.reload = [table] { table->reloadData(); };
            view = table;
        } else {
            auto* layout = new CollectionViewFlowLayout;
            layout->setItemSize(QSizeF(100, 100));
            auto* collection = new CollectionView(QRectF(0, 0, kScreenWidth, kScreenHeight), layout, screen.get());
            collection->registerClass<CollectionViewCell>(kCellID);
            collection->setDataSource(&collectionSource);
            collection->setDelegate(&collectionSource);
            counts.reload = [collection] { collection->reloadData(); };
            view = collection;
        }
        view->show();
        // Loaded at the end of the turn of its making.
        EXPECT_TRUE(waitUntil([this] { return counts.reloads > 0; }));
        // Drains whatever the first load left scheduled, so the test starts from a settled view.
        QCoreApplication::processEvents();
    }

    // Lets the turn end and everything it scheduled run; true when exactly one reload came.
    ::testing::AssertionResult oneReloadAtTheEndOfTheTurn()
    {
        // A reload that has already happened means the changes were not deferred to the end of the
        // turn.
        if (counts.reloads != 0)
            return ::testing::AssertionFailure() << counts.reloads << " reloads before the turn ended";
        if (!waitUntil([this] { return counts.reloads > 0; }))
            return ::testing::AssertionFailure() << "no reload";
        // Two more passes give a second reload, scheduled by the first or by its layout, the
        // chance to happen before the count is checked.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (counts.reloads != 1)
            return ::testing::AssertionFailure() << counts.reloads << " reloads";
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<QWidget> screen;
    Counts counts;
    TableSource tableSource{ counts };
    CollectionSource collectionSource{ counts };
    ScrollView* view = nullptr;
};

TEST_P(ReloadCoalescingTest, ThreeChangesInOneTurnReloadOnceAfterIt)
{
    // Clears the reloads counted by the initial load in SetUp.
    counts.reloads = 0;
    GetParam().changeThreeTimes(view, counts);
    EXPECT_TRUE(oneReloadAtTheEndOfTheTurn());
    // Loaded: a query needs no other reload.
    EXPECT_EQ(view->numberOfItemsForRefresh(), kItems);
    EXPECT_EQ(counts.reloads, 1);
}

// An unchecked cast; each case's kind must match the view type that SetUp built for it.
template<class V>
V* as(ScrollView* view)
{
    return static_cast<V*>(view);
}

const Case kCases[] = {
    { "Table_DataSourceSetThreeTimes", Kind::Table,
        [](ScrollView* view, Counts&) {
            auto* table = as<TableView>(view);
            for (int i = 0; i < 3; ++i)
                table->setDataSource(table->dataSource());
        } },
    { "Table_DelegateSetThreeTimes", Kind::Table,
        [](ScrollView* view, Counts&) {
            auto* table = as<TableView>(view);
            for (int i = 0; i < 3; ++i)
                table->setDelegate(table->delegate());
        } },
    { "Table_RowHeightSetThreeTimes", Kind::Table,
        [](ScrollView* view, Counts&) {
            auto* table = as<TableView>(view);
            for (int i = 0; i < 3; ++i)
                table->setRowHeight(50 + i);
        } },
    // A scroll brings new rows, whose cells ask for a reload in the middle of the layout pass.
    { "Table_ReloadAskedThreeTimesWhileItLaysOut", Kind::Table,
        [](ScrollView* view, Counts& counts) {
            counts.reloadsAskedFromCells = 3;
            // Scrolling 300 points brings new rows in, and making their cells spends the budget.
            view->setContentOffset(QPointF(0, 300));
            // Confirms that all three requests were made during this one layout.
            ASSERT_EQ(counts.reloadsAskedFromCells, 0);
        } },
    { "Collection_DataSourceSetThreeTimes", Kind::Collection,
        [](ScrollView* view, Counts&) {
            auto* collection = as<CollectionView>(view);
            for (int i = 0; i < 3; ++i)
                collection->setDataSource(collection->dataSource());
        } },
    { "Collection_ReloadAskedThreeTimesWhileItLaysOut", Kind::Collection,
        [](ScrollView* view, Counts& counts) {
            counts.reloadsAskedFromCells = 3;
            view->setContentOffset(QPointF(0, 300));
            ASSERT_EQ(counts.reloadsAskedFromCells, 0);
        } },
};

INSTANTIATE_TEST_SUITE_P(Cases, ReloadCoalescingTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
