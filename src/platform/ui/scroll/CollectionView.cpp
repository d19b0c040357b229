/*
 * Keeps views only for the collection elements on screen. On reload, item counts are read from the
 * data source. Each layout pass prepares the layout, asks it for the visible rectangle, and
 * matches the answer against m_visible: views that left are recycled, new elements get views from
 * the data source, and the rest take fresh attributes. Views come from reuse pools keyed by
 * identifier, one for cells and one per supplementary kind, and live hidden in the content view
 * between uses. A requested reload is carried out by the first query or layout pass that finds it
 * still needed. Presses go through the press tracker into the selection model, whose hooks update
 * visible cells and tell the delegate.
 */
#include "platform/ui/scroll/CollectionView.h"

#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

// Kind keys for registerClass and dequeueReusableSupplementaryViewOfKind, matched against the
// layout's representedElementKind.
const QString CollectionView::elementKindSectionHeader = QStringLiteral("CollectionElementKindSectionHeader");
const QString CollectionView::elementKindSectionFooter = QStringLiteral("CollectionElementKindSectionFooter");

namespace {
// Items the data source could not fill show as empty cells of this identifier.
const QString kBlankCellIdentifier = QStringLiteral("mirelo.collection.blank");
} // namespace

CollectionView::CollectionView(CollectionViewLayout* layout, QWidget* parent)
    : ScrollView(parent)
{
    // setUp registers the blank cell before any layout can ask for views.
    setUp(layout);
}

CollectionView::CollectionView(const QRectF& frame, CollectionViewLayout* layout, QWidget* parent)
    : ScrollView(parent)
{
    setUp(layout);
    setFrame(frame);
}

CollectionView::~CollectionView() = default;

void CollectionView::setUp(CollectionViewLayout* layout)
{
    // showElement dequeues this identifier when the data source gives no usable cell, so the
    // fallback builds a plain CollectionViewCell instead of failing.
    m_cellPool.registerFactory(kBlankCellIdentifier, [](const QString& id) { return new CollectionViewCell(id); });
    setCollectionViewLayout(layout);
}

void CollectionView::setCollectionViewLayout(CollectionViewLayout* layout)
{
    // Returning early on the same layout keeps the code below from scheduling the current layout
    // for deletion.
    if (layout == m_layout)
        return;
    // Only a layout this view parented is deleted. deleteLater defers the deletion until control
    // returns to the event loop.
    if (m_layout && m_layout->parent() == this)
        m_layout->deleteLater();
    m_layout = layout;
    if (layout) {
        layout->setParent(this);
        // The layout reaches back to this collection through this pointer.
        layout->m_collectionView = this;
    }
    // Views placed by the old layout are recycled, and layoutInvalidated schedules a pass with the
    // new one.
    recycleAll();
    layoutInvalidated();
}

void CollectionView::setDataSource(CollectionViewDataSource* dataSource)
{
    // A new data source makes the cached item counts stale, so a reload is requested rather than
    // run here.
    m_dataSource.reset(dataSource);
    setNeedsReload();
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate)
{
    m_collectionDelegate.reset(delegate);
    ScrollView::setDelegate(delegate);
    // A flow delegate measures: the layout must ask again.
    layoutInvalidated();
}

void CollectionView::setNeedsReload() { m_reload.setNeeded(); }

void CollectionView::layoutInvalidated()
{
    // Both the prepared layout and the cached attributes go stale together.
    m_layoutValid = false;
    m_attributesValid = false;
    // No deferred pass is queued while a reload is pending, because reloadData lays out itself, or
    // while a pass is running. Because the timer has this view as its context, the call is dropped
    // if the view is destroyed first.
    if (!m_reload.isNeeded() && !m_inLayout)
        QTimer::singleShot(0, this, [this] {
            // Another pass may have prepared the layout before the timer fired, so this one checks
            // first.
            if (!m_layoutValid)
                updateVisibleContent();
        });
}

// Registration and reuse -------------------------------------------------------------------------

void CollectionView::registerCellClass(const QString& identifier, CellFactory factory) { m_cellPool.registerFactory(identifier, std::move(factory)); }

void CollectionView::registerSupplementaryViewClass(const QString& kind, const QString& identifier, SupplementaryFactory factory)
{
    // operator[] creates the kind's pool on first registration.
    m_supplementaryPools[kind].registerFactory(identifier, std::move(factory));
}

void CollectionView::adoptView(QWidget* view)
{
    // The view waits hidden in the content view until showElement gives it attributes and shows
    // it.
    view->setParent(contentView());
    view->hide();
}

CollectionViewCell* CollectionView::dequeueReusableCellWithReuseIdentifier(const QString& identifier, const IndexPath&)
{
    // A pooled view is cleared with prepareForReuse before being handed out again.
    if (CollectionViewCell* cell = m_cellPool.take(identifier)) {
        cell->prepareForReuse();
        return cell;
    }
    CollectionViewCell* cell = m_cellPool.make(identifier);
    if (!cell) {
        qWarning() << "CollectionView: no cell registered for" << identifier;
        return nullptr;
    }
    // A view without its own identifier takes the one it was dequeued under, so recycleElement can
    // put it back in that pool. A view left with an empty identifier is never pooled.
    if (cell->reuseIdentifier().isEmpty())
        cell->setReuseIdentifier(identifier);
    adoptView(cell);
    return cell;
}

CollectionReusableView* CollectionView::dequeueReusableSupplementaryViewOfKind(const QString& kind, const QString& identifier, const IndexPath&)
{
    // operator[] makes an empty pool for an unknown kind, so an unregistered kind falls through to
    // the warning below.
    ReusePool<CollectionReusableView>& pool = m_supplementaryPools[kind];
    if (CollectionReusableView* view = pool.take(identifier)) {
        view->prepareForReuse();
        return view;
    }
    CollectionReusableView* view = pool.make(identifier);
    if (!view) {
        qWarning() << "CollectionView: no" << kind << "view registered for" << identifier;
        return nullptr;
    }
    if (view->reuseIdentifier().isEmpty())
        view->setReuseIdentifier(identifier);
    adoptView(view);
    return view;
}

// Loading ----------------------------------------------------------------------------------------

void CollectionView::ensureLoaded() const
{
    // Const queries may trigger the pending reload. Inside a layout pass they see the old counts
    // instead, because restarting would recycle views the pass is walking.
    if (m_reload.isNeeded() && !m_inLayout)
        const_cast<CollectionView*>(this)->reloadData();
}

void CollectionView::reloadData()
{
    // Inside a pass the reload is only requested. The next pass with a data source carries it out.
    if (m_inLayout) {
        setNeedsReload();
        return;
    }
    // The flag is cleared before the data source is called, because its calls to
    // numberOfSections() and similar would otherwise reach ensureLoaded and re-enter reloadData.
    m_reload.clear();
    recycleAll();
    // Selection and any press in progress are dropped, because old index paths may no longer name
    // the same items.
    m_selection.clear();
    m_press.reset();
    m_itemCounts.clear();
    if (CollectionViewDataSource* source = m_dataSource.get()) {
        // A data source callback may destroy this view; counting then stops and nothing else is
        // touched.
        QPointer<CollectionView> self(this);
        // Negative answers are clamped: -1 sections gives no sections, and -3 items gives an empty
        // section.
        const int sections = std::max(0, source->numberOfSectionsInCollectionView(this));
        for (int s = 0; s < sections && self; ++s)
            m_itemCounts.push_back(std::max(0, source->numberOfItemsInSection(this, s)));
        if (!self)
            return;
    }
    // The layout is forced to prepare again against the new counts before the views are rebuilt
    // and listeners are told.
    m_layoutValid = false;
    m_attributesValid = false;
    updateVisibleContent();
    notifyDataReloaded();
}

void CollectionView::reloadKeepingSelection()
{
    // Paths are copied before reloadData clears the selection. Only paths still in range are
    // reselected: with (0,5) selected and section 0 now holding 3 items, the selection is dropped.
    const QList<IndexPath> selected = m_selection.paths();
    reloadData();
    for (const IndexPath& path : selected)
        if (containsItem(path))
            m_selection.setSelected(path, true, false);
}

// Each of these finer-grained updates becomes a full reload that keeps the selection.
void CollectionView::reloadItemsAtIndexPaths(const QList<IndexPath>&) { reloadKeepingSelection(); }
void CollectionView::reloadSections(const QList<int>&) { reloadKeepingSelection(); }
void CollectionView::insertItemsAtIndexPaths(const QList<IndexPath>&) { reloadKeepingSelection(); }
void CollectionView::deleteItemsAtIndexPaths(const QList<IndexPath>&) { reloadKeepingSelection(); }

void CollectionView::performBatchUpdates(const std::function<void()>& updates, const std::function<void(bool)>& completion)
{
    // The updates block may destroy this view; the reload and the completion are then skipped.
    QPointer<CollectionView> self(this);
    if (updates)
        updates();
    if (!self)
        return;
    reloadKeepingSelection();
    // Completion is always given true.
    if (completion)
        completion(true);
}

int CollectionView::numberOfSections() const
{
    ensureLoaded();
    return int(m_itemCounts.size());
}

int CollectionView::numberOfItemsInSection(int section) const
{
    ensureLoaded();
    // An out-of-range section counts as empty. With two sections, section 3 and section -1 both
    // give 0.
    return section >= 0 && section < int(m_itemCounts.size()) ? m_itemCounts[size_t(section)] : 0;
}

int CollectionView::numberOfItemsForRefresh() const
{
    ensureLoaded();
    int total = 0;
    for (int count : m_itemCounts)
        total += count;
    return total;
}

bool CollectionView::containsItem(const IndexPath& indexPath) const
{
    // An invalid section has 0 items, so any row in it fails this test.
    return indexPath.row >= 0 && indexPath.row < numberOfItemsInSection(indexPath.section);
}

// Layout -----------------------------------------------------------------------------------------

bool CollectionView::prepareLayoutIfNeeded(const QRectF& visible)
{
    if (!m_layout)
        return false;
    // A valid layout is thrown away only when the rectangle really moved and the layout asks to be
    // rebuilt for that.
    if (m_layoutValid && visible != m_lastVisibleRect && m_layout->shouldInvalidateLayoutForBoundsChange(visible))
        m_layoutValid = false;
    // The last rectangle is recorded even when nothing is prepared, so the next comparison is
    // against it.
    m_lastVisibleRect = visible;
    if (m_layoutValid)
        return false;
    m_layoutValid = true;
    // A freshly prepared layout makes any cached attributes stale.
    m_attributesValid = false;
    m_layout->prepareLayout();
    // The content size comes from the layout only after prepareLayout has run.
    setContentSize(m_layout->collectionViewContentSize());
    return true;
}

void CollectionView::updateVisibleContent()
{
    // Re-entrance guard: layout, data source and delegate callbacks may reach this method again
    // during a pass.
    if (m_inLayout)
        return;
    // A pending reload runs its own pass. Without a data source, the pass goes on with the current
    // counts.
    if (m_reload.isNeeded() && m_dataSource) {
        reloadData();
        return;
    }
    m_inLayout = true;
    QPointer<CollectionView> self(this);
    prepareLayoutIfNeeded(visibleContentRect());
    // The content size may have moved the offset: lay out for where the content is now.
    m_lastVisibleRect = visibleContentRect();
    const QRectF visible = laidOutContentRect();
    // The layout is asked once per prepared layout and rectangle: some layouts keep state
    // while they answer and must not be asked twice.
    if (m_layout && (!m_attributesValid || visible != m_attributesRect)) {
        // The layout may destroy this view while answering.
        m_attributes = m_layout->layoutAttributesForElementsInRect(visible);
        if (!self)
            return;
        m_attributesRect = visible;
        m_attributesValid = true;
    }
    // With no layout the list is empty, so every shown view is recycled below.
    const QList<CollectionViewLayoutAttributes> attributes = m_layout ? m_attributes : QList<CollectionViewLayoutAttributes>();
    std::map<ElementKey, CollectionViewLayoutAttributes> wanted;
    for (const CollectionViewLayoutAttributes& a : std::as_const(attributes)) {
        // Layouts may answer more than was asked for; only what is on screen gets a view.
        if (a.hidden || !a.indexPath.isValid() || !a.frame.intersects(visible))
            continue;
        const bool supplementary = a.category == CollectionViewLayoutAttributes::Category::SupplementaryView;
        // Items past the data source's counts are skipped. For example, a layout reporting (0,7)
        // while section 0 holds 5 items gets no cell for it.
        if (!supplementary && !containsItem(a.indexPath))
            continue;
        // Items carry an empty kind and sort before supplementary views. If a layout repeats a
        // key, its last attributes win.
        wanted[ElementKey{ supplementary, supplementary ? a.representedElementKind : QString(), a.indexPath }] = a;
    }
    // The iterator is advanced before erasing, since erase invalidates it. Entries whose view was
    // deleted elsewhere read as null and are dropped.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        const ElementKey key = it->first;
        CollectionReusableView* view = it->second;
        ++it;
        if (!view)
            m_visible.erase(key);
        else if (!wanted.count(key))
            recycleElement(key, view);
    }
    for (const auto& [key, a] : wanted) {
        const auto found = m_visible.find(key);
        // A view already on screen only takes the new attributes; anything else is built by
        // showElement.
        if (found != m_visible.end() && found->second)
            found->second->applyLayoutAttributes(a);
        else
            showElement(key, a);
        if (!self)
            return;
    }
    m_inLayout = false;
}

void CollectionView::showElement(const ElementKey& key, const CollectionViewLayoutAttributes& attributes)
{
    QPointer<CollectionView> self(this);
    CollectionReusableView* view = nullptr;
    CollectionViewDataSource* source = m_dataSource.get();
    if (key.supplementary) {
        if (source)
            view = source->viewForSupplementaryElementOfKind(this, key.kind, key.indexPath);
        // A supplementary element with no view, or with a view already shown elsewhere, stays
        // without one. It is asked for again on the next pass, since it is not in m_visible.
        if (!self || !view || view->m_inUse)
            return;
    } else {
        CollectionViewCell* cell = source ? source->cellForItemAtIndexPath(this, key.indexPath) : nullptr;
        if (!self)
            return;
        // A missing cell, or one already in use for another path, is replaced by a blank cell so
        // the item still occupies its frame.
        if (!cell || cell->m_inUse)
            cell = dequeueReusableCellWithReuseIdentifier(kBlankCellIdentifier, key.indexPath);
        // Selection comes from the model, because a reused cell was cleared by prepareForReuse.
        cell->setSelected(m_selection.contains(key.indexPath));
        view = cell;
    }
    // Views made outside dequeue are adopted into the content view here.
    if (view->parentWidget() != contentView())
        adoptView(view);
    view->m_inUse = true;
    view->applyLayoutAttributes(attributes);
    // Only a positive zIndex raises the view above its siblings; others keep their stacking order.
    if (attributes.zIndex > 0)
        view->raise();
    view->show();
    m_visible[key] = view;
    if (!key.supplementary)
        if (CollectionViewDelegate* delegate = m_collectionDelegate.get())
            delegate->willDisplayCell(this, static_cast<CollectionViewCell*>(view), key.indexPath);
}

// Erasing comes first, so a delegate callback looking up this path no longer finds the view.
void CollectionView::recycleElement(const ElementKey& key, CollectionReusableView* view)
{
    m_visible.erase(key);
    view->m_inUse = false;
    view->hide();
    if (!key.supplementary) {
        auto* cell = static_cast<CollectionViewCell*>(view);
        // A highlight would otherwise travel with the cell into its next use.
        if (cell->isHighlighted())
            cell->setHighlighted(false);
        if (CollectionViewDelegate* delegate = m_collectionDelegate.get())
            delegate->didEndDisplayingCell(this, cell, key.indexPath);
        // Views with an empty identifier are not pooled; they stay hidden in the content view.
        if (!view->reuseIdentifier().isEmpty())
            m_cellPool.put(view->reuseIdentifier(), cell);
    } else if (!view->reuseIdentifier().isEmpty()) {
        m_supplementaryPools[key.kind].put(view->reuseIdentifier(), view);
    }
}

void CollectionView::recycleAll()
{
    // recycleElement erases from m_visible, so the loop walks a copy. The final clear drops
    // entries whose views were already deleted.
    const auto visible = m_visible;
    for (const auto& [key, view] : visible)
        if (view)
            recycleElement(key, view);
    m_visible.clear();
}

QPointF CollectionView::targetContentOffsetForProposedContentOffset(const QPointF& proposed, const QPointF& velocity)
{
    // Without a layout the scroll ends where it was proposed.
    return m_layout ? m_layout->targetContentOffsetForProposedContentOffset(proposed, velocity) : proposed;
}

// Queries ----------------------------------------------------------------------------------------

QList<CollectionViewCell*> CollectionView::visibleCells() const
{
    ensureLoaded();
    QList<CollectionViewCell*> cells;
    for (const auto& [key, view] : m_visible)
        if (!key.supplementary && view)
            cells.append(static_cast<CollectionViewCell*>(view.data()));
    return cells;
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    ensureLoaded();
    QList<IndexPath> paths;
    for (const auto& [key, view] : m_visible)
        if (!key.supplementary && view)
            paths.append(key.indexPath);
    return paths;
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const
{
    ensureLoaded();
    const auto it = m_visible.find(ElementKey{ false, QString(), indexPath });
    return it != m_visible.end() ? static_cast<CollectionViewCell*>(it->second.data()) : nullptr;
}

CollectionReusableView* CollectionView::supplementaryViewForElementKind(const QString& kind, const IndexPath& indexPath) const
{
    const auto it = m_visible.find(ElementKey{ true, kind, indexPath });
    return it != m_visible.end() ? it->second.data() : nullptr;
}

IndexPath CollectionView::indexPathForCell(const CollectionViewCell* cell) const
{
    for (const auto& [key, view] : m_visible)
        if (!key.supplementary && view == cell)
            return key.indexPath;
    return IndexPath();
}

IndexPath CollectionView::indexPathForItemAtPoint(const QPointF& contentPoint) const
{
    ensureLoaded();
    // The first visible cell in key order whose geometry contains the point wins; off-screen items
    // are never found.
    for (const auto& [key, view] : m_visible)
        if (!key.supplementary && view && !view->isHidden() && QRectF(view->geometry()).contains(contentPoint))
            return key.indexPath;
    return IndexPath();
}

CollectionViewLayoutAttributes CollectionView::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath)
{
    ensureLoaded();
    // Preparing first lets this answer off-screen items against current counts.
    prepareLayoutIfNeeded(visibleContentRect());
    return m_layout ? m_layout->layoutAttributesForItemAtIndexPath(indexPath) : CollectionViewLayoutAttributes();
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated)
{
    if (!containsItem(indexPath))
        return;
    const CollectionViewLayoutAttributes attributes = layoutAttributesForItemAtIndexPath(indexPath);
    if (!attributes.isValid())
        return;
    const QRectF item = attributes.frame;
    const QMarginsF inset = adjustedContentInset();
    QPointF offset = contentOffset();
    const double viewportW = width() - inset.left() - inset.right();
    const double viewportH = height() - inset.top() - inset.bottom();
    // Each vertical position changes only y, and each horizontal one only x. For Top, item top 300
    // with inset top 20 gives y 280, just below the inset.
    switch (position) {
    case ScrollPosition::Top:
        offset.setY(item.top() - inset.top());
        break;
    case ScrollPosition::CenteredVertically:
        // With item centre 300, height 600 and insets 20 and 0, the viewport is 580 and y is 300 −
        // 20 − 290 = −10, which the clamp below raises to the minimum.
        offset.setY(item.center().y() - inset.top() - viewportH / 2);
        break;
    case ScrollPosition::Bottom:
        // With item bottom 900, height 600 and inset bottom 10, y is 310, putting the bottom just
        // above the inset.
        offset.setY(item.bottom() - height() + inset.bottom());
        break;
    case ScrollPosition::Left:
        offset.setX(item.left() - inset.left());
        break;
    case ScrollPosition::CenteredHorizontally:
        offset.setX(item.center().x() - inset.left() - viewportW / 2);
        break;
    case ScrollPosition::Right:
        offset.setX(item.right() - width() + inset.right());
        break;
    case ScrollPosition::None:
        scrollRectToVisible(item, animated);
        return;
    }
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    // When content is smaller than the viewport the maximum can fall below the minimum. The upper
    // bound is lifted to the minimum, because std::clamp requires low ≤ high.
    offset = QPointF(std::clamp(offset.x(), minimum.x(), std::max(minimum.x(), maximum.x())),
        std::clamp(offset.y(), minimum.y(), std::max(minimum.y(), maximum.y())));
    setContentOffset(offset, animated);
}

// Selection --------------------------------------------------------------------------------------

SelectionModel::Hooks CollectionView::selectionHooks()
{
    // The first hook refreshes a visible cell; off-screen cells take their state in showElement.
    return {
        [this](const IndexPath& path, bool selected, bool) {
            if (CollectionViewCell* cell = cellForItemAtIndexPath(path))
                cell->setSelected(selected);
        },
        [this](const IndexPath& path) {
            if (CollectionViewDelegate* delegate = m_collectionDelegate.get())
                delegate->didSelectItemAtIndexPath(this, path);
        },
        [this](const IndexPath& path) {
            if (CollectionViewDelegate* delegate = m_collectionDelegate.get())
                delegate->didDeselectItemAtIndexPath(this, path);
        },
    };
}

void CollectionView::showItemHighlighted(const IndexPath& indexPath, bool highlighted)
{
    if (CollectionViewCell* cell = cellForItemAtIndexPath(indexPath))
        cell->setHighlighted(highlighted);
}

void CollectionView::selectItemAtIndexPath(const IndexPath& indexPath, bool animated, ScrollPosition position)
{
    // Paths outside the counts are ignored, and nothing scrolls.
    if (!containsItem(indexPath))
        return;
    m_selection.select(indexPath, animated);
    if (position != ScrollPosition::None)
        scrollToItemAtIndexPath(indexPath, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, bool animated) { m_selection.setSelected(indexPath, false, animated); }

QList<IndexPath> CollectionView::indexPathsForSelectedItems() const { return m_selection.sortedPaths(); }

void CollectionView::mousePressEvent(QMouseEvent* event)
{
    // A press that caught moving content is no press on the item beneath it.
    const bool onItems = event->button() == Qt::LeftButton && !touchStoppedMotion();
    // When the tracker takes the press it is accepted here; otherwise the scroll view handles it.
    if (m_press.press(onItems ? indexPathForItemAtPoint(convertToContent(event->position())) : IndexPath()))
        event->accept();
    else
        ScrollView::mousePressEvent(event);
}

void CollectionView::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release ending a tracked press stays here; the tracker gets the item now under the
    // pointer, which may differ or be invalid.
    if (!m_press.isPressing()) {
        ScrollView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_press.release(indexPathForItemAtPoint(convertToContent(event->position())));
}

void CollectionView::touchesCancelled() { m_press.cancel(); }
