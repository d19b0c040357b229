/*
 * Declares the collection view: a scroll view that owns its layout, reads counts from a data
 * source and keeps views only for visible elements, keyed by ElementKey in m_visible. Reuse pools,
 * the cached item counts and the cached layout answer sit beside the selection model. The press
 * tracker is wired to the selection model at construction, so the order the members are declared
 * in matters.
 */
#pragma once

#include "platform/ui/scroll/CellPressTracker.h"
#include "platform/ui/scroll/CollectionReusableView.h"
#include "platform/ui/scroll/CollectionViewCell.h"
#include "platform/ui/scroll/CollectionViewDataSource.h"
#include "platform/ui/scroll/CollectionViewDelegate.h"
#include "platform/ui/scroll/CollectionViewLayout.h"
#include "platform/ui/scroll/ReloadCoalescer.h"
#include "platform/ui/scroll/ReusePool.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/SelectionModel.h"

#include <map>
#include <tuple>
#include <type_traits>
#include <vector>

// Items in sections placed by a layout (CollectionViewFlowLayout, or a custom subclass of
// CollectionViewLayout), with supplementary views such as section headers and footers.
// Cells and supplementary views are registered by class, dequeued and reused as in a table:
// only the elements on screen have views.
//
// Points and rectangles are in content coordinates, as the layout gives them.
class CollectionView : public ScrollView
{
    Q_OBJECT
public:
    // None scrolls only as far as needed to show the item; the others pin one edge or the centre
    // on a single axis.
    enum class ScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };

    using CellFactory = std::function<CollectionViewCell*(const QString& reuseIdentifier)>;
    using SupplementaryFactory = std::function<CollectionReusableView*(const QString& reuseIdentifier)>;

    static const QString elementKindSectionHeader;
    static const QString elementKindSectionFooter;

    // The collection owns the layout.
    explicit CollectionView(CollectionViewLayout* layout, QWidget* parent = nullptr);
    // Sets the frame once the layout is installed.
    CollectionView(const QRectF& frame, CollectionViewLayout* layout, QWidget* parent = nullptr);
    ~CollectionView() override;

    CollectionViewLayout* collectionViewLayout() const { return m_layout; }
    void setCollectionViewLayout(CollectionViewLayout* layout);

    CollectionViewDataSource* dataSource() const { return m_dataSource.get(); }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDelegate* delegate() const { return m_collectionDelegate.get(); }
    // Also the scroll view's delegate; a CollectionViewDelegateFlowLayout also measures for a
    // flow layout.
    void setDelegate(CollectionViewDelegate* delegate);

    void registerCellClass(const QString& identifier, CellFactory factory);
    void registerSupplementaryViewClass(const QString& kind, const QString& identifier, SupplementaryFactory factory);
    // registerClass<MyCell>("MyCellID"), registerClass<MyHeader>(elementKindSectionHeader, "MyHeaderID").
    template<class T>
    void registerClass(const QString& identifier);
    template<class T>
    void registerClass(const QString& kind, const QString& identifier);

    // A waiting cell (after prepareForReuse()) or a new one; null with a warning when the
    // identifier was never registered.
    CollectionViewCell* dequeueReusableCellWithReuseIdentifier(const QString& identifier, const IndexPath& indexPath);
    // Same as the cell form, but from the pool kept for kind.
    CollectionReusableView* dequeueReusableSupplementaryViewOfKind(const QString& kind, const QString& identifier, const IndexPath& indexPath);

    void reloadData();
    // Updates reload everything.
    void reloadItemsAtIndexPaths(const QList<IndexPath>& indexPaths);
    void reloadSections(const QList<int>& sections);
    void insertItemsAtIndexPaths(const QList<IndexPath>& indexPaths);
    void deleteItemsAtIndexPaths(const QList<IndexPath>& indexPaths);
    // Runs updates, then one full reload that keeps the selection. The completion always gets
    // true, and neither step runs if the updates destroyed the view.
    void performBatchUpdates(const std::function<void()>& updates, const std::function<void(bool)>& completion = {});

    int numberOfSections() const;
    int numberOfItemsInSection(int section) const;

    QList<CollectionViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleItems() const;
    // Null for items without a visible view.
    CollectionViewCell* cellForItemAtIndexPath(const IndexPath& indexPath) const;
    // An invalid path when the cell is not on screen.
    IndexPath indexPathForCell(const CollectionViewCell* cell) const;
    // The item on screen under a content point, or an invalid path.
    IndexPath indexPathForItemAtPoint(const QPointF& contentPoint) const;
    // Prepares the layout first, so it answers for off-screen items too.
    CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(const IndexPath& indexPath);
    // Visible views only; null otherwise.
    CollectionReusableView* supplementaryViewForElementKind(const QString& kind, const IndexPath& indexPath) const;

    void scrollToItemAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);

    bool allowsSelection() const { return m_selection.allowsSelection(); }
    void setAllowsSelection(bool allows) { m_selection.setAllowsSelection(allows); }
    bool allowsMultipleSelection() const { return m_selection.allowsMultipleSelection(); }
    void setAllowsMultipleSelection(bool allows) { m_selection.setAllowsMultipleSelection(allows); }
    void selectItemAtIndexPath(const IndexPath& indexPath, bool animated, ScrollPosition position = ScrollPosition::None);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);
    QList<IndexPath> indexPathsForSelectedItems() const;

    // Sum of the item counts of all sections.
    int numberOfItemsForRefresh() const override;

protected:
    void updateVisibleContent() override;
    QPointF targetContentOffsetForProposedContentOffset(const QPointF& proposed, const QPointF& velocity) override;
    void touchesCancelled() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class CollectionViewLayout;

    // Ordered by (supplementary, kind, indexPath), so all items sort before any supplementary
    // view.
    struct ElementKey
    {
        bool supplementary = false;
        QString kind;
        IndexPath indexPath;
        friend bool operator<(const ElementKey& a, const ElementKey& b)
        {
            return std::tie(a.supplementary, a.kind, a.indexPath) < std::tie(b.supplementary, b.kind, b.indexPath);
        }
    };

    void setUp(CollectionViewLayout* layout);
    void layoutInvalidated();
    void ensureLoaded() const;
    void setNeedsReload();
    // Prepares the layout when it is invalid or the bounds change asks for it; true when it did.
    bool prepareLayoutIfNeeded(const QRectF& visible);
    void showElement(const ElementKey& key, const CollectionViewLayoutAttributes& attributes);
    void recycleElement(const ElementKey& key, CollectionReusableView* view);
    void recycleAll();
    void adoptView(QWidget* view);
    SelectionModel::Hooks selectionHooks();
    void showItemHighlighted(const IndexPath& indexPath, bool highlighted);
    bool containsItem(const IndexPath& indexPath) const;
    void reloadKeepingSelection();

    // Reads as null if the layout is deleted elsewhere.
    QPointer<CollectionViewLayout> m_layout;
    DelegatePointer<CollectionViewDataSource> m_dataSource;
    DelegatePointer<CollectionViewDelegate> m_collectionDelegate;
    ReusePool<CollectionViewCell> m_cellPool;
    QHash<QString, ReusePool<CollectionReusableView>> m_supplementaryPools; // by kind
    // Entries whose views were deleted elsewhere read as null until the next pass drops them.
    std::map<ElementKey, QPointer<CollectionReusableView>> m_visible;
    // Filled only by reloadData; one entry per section.
    std::vector<int> m_itemCounts;
    // Declared before m_press, which keeps a reference to it, so it is built first.
    SelectionModel m_selection{ selectionHooks() };
    CellPressTracker m_press{ m_selection, [this](const IndexPath& path, bool on) { showItemHighlighted(path, on); } };
    QRectF m_lastVisibleRect;
    // m_attributes is reused only while m_attributesValid is set and the rectangle has not
    // changed; preparing the layout clears the flag.
    QList<CollectionViewLayoutAttributes> m_attributes; // the layout's answer for m_attributesRect
    QRectF m_attributesRect;
    bool m_attributesValid = false;
    // Set when prepareLayout has run for the current state; cleared by invalidation and reload.
    bool m_layoutValid = false;
    ReloadCoalescer m_reload{ this, [this] { reloadData(); } };
    // True for the length of updateVisibleContent; reloads and nested passes back off while it is
    // set.
    bool m_inLayout = false;
};

template<class T>
void CollectionView::registerClass(const QString& identifier)
{
    // A wrong base class fails at compile time.
    static_assert(std::is_base_of_v<CollectionViewCell, T>, "registerClass(identifier) takes cells");
    registerCellClass(identifier, [](const QString& id) -> CollectionViewCell* {
        // A constructor taking the identifier is preferred. Otherwise the default constructor is
        // used, and dequeue fills in the identifier.
        if constexpr (std::is_constructible_v<T, const QString&>)
            return new T(id);
        else
            return new T();
    });
}

template<class T>
void CollectionView::registerClass(const QString& kind, const QString& identifier)
{
    static_assert(std::is_base_of_v<CollectionReusableView, T>, "registerClass(kind, identifier) takes reusable views");
    registerSupplementaryViewClass(kind, identifier, [](const QString& id) -> CollectionReusableView* {
        if constexpr (std::is_constructible_v<T, const QString&>)
            return new T(id);
        else
            return new T();
    });
}
