// What a press, a tap and a drag do to the selection of a table and of a collection: both follow
// the same rules, so every case runs against both.
#include "ScrollTestSupport.h"

#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewFlowLayout.h"
#include "platform/ui/scroll/TableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ScrollTestSupport;

namespace {

// The one reuse identifier under which both views register their cell class.
const QString kCellID = QStringLiteral("CellID");
// Thirty items are more than fit on one screen, so the last item needs a scroll to be seen.
constexpr int kItems = 30;
// Narrower than the screen, so that a finger can leave the view sideways; a collection line holds
// three items of 100 points, 10 apart.
constexpr int kViewWidth = 320;

// A table or a collection of kItems items in one section, as the cases see it: items by number,
// the delegate's calls as "select 2" / "deselect 2".
class Subject
{
public:
    // Each method takes item numbers in section 0, so the same case can run against a table and a
    // collection.
    virtual ~Subject() = default;
    virtual ScrollView* view() const = 0;
    virtual QPoint centreOf(int item) const = 0;
    virtual bool cellSelected(int item) const = 0;
    virtual bool cellHighlighted(int item) const = 0;
    virtual QList<IndexPath> selected() const = 0;
    virtual void setAllowsMultipleSelection(bool allows) = 0;
    virtual void setAllowsSelection(bool allows) = 0;

    // Every delegate select and deselect call, in order, as "select N" or "deselect N".
    std::vector<std::string> calls;
    // Runs after the delegate heard of a deselection.
    std::function<void()> afterDeselect;

protected:
    // Shared by both subjects so afterDeselect runs for either kind, right after the call is
    // recorded.
    void deselected(int item)
    {
        calls.push_back("deselect " + std::to_string(item));
        if (afterDeselect)
            afterDeselect();
    }
};

class TableSubject : public Subject, public TableViewDataSource, public TableViewDelegate
{
public:
    // The table is parented to screen and takes this object as both data source and delegate;
    // reloadData is called at once so cells exist before any test input.
    explicit TableSubject(QWidget* screen)
        : m_table(new TableView(QRectF(0, 0, kViewWidth, kScreenHeight), TableView::Style::Plain, screen))
    {
        m_table->setAnimationTimeScale(kFastTime);
        m_table->registerClass<TableViewCell>(kCellID);
        m_table->setDataSource(this);
        m_table->setDelegate(this);
        m_table->show();
        m_table->reloadData();
    }

    ScrollView* view() const override { return m_table; }
    QPoint centreOf(int item) const override
    {
        // The row rect is in content coordinates, so subtracting the offset gives the point in the
        // view that a tap must hit.
        return (m_table->rectForRowAtIndexPath(IndexPath(0, item)).center() - m_table->contentOffset()).toPoint();
    }
    bool cellSelected(int item) const override { return cell(item)->isSelected(); }
    bool cellHighlighted(int item) const override { return cell(item)->isHighlighted(); }
    QList<IndexPath> selected() const override { return m_table->indexPathsForSelectedRows(); }
    void setAllowsMultipleSelection(bool allows) override { m_table->setAllowsMultipleSelection(allows); }
    void setAllowsSelection(bool allows) override { m_table->setAllowsSelection(allows); }

    int numberOfRowsInSection(TableView*, int) override { return kItems; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override
    {
        return table->dequeueReusableCellWithIdentifier(kCellID, path);
    }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& path) override { calls.push_back("select " + std::to_string(path.row)); }
    void didDeselectRowAtIndexPath(TableView*, const IndexPath& path) override { deselected(path.row); }

private:
    // Only rows on screen have a cell; for any other row a test failure is recorded and null is
    // returned.
    TableViewCell* cell(int item) const
    {
        TableViewCell* cell = m_table->cellForRowAtIndexPath(IndexPath(0, item));
        EXPECT_TRUE(cell) << "row " << item << " is not on screen";
        return cell;
    }

    TableView* m_table;
};

class CollectionSubject : public Subject, public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    explicit CollectionSubject(QWidget* screen)
    {
        // Items of 100 by 100; with a 320-point view, the line described at kViewWidth holds three
        // of them.
        auto* layout = new CollectionViewFlowLayout;
        layout->setItemSize(QSizeF(100, 100));
        m_collection = new CollectionView(QRectF(0, 0, kViewWidth, kScreenHeight), layout, screen);
        m_collection->setAnimationTimeScale(kFastTime);
        m_collection->registerClass<CollectionViewCell>(kCellID);
        m_collection->setDataSource(this);
        m_collection->setDelegate(this);
        m_collection->show();
        m_collection->reloadData();
    }

    ScrollView* view() const override { return m_collection; }
    QPoint centreOf(int item) const override
    {
        // The layout's frame is in content coordinates, turned into view coordinates by
        // subtracting the offset.
        const QRectF frame = m_collection->layoutAttributesForItemAtIndexPath(IndexPath(0, item)).frame;
        return (frame.center() - m_collection->contentOffset()).toPoint();
    }
    bool cellSelected(int item) const override { return cell(item)->isSelected(); }
    bool cellHighlighted(int item) const override { return cell(item)->isHighlighted(); }
    QList<IndexPath> selected() const override { return m_collection->indexPathsForSelectedItems(); }
    void setAllowsMultipleSelection(bool allows) override { m_collection->setAllowsMultipleSelection(allows); }
    void setAllowsSelection(bool allows) override { m_collection->setAllowsSelection(allows); }

    int numberOfItemsInSection(CollectionView*, int) override { return kItems; }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collection, const IndexPath& path) override
    {
        return collection->dequeueReusableCellWithReuseIdentifier(kCellID, path);
    }
    void didSelectItemAtIndexPath(CollectionView*, const IndexPath& path) override { calls.push_back("select " + std::to_string(path.item())); }
    void didDeselectItemAtIndexPath(CollectionView*, const IndexPath& path) override { deselected(path.item()); }

private:
    CollectionViewCell* cell(int item) const
    {
        CollectionViewCell* cell = m_collection->cellForItemAtIndexPath(IndexPath(0, item));
        EXPECT_TRUE(cell) << "item " << item << " is not on screen";
        return cell;
    }

    CollectionView* m_collection;
};

enum class Kind { Table, Collection };

// Builds the subject for the given kind on the given screen.
std::unique_ptr<Subject> makeSubject(Kind kind, QWidget* screen)
{
    if (kind == Kind::Table)
        return std::make_unique<TableSubject>(screen);
    return std::make_unique<CollectionSubject>(screen);
}

// Builds section-0 index paths from item numbers, in the given order.
QList<IndexPath> items(std::initializer_list<int> numbers)
{
    QList<IndexPath> paths;
    for (int n : numbers)
        paths.append(IndexPath(0, n));
    return paths;
}

// Taps in order, then what the delegate heard and what stays selected.
struct TapCase
{
    const char* name;
    // Whether multiple selection is turned on before the taps.
    bool multiple;
    // Whether the view is scrolled to its largest offset first, so the last item is on screen.
    bool scrolledToTheEnd;
    QList<int> taps;
    std::vector<std::string> calls;
    QList<int> selected;
};

// In single mode a second tap on the selected item selects it again with no deselect, while a tap
// on another item deselects the first; in multiple mode each tap toggles.
const TapCase kTapCases[] = {
    { "FirstItem", false, false, { 0 }, { "select 0" }, { 0 } },
    { "LastItem", false, true, { kItems - 1 }, { "select 29" }, { kItems - 1 } },
    { "SecondTapOnTheSelectedItemSelectsAgainAndKeepsIt", false, false, { 2, 2 }, { "select 2", "select 2" }, { 2 } },
    { "TapOnAnotherItemDeselectsTheFirst", false, false, { 2, 4 }, { "select 2", "deselect 2", "select 4" }, { 4 } },
    { "MultipleAddsEachItem", true, false, { 2, 4 }, { "select 2", "select 4" }, { 2, 4 } },
    { "MultipleSecondTapDeselects", true, false, { 2, 4, 2 }, { "select 2", "select 4", "deselect 2" }, { 4 } },
    { "MultipleThirdTapSelectsAgain", true, false, { 3, 3, 3 }, { "select 3", "deselect 3", "select 3" }, { 3 } },
};

using TapParam = std::tuple<Kind, TapCase>;

class SelectionByTapTest : public ::testing::TestWithParam<TapParam>
{
protected:
    void SetUp() override
    {
        screen = makeScreen();
        // Each case builds its own screen and subject, so no state carries over between cases.
        subject = makeSubject(std::get<Kind>(GetParam()), screen.get());
    }

    std::unique_ptr<QWidget> screen;
    std::unique_ptr<Subject> subject;
};

TEST_P(SelectionByTapTest, TapsSelectAndDeselectAsTheModeSays)
{
    const TapCase& c = std::get<TapCase>(GetParam());
    subject->setAllowsMultipleSelection(c.multiple);
    // Scrolling first brings item 29 on screen for the tap and for the cell checks.
    if (c.scrolledToTheEnd)
        subject->view()->setContentOffset(subject->view()->maximumContentOffset());
    for (int item : c.taps)
        tap(subject->view(), subject->centreOf(item));

    EXPECT_EQ(subject->calls, c.calls);
    QList<IndexPath> expected;
    for (int item : c.selected)
        expected.append(IndexPath(0, item));
    EXPECT_EQ(subject->selected(), expected);
    // Only tapped items are checked at cell level, because cells exist only for items on screen;
    // none of them may still be highlighted after the tap.
    for (int item : c.taps) {
        EXPECT_EQ(subject->cellSelected(item), c.selected.contains(item)) << "item " << item;
        EXPECT_FALSE(subject->cellHighlighted(item)) << "item " << item;
    }
}

std::string kindName(Kind kind) { return kind == Kind::Table ? "Table" : "Collection"; }

// These PrintTo overloads let gtest print a parameter by name instead of as raw bytes.
void PrintTo(Kind kind, std::ostream* out) { *out << kindName(kind); }

void PrintTo(const TapCase& c, std::ostream* out) { *out << c.name; }

// Test names join the kind and the case, as in Table_FirstItem.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionByTapTest,
    ::testing::Combine(::testing::Values(Kind::Table, Kind::Collection), ::testing::ValuesIn(kTapCases)),
    [](const ::testing::TestParamInfo<TapParam>& info) { return kindName(std::get<Kind>(info.param)) + "_" + std::get<TapCase>(info.param).name; });

// Presses that end otherwise than in a tap on the pressed item.
class PressTest : public ::testing::TestWithParam<Kind>
{
protected:
    void SetUp() override
    {
        screen = makeScreen();
        subject = makeSubject(GetParam(), screen.get());
    }

    std::unique_ptr<QWidget> screen;
    std::unique_ptr<Subject> subject;
};

TEST_P(PressTest, APressHighlightsUntilItIsLetGo)
{
    // A press and a release at the centre of item 1, checked in between: the highlight comes on
    // the press, but the delegate hears nothing until the release.
    const QPoint at = subject->centreOf(1);
    press(subject->view(), at);
    EXPECT_TRUE(subject->cellHighlighted(1));
    EXPECT_TRUE(subject->calls.empty());
    release(subject->view(), at);
    EXPECT_FALSE(subject->cellHighlighted(1));
    EXPECT_EQ(subject->calls, std::vector<std::string>{ "select 1" });
}

TEST_P(PressTest, APressThatTurnsIntoAScrollDropsTheHighlightAndSelectsNothing)
{
    // An earlier selection of item 0 that the scroll below must leave alone.
    tap(subject->view(), subject->centreOf(0));
    subject->calls.clear();

    const QPoint from = subject->centreOf(4);
    // A 150-point move up from item 4, held, so the view is still dragging when checked.
    dragAndHold(subject->view(), from, from - QPoint(0, 150));
    ASSERT_TRUE(subject->view()->isDragging());
    EXPECT_GT(subject->view()->contentOffset().y(), 0);
    // Once the press becomes a drag, the cell loses its highlight.
    EXPECT_FALSE(subject->cellHighlighted(4));
    release(subject->view(), from - QPoint(0, 150), 300);
    ASSERT_TRUE(waitUntilResting(subject->view()));

    EXPECT_TRUE(subject->calls.empty());
    EXPECT_EQ(subject->selected(), items({ 0 }));
    EXPECT_FALSE(subject->cellSelected(4));
}

TEST_P(PressTest, WithoutSelectionAPressNeitherHighlightsNorSelects)
{
    // With selection off, a press gives no highlight, and the release selects nothing.
    subject->setAllowsSelection(false);
    const QPoint at = subject->centreOf(2);
    press(subject->view(), at);
    EXPECT_FALSE(subject->cellHighlighted(2));
    release(subject->view(), at);
    EXPECT_TRUE(subject->calls.empty());
    EXPECT_TRUE(subject->selected().isEmpty());
}

TEST_P(PressTest, ADelegateThatClosesTheViewOnADeselectionEndsTheTapThere)
{
    tap(subject->view(), subject->centreOf(0));
    // Kept before the deletion so the tap can still be aimed at the view after the subject has
    // lost it.
    ScrollView* view = subject->view();
    // In single mode, tapping item 1 first deselects item 0, so this deletes the view during the
    // tap.
    subject->afterDeselect = [view] { delete view; };
    // Taken while the view still exists.
    const QPoint at = subject->centreOf(1);
    tap(view, at);
    // The tap ends at the deletion, so "select 1" never arrives.
    EXPECT_EQ(subject->calls, (std::vector<std::string>{ "select 0", "deselect 0" }));
    // The deleted view is gone from the screen's children.
    EXPECT_TRUE(screen->findChildren<ScrollView*>().isEmpty());
}

// A press moved sideways, which neither view scrolls, and let go: a tap only when let go over the
// item it pressed. A table's row is as wide as the table, a collection's item is 100 points and
// the next one begins 110 points further.
struct MoveCase
{
    const char* name;
    int dx;
    bool tapInTable;
    // Whether the release counts as a tap on a table and on a collection.
    bool tapInCollection;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

// Item 1's centre is at x 160 in both views. Adding 30 gives 190, inside the collection item that
// spans 110 to 210. Adding 110 gives 270, the centre of the next collection item but still in the
// 320-wide table row. Adding 190 gives 350, past both views.
const MoveCase kMoveCases[] = {
    { "WithinItsItem", 30, true, true },
    { "OntoTheNextItemAlongTheLine", 110, true, false },
    { "OutOfTheView", 190, false, false },
};

using MoveParam = std::tuple<Kind, MoveCase>;

class PressMovedTest : public ::testing::TestWithParam<MoveParam>
{
protected:
    void SetUp() override
    {
        screen = makeScreen();
        subject = makeSubject(std::get<Kind>(GetParam()), screen.get());
    }

    std::unique_ptr<QWidget> screen;
    std::unique_ptr<Subject> subject;
};

TEST_P(PressMovedTest, ALetGoOverThePressedItemIsATapAndNothingElseIs)
{
    const MoveCase& c = std::get<MoveCase>(GetParam());
    // Picks the expected outcome for this kind from the case.
    const bool tapped = std::get<Kind>(GetParam()) == Kind::Table ? c.tapInTable : c.tapInCollection;
    const QPoint from = subject->centreOf(1);
    const QPoint to = from + QPoint(c.dx, 0);
    // The end point must stay on the screen for the moves to be delivered.
    ASSERT_LT(to.x(), kScreenWidth);
    dragAndHold(subject->view(), from, to);
    // Neither view scrolls sideways, so a horizontal move never starts a drag.
    EXPECT_FALSE(subject->view()->isDragging());
    // The highlight stays on while the press is held, even off the item or out of the view.
    EXPECT_TRUE(subject->cellHighlighted(1));
    release(subject->view(), to);

    EXPECT_FALSE(subject->cellHighlighted(1));
    // Only a release over the pressed item selects it; otherwise the delegate hears nothing.
    EXPECT_EQ(subject->calls, tapped ? std::vector<std::string>{ "select 1" } : std::vector<std::string>{});
    EXPECT_EQ(subject->selected(), tapped ? items({ 1 }) : items({}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PressMovedTest, ::testing::Combine(::testing::Values(Kind::Table, Kind::Collection), ::testing::ValuesIn(kMoveCases)),
    [](const ::testing::TestParamInfo<MoveParam>& info) { return kindName(std::get<Kind>(info.param)) + "_" + std::get<MoveCase>(info.param).name; });

INSTANTIATE_TEST_SUITE_P(Views, PressTest, ::testing::Values(Kind::Table, Kind::Collection),
    [](const ::testing::TestParamInfo<Kind>& info) { return kindName(info.param); });

} // namespace
