/*
 * Tests CollectionView with the flow layout and two custom layouts, fed from Items, which serves
 * as both data source and flow delegate. makeCollection registers a counting RecordItem factory
 * and a header class, hooks up Items, shows the view on the screen widget and reloads it, so tests
 * set items and layout options first. Cells label themselves "section-item", and
 * expectCellsMatchScreen compares that label with the index path the view reports for each visible
 * cell. The parameterized flow cases list expected item frames, header and footer frames, and the
 * content size.
 */
#include "ScrollTestSupport.h"

#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/scroll/CollectionViewFlowLayout.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>

using namespace ScrollTestSupport;

namespace {

const QString kItemID = QStringLiteral("ItemID");
const QString kHeaderID = QStringLiteral("HeaderID");

class RecordItem : public CollectionViewCell
{
public:
    explicit RecordItem(const QString& identifier)
        : CollectionViewCell(identifier)
        , record(new QLabel(contentView()))
    {
    }
    QLabel* record;
};

class Items : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout
{
public:
    // One entry per section giving its item count; the default is one section of ten.
    QList<int> items{ 10 };
    std::function<QSizeF(const IndexPath&)> sizeForItem; // else the layout's item size
    std::function<QMarginsF(int)> insetForSection;       // else the layout's inset
    bool headers = false;
    QList<IndexPath> selections;

    int numberOfSectionsInCollectionView(CollectionView*) override { return int(items.size()); }
    // value() returns 0 for a section past the end of the list.
    int numberOfItemsInSection(CollectionView*, int section) override { return items.value(section); }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collection, const IndexPath& path) override
    {
        // The cast holds because kItemID is registered with a factory that makes RecordItem.
        auto* cell = static_cast<RecordItem*>(collection->dequeueReusableCellWithReuseIdentifier(kItemID, path));
        cell->record->setText(QStringLiteral("%1-%2").arg(path.section).arg(path.item()));
        return cell;
    }
    CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView* collection, const QString& kind, const IndexPath& path) override
    {
        // Returns no view for footers, or for any kind when headers are off.
        if (!headers || kind != CollectionView::elementKindSectionHeader)
            return nullptr;
        return collection->dequeueReusableSupplementaryViewOfKind(kind, kHeaderID, path);
    }
    QSizeF sizeForItemAtIndexPath(CollectionView* collection, CollectionViewLayout* layout, const IndexPath& path) override
    {
        return sizeForItem ? sizeForItem(path) : CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(collection, layout, path);
    }
    QMarginsF insetForSectionAtIndex(CollectionView* collection, CollectionViewLayout* layout, int section) override
    {
        return insetForSection ? insetForSection(section) : CollectionViewDelegateFlowLayout::insetForSectionAtIndex(collection, layout, section);
    }
    void didSelectItemAtIndexPath(CollectionView*, const IndexPath& path) override { selections.append(path); }
};

// The month strip's snapping: the item nearest the left edge comes to rest there.
class SnappingLayout : public CollectionViewFlowLayout
{
public:
    // Snaps from the current contentOffset, not the proposed one: with width 125 and spacing 0, an
    // offset of 200 gives trunc((200 + 62.5) / 125) = 2, so x = 2 * 125 = 250; the proposed y is
    // kept.
    QPointF targetContentOffsetForProposedContentOffset(const QPointF& proposed, const QPointF&) override
    {
        const double w = itemSize().width();
        const double x = std::trunc((collectionView()->contentOffset().x() + w / 2) / w) * (w + minimumLineSpacing());
        return QPointF(x, proposed.y());
    }
};

// Every item one row of 50 points, and every item answered whatever the rectangle asked for.
class ListLayout : public CollectionViewLayout
{
public:
    // The height counts 50 per item of section 0 only, so 500 items give 25000.
    QSizeF collectionViewContentSize() const override
    {
        return QSizeF(collectionView()->width(), 50.0 * collectionView()->numberOfItemsInSection(0));
    }
    QList<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRectF&) override
    {
        QList<CollectionViewLayoutAttributes> all;
        for (int i = 0; i < collectionView()->numberOfItemsInSection(0); ++i)
            all.append(layoutAttributesForItemAtIndexPath(IndexPath(0, i)));
        return all;
    }
    CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(const IndexPath& path) override
    {
        return CollectionViewLayoutAttributes::forCell(path, QRectF(0, 50.0 * path.item(), collectionView()->width(), 50));
    }
};

class CollectionViewTest : public ::testing::Test
{
protected:
    void SetUp() override { screen = makeScreen(); }

    // The collection is parented to screen; the factory bumps cellsMade each time a cell has to be
    // made instead of reused.
    CollectionView* makeCollection(CollectionViewLayout* layout, const QSizeF& size = QSizeF(kScreenWidth, kScreenHeight))
    {
        auto* collection = new CollectionView(QRectF(QPointF(0, 0), size), layout, screen.get());
        collection->setAnimationTimeScale(kFastTime);
        collection->registerCellClass(kItemID, [this](const QString& id) {
            ++cellsMade;
            return new RecordItem(id);
        });
        collection->registerClass<CollectionReusableView>(CollectionView::elementKindSectionHeader, kHeaderID);
        collection->setDataSource(&items);
        collection->setDelegate(&items);
        collection->show();
        collection->reloadData();
        return collection;
    }

    static void expectCellsMatchScreen(CollectionView* collection)
    {
        const QRectF visible = collection->visibleContentRect();
        for (CollectionViewCell* cell : collection->visibleCells()) {
            const IndexPath path = collection->indexPathForCell(cell);
            ASSERT_EQ(static_cast<RecordItem*>(cell)->record->text(), QStringLiteral("%1-%2").arg(path.section).arg(path.item()));
            ASSERT_TRUE(QRectF(cell->geometry()).intersects(visible));
        }
    }

    std::unique_ptr<QWidget> screen;
    Items items;
    int cellsMade = 0;
};

struct FlowFrame
{
    IndexPath path;
    QRectF frame;
};

struct FlowCase
{
    const char* name;
    QSizeF viewSize;
    std::function<void(CollectionViewFlowLayout*, Items&)> configure;
    QList<FlowFrame> frames;
    QRectF header;
    QRectF footer;
    QSizeF contentSize;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const FlowCase& c, std::ostream* out) { *out << c.name; }

class FlowLayoutTest : public CollectionViewTest, public ::testing::WithParamInterface<FlowCase>
{
};

TEST_P(FlowLayoutTest, FlowLayoutPlacesItemsInLines)
{
    const FlowCase& c = GetParam();
    auto* layout = new CollectionViewFlowLayout;
    c.configure(layout, items);
    // A null header rectangle in the case means no headers are supplied.
    items.headers = !c.header.isNull();
    CollectionView* collection = makeCollection(layout, c.viewSize);
    for (const FlowFrame& f : c.frames)
        EXPECT_EQ(collection->layoutAttributesForItemAtIndexPath(f.path).frame, f.frame) << f.path;
    EXPECT_EQ(layout->layoutAttributesForSupplementaryViewOfKind(CollectionView::elementKindSectionHeader, IndexPath(0, 0)).frame, c.header);
    EXPECT_EQ(layout->layoutAttributesForSupplementaryViewOfKind(CollectionView::elementKindSectionFooter, IndexPath(0, 0)).frame, c.footer);
    EXPECT_EQ(collection->contentSize(), c.contentSize);
    if (!c.header.isNull()) {
        CollectionReusableView* header = collection->supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, IndexPath(0, 0));
        ASSERT_TRUE(header);
        EXPECT_EQ(QRectF(header->geometry()), c.header);
    }
    // Cells sit on the nearest whole pixels of their frames.
    for (CollectionViewCell* cell : collection->visibleCells()) {
        const QRectF frame = collection->layoutAttributesForItemAtIndexPath(collection->indexPathForCell(cell)).frame;
        const QRectF placed(cell->geometry());
        // Each edge rounds to the nearest pixel, so the position may move by up to half a point
        // and the size by up to one.
        EXPECT_LE(std::abs(placed.left() - frame.left()), 0.5);
        EXPECT_LE(std::abs(placed.top() - frame.top()), 0.5);
        EXPECT_LE(std::abs(placed.width() - frame.width()), 1.0);
        EXPECT_LE(std::abs(placed.height() - frame.height()), 1.0);
    }
}

const FlowCase kFlowCases[] = {
    // Three to a line, the room shared out, a lone item centred.
    { "Vertical_ThreeToALine", QSizeF(375, 667),
        [](CollectionViewFlowLayout* layout, Items& items) {
            // The 345 points between the 15-point insets fit three 100-wide items with 45 to
            // spare, shared as two 22.5 gaps: x = 15, 137.5, 260. Lines start at y 50, below the
            // 40 header and the 10 inset, and step 60; the seventh item sits alone, centred at
            // (375 - 100) / 2 = 137.5. The last line ends at 220, and the 20 inset puts the footer
            // at 240 for a height of 270.
            items.items = { 7 };
            layout->setItemSize(QSizeF(100, 50));
            layout->setSectionInset(QMarginsF(15, 10, 15, 20));
            layout->setHeaderReferenceSize(QSizeF(0, 40));
            layout->setFooterReferenceSize(QSizeF(0, 30));
        },
        { { IndexPath(0, 0), QRectF(15, 50, 100, 50) }, { IndexPath(0, 1), QRectF(137.5, 50, 100, 50) },
            { IndexPath(0, 2), QRectF(260, 50, 100, 50) }, { IndexPath(0, 3), QRectF(15, 110, 100, 50) },
            { IndexPath(0, 6), QRectF(137.5, 170, 100, 50) } },
        QRectF(0, 0, 375, 40), QRectF(0, 240, 375, 30), QSizeF(375, 270) },
    // Columns of two, a header on the left.
    { "Horizontal_ColumnsOfTwo", QSizeF(375, 200),
        [](CollectionViewFlowLayout* layout, Items& items) {
            // A height of 200 less 10 and 10 of inset leaves 180, room for two 60-high items but
            // not three, placed at y 10 and 130. Columns begin at x 70, after the 50-wide header
            // and the 20 inset, and step 90; the lone fifth item is centred at y 70, and 250 + 80
            // + 20 gives a width of 350.
            items.items = { 5 };
            layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
            layout->setItemSize(QSizeF(80, 60));
            layout->setMinimumInteritemSpacing(5);
            layout->setSectionInset(QMarginsF(20, 10, 20, 10));
            layout->setHeaderReferenceSize(QSizeF(50, 0));
        },
        { { IndexPath(0, 0), QRectF(70, 10, 80, 60) }, { IndexPath(0, 1), QRectF(70, 130, 80, 60) }, { IndexPath(0, 2), QRectF(160, 10, 80, 60) },
            { IndexPath(0, 4), QRectF(250, 70, 80, 60) } },
        QRectF(0, 0, 50, 200), QRectF(), QSizeF(350, 200) },
    // Sizes per item and insets per section from the delegate.
    { "SizesAndInsetsFromTheDelegate", QSizeF(375, 667),
        [](CollectionViewFlowLayout*, Items& items) {
            // Section 0's first line holds 100 + 150 + 100 = 350 of 375, with gaps of 12.5, and is
            // 60 high, so its 40-high items sit at y 10. Item 3 wraps alone, centred at x 112.5
            // and y 70; section 1 starts at 130 plus its 5 inset and ends at 175.
            items.items = { 4, 1 };
            items.sizeForItem = [](const IndexPath& path) { return path.item() % 2 ? QSizeF(150, 60) : QSizeF(100, 40); };
            items.insetForSection = [](int section) { return section == 1 ? QMarginsF(0, 5, 0, 0) : QMarginsF(); };
        },
        { { IndexPath(0, 0), QRectF(0, 10, 100, 40) }, { IndexPath(0, 1), QRectF(112.5, 0, 150, 60) }, { IndexPath(0, 2), QRectF(275, 10, 100, 40) },
            { IndexPath(0, 3), QRectF(112.5, 70, 150, 60) }, { IndexPath(1, 0), QRectF(137.5, 135, 100, 40) } },
        QRectF(), QRectF(), QSizeF(375, 175) },
};

INSTANTIATE_TEST_SUITE_P(Cases, FlowLayoutTest, ::testing::ValuesIn(kFlowCases),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

TEST_F(CollectionViewTest, OnlyItemsOnScreenHaveCellsAndTheyShowTheirOwnRecord)
{
    items.items = { 1000 };
    auto* layout = new CollectionViewFlowLayout;
    layout->setItemSize(QSizeF(172.5, 100));
    layout->setSectionInset(QMarginsF(10, 10, 10, 10));
    CollectionView* collection = makeCollection(layout);
    // Two to a row, 110 points a row.
    EXPECT_EQ(collection->contentSize().height(), 10 + 500 * 110 - 10 + 10);
    for (double y = 0; y <= collection->maximumContentOffset().y(); y += 170) {
        collection->setContentOffset(QPointF(0, y));
        expectCellsMatchScreen(collection);
        // A failed ASSERT inside the helper returns only from the helper, so this check ends the
        // test at the first bad offset.
        if (HasFatalFailure())
            return;
    }
    // A screen can touch one more row than fits, at two cells a row; allowing only two extra cells
    // ever made shows that cells are reused rather than made per item.
    const int screenful = 2 * (int(std::ceil(kScreenHeight / 110.0)) + 1);
    EXPECT_LE(cellsMade, screenful + 2);
    EXPECT_LE(collection->visibleCells().size(), screenful);
}

TEST_F(CollectionViewTest, ACustomLayoutPlugsIn)
{
    items.items = { 500 };
    CollectionView* collection = makeCollection(new ListLayout);
    EXPECT_EQ(collection->contentSize(), QSizeF(kScreenWidth, 25000));
    collection->setContentOffset(QPointF(0, 10000));
    expectCellsMatchScreen(collection);
    // The layout answers every item; only those on screen get cells.
    EXPECT_EQ(collection->indexPathsForVisibleItems().size(), 14);
    EXPECT_EQ(collection->cellForItemAtIndexPath(IndexPath(0, 200))->geometry(), QRect(0, 10000, kScreenWidth, 50));
}

TEST_F(CollectionViewTest, TappingAnItemSelectsIt)
{
    items.items = { 6 };
    auto* layout = new CollectionViewFlowLayout;
    layout->setItemSize(QSizeF(100, 100));
    CollectionView* collection = makeCollection(layout);
    const QRectF third = collection->layoutAttributesForItemAtIndexPath(IndexPath(0, 2)).frame;
    // Tapping the centre of item 2's own frame selects it and tells the delegate once; a tap on
    // empty space selects nothing.
    tap(collection, third.center().toPoint());
    EXPECT_EQ(items.selections, QList<IndexPath>({ IndexPath(0, 2) }));
    EXPECT_TRUE(collection->cellForItemAtIndexPath(IndexPath(0, 2))->isSelected());
    tap(collection, QPoint(360, 600)); // no item there
    EXPECT_EQ(items.selections.size(), 1);
}

TEST_F(CollectionViewTest, TheLayoutSnapsWhereADragComesToRest)
{
    items.items = { 30 };
    auto* layout = new SnappingLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setItemSize(QSizeF(125, 50));
    layout->setMinimumLineSpacing(0);
    CollectionView* collection = makeCollection(layout, QSizeF(kScreenWidth, 50));
    drag(collection, QPoint(300, 25), QPoint(100, 25), 10, 16, 300);
    ASSERT_TRUE(waitUntilResting(collection));
    // Let go at 200: the nearest item edge is 250.
    EXPECT_EQ(collection->contentOffset(), QPointF(250, 0));
}

TEST_F(CollectionViewTest, ScrollToItemAndAFixedBackgroundView)
{
    items.items = { 100 };
    auto* layout = new CollectionViewFlowLayout;
    layout->setItemSize(QSizeF(375, 100));
    layout->setMinimumLineSpacing(0);
    CollectionView* collection = makeCollection(layout);
    auto* empty = new QLabel(QStringLiteral("暂无相关数据"));
    collection->setBackgroundView(empty);

    collection->scrollToItemAtIndexPath(IndexPath(0, 40), CollectionView::ScrollPosition::Top, false);
    // Items 100 high with no spacing put item 40 at y 4000; centring subtracts half the screen
    // height from its centre at 4050.
    EXPECT_EQ(collection->contentOffset(), QPointF(0, 4000));
    collection->scrollToItemAtIndexPath(IndexPath(0, 40), CollectionView::ScrollPosition::CenteredVertically, false);
    EXPECT_EQ(collection->contentOffset(), QPointF(0, 4050 - 333.5));
    // The background view keeps the view's own rectangle whatever the content offset.
    EXPECT_EQ(empty->geometry(), QRect(0, 0, kScreenWidth, kScreenHeight));
    EXPECT_TRUE(collection->cellForItemAtIndexPath(IndexPath(0, 40)));
}

} // namespace
