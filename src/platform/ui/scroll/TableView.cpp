/*
 * A scrolling table built on ScrollView: the data source gives section and row counts, cells and
 * titles, and the delegate gives heights, section views and reactions to display and selection.
 * reloadData asks for every height at once into a TableGeometry, and updateVisibleContent then
 * shows only the rows and section views that overlap the exposed span; cells that leave go back to
 * a pool by reuse identifier. Calls out to the data source or delegate are often followed by a
 * QPointer check, since that code may delete the table. Reloads asked for during a layout pass or
 * between beginUpdates and endUpdates are deferred, and every insert, delete or reload call
 * reloads the whole table.
 */
#include "platform/ui/scroll/TableView.h"

#include "platform/ui/scroll/SectionIndexView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>

#include <cmath>
#include <limits>

namespace {
// Rows the data source could not fill show as empty rows of this identifier.
const QString kBlankCellIdentifier = QStringLiteral("mirelo.table.blank");
// Section titles show in stock header views of this identifier.
const QString kTitleViewIdentifier = QStringLiteral("mirelo.table.title");
const QColor kGroupedBackground = SystemColors::kGroupedBackground;
// Default heights, used only without a delegate and without a fixed section header or footer
// height: a titled plain section gets 28, a titled grouped one 38, an untitled grouped one a gap
// of 18, and an untitled plain one none.
constexpr double kPlainTitleHeight = 28;
constexpr double kGroupedTitleHeight = 38;
constexpr double kGroupedGapHeight = 18;

// Views keep their frame in points; other widgets take the nearest pixels.
void placeWidget(QWidget* widget, const QRectF& frame)
{
    if (auto* view = qobject_cast<View*>(widget))
        view->setFrame(frame);
    else
        widget->setGeometry(frame.toRect());
}

double heightOf(const QWidget* widget)
{
    // An absent table header or footer takes no room.
    if (!widget)
        return 0;
    if (auto* view = qobject_cast<const View*>(widget))
        return view->frame().height();
    return widget->height();
}

// Heights from outside may be anything; a row is never negative, infinite or absurdly tall.
double cleanHeight(double height)
{
    // For example NaN, infinity and -3 all give 0, and 5e7 gives 1e6.
    if (!std::isfinite(height) || height < 0)
        return 0;
    return std::min(height, 1.0e6);
}
} // namespace

TableView::TableView(QWidget* parent)
    : ScrollView(parent)
{
    setUp(Style::Plain);
}

TableView::TableView(Style style, QWidget* parent)
    : ScrollView(parent)
{
    setUp(style);
}

TableView::TableView(const QRectF& frame, Style style, QWidget* parent)
    : ScrollView(parent)
{
    // Style comes first, because it sets the background and the default heights.
    setUp(style);
    setFrame(frame);
}

TableView::~TableView()
{
    // These are QPointer slots, so a view already deleted is skipped; a live one stops reporting
    // its resizes to this table.
    if (m_tableHeaderView)
        m_tableHeaderView->removeEventFilter(this);
    if (m_tableFooterView)
        m_tableFooterView->removeEventFilter(this);
}

void TableView::setUp(Style style)
{
    // Every constructor goes through here. Besides the style, it registers the two identifiers the
    // table dequeues itself, the blank cell and the stock title view, and it creates the section
    // index and connects its taps to indexTitleTouched.
    m_style = style;
    setBackgroundColor(style == Style::Grouped ? kGroupedBackground : SystemColors::kBackground);
    m_cellPool.registerFactory(kBlankCellIdentifier, [](const QString& id) { return new TableViewCell(id); });
    m_headerFooterPool.registerFactory(kTitleViewIdentifier, [](const QString& id) { return new TableViewHeaderFooterView(id); });
    m_indexView = new SectionIndexView(this);
    connect(m_indexView, &SectionIndexView::titleTouched, this, &TableView::indexTitleTouched);
    keepIndicatorsOnTop();
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    // Setting either source only marks a reload; the next layout pass or ensureLoaded() query
    // performs it.
    m_dataSource.reset(dataSource);
    setNeedsReload();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_tableDelegate.reset(delegate);
    // The delegate is also handed to ScrollView, so scrolling callbacks reach it as well.
    ScrollView::setDelegate(delegate);
    setNeedsReload();
}

void TableView::setNeedsReload() { m_reload.setNeeded(); }

// Registration and reuse -------------------------------------------------------------------------

void TableView::registerCellClass(const QString& identifier, CellFactory factory) { m_cellPool.registerFactory(identifier, std::move(factory)); }

void TableView::registerHeaderFooterClass(const QString& identifier, HeaderFooterFactory factory)
{
    m_headerFooterPool.registerFactory(identifier, std::move(factory));
}

void TableView::adoptView(QWidget* view)
{
    // setParent() hides a widget; the table shows it when it places it.
    view->setParent(contentView());
    view->hide();
    // A newly parented widget lies above its siblings, so the next layout pass raises every
    // section view it places again.
    m_stackingChanged = true;
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier)
{
    // A pooled cell is reset with prepareForReuse and returned as it is. Only a freshly made one
    // is given the identifier, if its factory left it empty, and adopted into the content view.
    // With no factory for the identifier the result is null.
    if (TableViewCell* cell = m_cellPool.take(identifier)) {
        cell->prepareForReuse();
        return cell;
    }
    TableViewCell* cell = m_cellPool.make(identifier);
    if (!cell)
        return nullptr;
    // recycleCell pools a cell under this identifier; a cell with an empty identifier is never
    // pooled.
    if (cell->reuseIdentifier().isEmpty())
        cell->setReuseIdentifier(identifier);
    adoptView(cell);
    return cell;
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier, const IndexPath& indexPath)
{
    TableViewCell* cell = dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        qWarning() << "TableView: no cell registered for" << identifier;
        return nullptr;
    }
    // Sized for its row before the data source fills it, so that it can lay out for it.
    const int flat = m_geometry.flatIndex(indexPath);
    // flatIndex is -1 for a path outside the current geometry; the cell then keeps whatever frame
    // it had.
    if (flat >= 0)
        cell->setFrame(QRectF(0, contentTopOfSections() + m_geometry.rowTop(flat), width(), m_geometry.rowHeight(flat)));
    return cell;
}

TableViewHeaderFooterView* TableView::dequeueReusableHeaderFooterViewWithIdentifier(const QString& identifier)
{
    if (TableViewHeaderFooterView* view = m_headerFooterPool.take(identifier)) {
        view->prepareForReuse();
        return view;
    }
    TableViewHeaderFooterView* view = m_headerFooterPool.make(identifier);
    if (!view)
        return nullptr;
    if (view->reuseIdentifier().isEmpty())
        view->setReuseIdentifier(identifier);
    adoptView(view);
    // Width follows the table, and the height is left as is; placement later sets the section's
    // height.
    view->resize(width(), view->height());
    return view;
}

// Dimensions -------------------------------------------------------------------------------------

void TableView::setRowHeight(double height)
{
    // The row height is cleaned here, once, so rebuildGeometry can use it directly.
    m_rowHeight = cleanHeight(height);
    setNeedsReload();
}

void TableView::setSectionHeaderHeight(double height)
{
    // A non-finite value becomes -1. defaultHeightForHeaderInSection reads any negative value as
    // 'no fixed height', so a caller can pass -1 to go back to the defaults.
    m_sectionHeaderHeight = std::isfinite(height) ? height : -1;
    setNeedsReload();
}

void TableView::setSectionFooterHeight(double height)
{
    m_sectionFooterHeight = std::isfinite(height) ? height : -1;
    setNeedsReload();
}

double TableView::defaultHeightForHeaderInSection(int section) const
{
    // A fixed height of zero or more wins over the style defaults.
    if (m_sectionHeaderHeight >= 0)
        return m_sectionHeaderHeight;
    TableViewDataSource* source = m_dataSource.get();
    // const_cast because the data source takes a non-const TableView*; the title is only read
    // here.
    const bool titled = source && !source->titleForHeaderInSection(const_cast<TableView*>(this), section).isEmpty();
    if (m_style == Style::Plain)
        return titled ? kPlainTitleHeight : 0;
    return titled ? kGroupedTitleHeight : kGroupedGapHeight;
}

double TableView::defaultHeightForFooterInSection(int section) const
{
    if (m_sectionFooterHeight >= 0)
        return m_sectionFooterHeight;
    TableViewDataSource* source = m_dataSource.get();
    const bool titled = source && !source->titleForFooterInSection(const_cast<TableView*>(this), section).isEmpty();
    if (m_style == Style::Plain)
        return titled ? kPlainTitleHeight : 0;
    return titled ? kGroupedTitleHeight : kGroupedGapHeight;
}

// Table header and footer views ------------------------------------------------------------------

void TableView::setTableHeaderView(QWidget* view) { replaceTableDecoration(m_tableHeaderView, view); }

void TableView::setTableFooterView(QWidget* view) { replaceTableDecoration(m_tableFooterView, view); }

void TableView::replaceTableDecoration(QPointer<QWidget>& slot, QWidget* view)
{
    // Setting the same view again skips the swap, but sizes and placement are still recomputed
    // below.
    if (view != slot) {
        if (slot) {
            slot->removeEventFilter(this);
            slot->hide();
            // The table deletes the view it replaces, later rather than at once, so a caller must
            // not keep using a view after setting another in its place.
            slot->deleteLater();
        }
        slot = view;
        if (view) {
            view->setParent(contentView());
            // Watched so that a later change of its height moves the rows.
            view->installEventFilter(this);
            view->show();
        }
    }
    // Content size first, since the footer's place and the row span both depend on the header's
    // height.
    updateContentSize();
    placeTableHeaderAndFooter();
    updateVisibleContent();
}

double TableView::tableHeaderHeight() const { return heightOf(m_tableHeaderView); }

bool TableView::eventFilter(QObject* watched, QEvent* event)
{
    // A table header or footer view that changes height moves every row below it.
    if (event->type() == QEvent::Resize && (watched == m_tableHeaderView || watched == m_tableFooterView)) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        // A width-only resize changes nothing below the view, and placeTableHeaderAndFooter only
        // ever sets the width the view already has, so placing it does not feed back into this
        // filter.
        if (resize->size().height() != resize->oldSize().height()) {
            updateContentSize();
            placeTableHeaderAndFooter();
            // Shown cells are moved by the new height, and updateVisibleContent then shows or
            // recycles rows for the shifted span.
            for (const auto& [flat, cell] : m_visibleCells)
                if (cell)
                    placeCellFrame(flat, cell);
            updateVisibleContent();
        }
    }
    // The event is always passed on; the filter only watches.
    return ScrollView::eventFilter(watched, event);
}

void TableView::placeTableHeaderAndFooter()
{
    // The header sits at content y 0, and the footer directly after all the sections: with a
    // header of 120 and sections of 900 in all, the footer starts at 1020.
    if (m_tableHeaderView)
        placeWidget(m_tableHeaderView, QRectF(0, 0, width(), heightOf(m_tableHeaderView)));
    if (m_tableFooterView)
        placeWidget(m_tableFooterView, QRectF(0, tableHeaderHeight() + m_geometry.height(), width(), heightOf(m_tableFooterView)));
}

void TableView::updateContentSize()
{
    // Content height is header + sections + footer. Width tracks the table, so the content is
    // never wider than the view.
    const double footer = heightOf(m_tableFooterView);
    setContentSize(QSizeF(width(), tableHeaderHeight() + m_geometry.height() + footer));
}

// Loading ----------------------------------------------------------------------------------------

void TableView::ensureLoaded() const
{
    // Const queries reload lazily, but never inside a layout pass: there a query made by a cell or
    // delegate sees the geometry being laid out rather than having it rebuilt under it.
    if (m_reload.isNeeded() && !m_inLayout)
        const_cast<TableView*>(this)->reloadData();
}

void TableView::reloadData()
{
    if (m_inLayout) {
        // Asked from inside a layout pass (a cell's data source reloading): after it.
        setNeedsReload();
        return;
    }
    if (m_updateDepth > 0) {
        // Between beginUpdates and endUpdates the reload is only marked; endUpdates performs it
        // once the depth drops to zero.
        m_reload.markNeeded();
        return;
    }
    // Cleared first, so a reload requested by the data source during this one stays marked
    // afterwards.
    m_reload.clear();
    // rebuildGeometry calls the data source and the delegate, which may delete the table.
    QPointer<TableView> self(this);
    // Cells are recycled before the geometry is rebuilt, so didEndDisplayingCell still gets each
    // cell's path in the old layout.
    recycleAllCells();
    retireSectionViews();
    // Selection and any pending press refer to old paths and are dropped; reloadAfterUpdate
    // restores what still fits.
    m_selection.clear();
    m_press.reset();
    rebuildGeometry();
    if (!self)
        return;
    reloadIndex();
    updateContentSize();
    placeTableHeaderAndFooter();
    updateVisibleContent();
    // Released only after the new layout, so a view the delegate hands back during it is taken off
    // the retired list by sectionViewFor and survives.
    releaseRetiredViews();
    notifyDataReloaded();
}

void TableView::rebuildGeometry()
{
    m_geometry.clear();
    TableViewDataSource* source = m_dataSource.get();
    if (!source)
        return;
    TableViewDelegate* delegate = m_tableDelegate.get();
    // Counts come first, so storage is reserved once; then heights go in section order, as
    // TableGeometry requires. Negative counts count as zero.
    const int sections = std::max(0, source->numberOfSectionsInTableView(this));
    QList<int> rows;
    rows.reserve(sections);
    int total = 0;
    for (int s = 0; s < sections; ++s) {
        rows.append(std::max(0, source->numberOfRowsInSection(this, s)));
        total += rows.last();
    }
    m_geometry.reserve(sections, total);
    for (int s = 0; s < sections; ++s) {
        // With a delegate, every header, row and footer height comes from it; without one, rows
        // take m_rowHeight and headers and footers take the defaults. Every value is cleaned
        // either way.
        m_geometry.beginSection(cleanHeight(delegate ? delegate->heightForHeaderInSection(this, s) : defaultHeightForHeaderInSection(s)));
        for (int r = 0; r < rows[s]; ++r)
            m_geometry.addRow(cleanHeight(delegate ? delegate->heightForRowAtIndexPath(this, IndexPath(s, r)) : m_rowHeight));
        m_geometry.endSection(cleanHeight(delegate ? delegate->heightForFooterInSection(this, s) : defaultHeightForFooterInSection(s)));
    }
}

// Each of these ignores its paths, indexes and animation and reloads the whole table through
// reloadAfterUpdate, keeping the selection.
void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>&, RowAnimation) { reloadAfterUpdate(); }
void TableView::reloadSections(const QList<int>&, RowAnimation) { reloadAfterUpdate(); }
void TableView::insertRowsAtIndexPaths(const QList<IndexPath>&, RowAnimation) { reloadAfterUpdate(); }
void TableView::deleteRowsAtIndexPaths(const QList<IndexPath>&, RowAnimation) { reloadAfterUpdate(); }
void TableView::insertSections(const QList<int>&, RowAnimation) { reloadAfterUpdate(); }
void TableView::deleteSections(const QList<int>&, RowAnimation) { reloadAfterUpdate(); }

void TableView::reloadAfterUpdate()
{
    // Updates keep the selection where they can; a full reload would drop it.
    const QList<IndexPath> selected = m_selection.paths();
    reloadData();
    if (m_reload.isNeeded())
        return; // inside beginUpdates(): endUpdates() reloads
    // Paths that no longer exist are dropped. A surviving path keeps its numbers: selected (0,5)
    // stays (0,5) after row 2 is deleted, even though that is now a different row.
    for (const IndexPath& path : selected)
        if (m_geometry.contains(path))
            m_selection.setSelected(path, true, false);
}

void TableView::beginUpdates() { ++m_updateDepth; }

void TableView::endUpdates()
{
    // An endUpdates without a matching beginUpdates is ignored. Example: begin, begin, insert, end
    // leaves the depth at 1 and does nothing; the final end reloads once.
    if (m_updateDepth > 0 && --m_updateDepth == 0 && m_reload.isNeeded())
        reloadAfterUpdate();
}

int TableView::numberOfSections() const
{
    // Counts come from the geometry after any pending reload, not from the data source directly.
    ensureLoaded();
    return m_geometry.sectionCount();
}

int TableView::numberOfRowsInSection(int section) const
{
    ensureLoaded();
    return m_geometry.rowCount(section);
}

int TableView::numberOfItemsForRefresh() const
{
    ensureLoaded();
    return m_geometry.totalRows();
}

// Layout -----------------------------------------------------------------------------------------

void TableView::resizeEvent(QResizeEvent* event)
{
    // Only a width change matters: rows take the new width, and their heights are not asked for
    // again. If a reload is pending, it will place everything anyway.
    if (width() != m_laidOutWidth) {
        m_laidOutWidth = width();
        if (!m_reload.isNeeded()) {
            // Rows take the new width; their heights stay.
            updateContentSize();
            placeTableHeaderAndFooter();
            for (const auto& [flat, cell] : m_visibleCells)
                if (cell)
                    placeCellFrame(flat, cell);
        }
    }
    ScrollView::resizeEvent(event);
    // The index is placed on every resize, since height or insets may have changed.
    placeIndex();
}

void TableView::updateVisibleContent()
{
    // Prevents re-entry while cells or section views are being made.
    if (m_inLayout)
        return;
    // The reload lays out by itself. Without a data source the pending reload waits, and layout
    // uses the current geometry.
    if (m_reload.isNeeded() && m_dataSource) {
        reloadData();
        return;
    }
    m_inLayout = true;
    QPointer<TableView> self(this);
    placeIndex();
    const QRectF visible = laidOutContentRect();
    // Nothing exposed: a span above every row, so that no row and no section view is shown.
    const double top = visible.isEmpty() ? -std::numeric_limits<double>::infinity() : visible.top();
    // An empty exposed rect gives top = bottom = -infinity: rowsIn returns (0, -1) and sectionsIn
    // likewise, so nothing is shown and everything shown so far is recycled.
    const double bottom = visible.isEmpty() ? top : visible.bottom();
    layoutCells(top, bottom);
    // A callback deleted the table; members must not be touched any more.
    if (!self)
        return;
    layoutSectionViews(top, bottom);
    if (!self)
        return;
    // Reset only after layoutSectionViews has raised its views for this pass.
    m_stackingChanged = false;
    m_inLayout = false;
}

void TableView::layoutCells(double top, double bottom)
{
    const double base = contentTopOfSections();
    // The exposed span is converted to the geometry's coordinates, which start at
    // contentTopOfSections().
    const auto [first, last] = m_geometry.rowsIn(top - base, bottom - base);
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        const int flat = it->first;
        TableViewCell* cell = it->second;
        // The iterator moves on before recycleCell erases this entry, so the erase cannot
        // invalidate it. Entries whose cell was deleted elsewhere are simply dropped.
        ++it;
        if (!cell)
            m_visibleCells.erase(flat);
        else if (flat < first || flat > last)
            recycleCell(flat, cell);
    }
    QPointer<TableView> self(this);
    // Stops once the table is gone, since showCell calls out to the data source.
    for (int flat = first; flat <= last && self; ++flat)
        if (!m_visibleCells.count(flat))
            showCell(flat);
}

void TableView::showCell(int flatRow)
{
    const IndexPath path = m_geometry.indexPath(flatRow);
    QPointer<TableView> self(this);
    TableViewCell* cell = nullptr;
    if (TableViewDataSource* source = m_dataSource.get())
        cell = source->cellForRowAtIndexPath(this, path);
    // The data source may have deleted the table.
    if (!self)
        return;
    // A data source that returns nothing, or a cell already showing another row, gets an empty row.
    if (!cell || cell->m_tableRow >= 0)
        cell = dequeueReusableCellWithIdentifier(kBlankCellIdentifier);
    // A cell the data source made itself, without dequeueing, is adopted here.
    if (cell->parentWidget() != contentView())
        adoptView(cell);
    // m_tableRow >= 0 marks the cell as showing this row; recycleCell sets it back to -1.
    cell->m_tableRow = flatRow;
    placeCellFrame(flatRow, cell);
    cell->applyTableSeparator(m_separatorStyle == SeparatorStyle::SingleLine, m_separatorInset, m_separatorColor);
    // Selection is set without animation, so a row that scrolls in already appears in its selected
    // state.
    const bool selected = m_selection.contains(path);
    if (cell->isSelected() != selected)
        cell->setSelected(selected, false);
    m_visibleCells[flatRow] = cell;
    cell->show();
    // The delegate is told last, after frame, separator and selection are all in place.
    if (TableViewDelegate* delegate = m_tableDelegate.get())
        delegate->willDisplayCell(this, cell, path);
}

void TableView::placeCellFrame(int flatRow, TableViewCell* cell)
{
    cell->setFrame(QRectF(0, contentTopOfSections() + m_geometry.rowTop(flatRow), width(), m_geometry.rowHeight(flatRow)));
}

void TableView::recycleCell(int flatRow, TableViewCell* cell)
{
    // The map entry goes first, so a delegate callback below no longer finds this cell shown.
    m_visibleCells.erase(flatRow);
    cell->m_tableRow = -1;
    cell->hide();
    if (cell->isHighlighted())
        cell->setHighlighted(false);
    if (TableViewDelegate* delegate = m_tableDelegate.get())
        delegate->didEndDisplayingCell(this, cell, m_geometry.indexPath(flatRow));
    // A cell without an identifier is the data source's own (a fixed row); it just waits hidden.
    if (!cell->reuseIdentifier().isEmpty())
        m_cellPool.put(cell->reuseIdentifier(), cell);
}

void TableView::recycleAllCells()
{
    // Iterates over a copy, since recycleCell erases from m_visibleCells.
    const auto cells = m_visibleCells;
    for (const auto& [flat, cell] : cells)
        if (cell)
            recycleCell(flat, cell);
    // Also drops entries whose cell was already deleted.
    m_visibleCells.clear();
}

// Section headers and footers --------------------------------------------------------------------

QRectF TableView::sectionViewFrame(SectionPart part, int section) const
{
    const TableGeometry::Section& s = m_geometry.section(section);
    const double top = contentTopOfSections() + s.top;
    const QMarginsF inset = adjustedContentInset();
    if (part == SectionPart::Header) {
        double y = top;
        if (m_style == Style::Plain) {
            // Pinned under the top inset while the section passes, pushed up by the next one.
            y = std::max(top, contentOffset().y() + inset.top());
            // Example: section top 100, height 300, header 30, top inset 0. At offset 150 the
            // header sits at 150; at offset 390 the clamp to 100 + 300 - 30 = 370 holds it there,
            // so the next section pushes it up.
            y = std::min(y, top + s.height - s.headerHeight);
            y = std::max(y, top);
        }
        return QRectF(0, y, width(), s.headerHeight);
    }
    const double footerTop = top + s.height - s.footerHeight;
    double y = footerTop;
    if (m_style == Style::Plain) {
        // The footer pins to the bottom of the view while its section passes, never above its own
        // header's place and never below its natural place.
        y = std::min(footerTop, contentOffset().y() + height() - inset.bottom() - s.footerHeight);
        y = std::max(y, top + s.headerHeight);
        y = std::min(y, footerTop);
    }
    return QRectF(0, y, width(), s.footerHeight);
}

QWidget* TableView::sectionViewFor(SectionPart part, int section)
{
    auto& views = sectionViews(part);
    const auto found = views.find(section);
    // Cached per section, including an empty entry, so the delegate is not asked again while the
    // entry stays.
    if (found != views.end())
        return found->second.view;

    QPointer<TableView> self(this);
    QWidget* view = nullptr;
    if (TableViewDelegate* delegate = m_tableDelegate.get())
        view = part == SectionPart::Header ? delegate->viewForHeaderInSection(this, section) : delegate->viewForFooterInSection(this, section);
    if (!self)
        return nullptr;
    // Without a delegate view, a non-empty data source title gets a pooled stock view; with
    // neither, the entry stays empty.
    if (!view) {
        TableViewDataSource* source = m_dataSource.get();
        const QString title = !source                       ? QString()
                              : part == SectionPart::Header ? source->titleForHeaderInSection(this, section)
                                                            : source->titleForFooterInSection(this, section);
        if (!title.isEmpty()) {
            TableViewHeaderFooterView* titleView = dequeueReusableHeaderFooterViewWithIdentifier(kTitleViewIdentifier);
            titleView->textLabel()->setText(title);
            // Grouped titles are transparent, so the grouped background shows through.
            if (m_style == Style::Grouped)
                titleView->setBackgroundColor(Qt::transparent);
            view = titleView;
        }
    }
    SectionView entry;
    if (view) {
        auto* reusable = qobject_cast<TableViewHeaderFooterView*>(view);
        // Only a stock header/footer view that has an identifier goes back to the pool.
        entry.reusable = reusable && !reusable->reuseIdentifier().isEmpty();
        if (view->parentWidget() != contentView()) {
            // A parentless view that is not pooled is counted as the table's own, so a later
            // reload may delete it. A view that came with another parent is reparented too but
            // never deleted by the table.
            if (!view->parentWidget() && !entry.reusable)
                m_ownedSectionViews.append(view);
            adoptView(view);
        }
        // Handing a retired view back during a reload saves it from deletion.
        m_retiredSectionViews.removeAll(view);
        entry.view = view;
    }
    views[section] = entry;
    return view;
}

void TableView::layoutSectionViews(double top, double bottom)
{
    const double base = contentTopOfSections();
    const auto [first, last] = m_geometry.sectionsIn(top - base, bottom - base);
    for (SectionPart part : { SectionPart::Header, SectionPart::Footer }) {
        auto& views = sectionViews(part);
        // Sections that left the screen give their views back.
        for (auto it = views.begin(); it != views.end();) {
            // Pooled views of sections that are out of range, or gone after a reload, return to
            // the pool and lose their entry. Other views are only hidden and keep their entry, so
            // the delegate is not asked again.
            if (it->first < first || it->first > last || it->first >= m_geometry.sectionCount()) {
                SectionView entry = it->second;
                if (entry.reusable) {
                    hideSectionView(entry);
                    it = views.erase(it);
                    continue;
                }
                // Kept for its section until the next reload.
                if (entry.view)
                    entry.view->hide();
            }
            ++it;
        }
        QPointer<TableView> self(this);
        for (int s = first; s <= last; ++s) {
            const TableGeometry::Section& section = m_geometry.section(s);
            // A section with no header or footer height is skipped without asking the delegate.
            if ((part == SectionPart::Header ? section.headerHeight : section.footerHeight) <= 0)
                continue;
            QWidget* view = sectionViewFor(part, s);
            if (!self)
                return;
            if (!view)
                continue;
            // sectionViewFrame applies plain-style pinning, so this runs on every scroll.
            placeWidget(view, sectionViewFrame(part, s));
            // Above the rows: cells made since may lie on top of it.
            if (view->isHidden() || m_stackingChanged)
                view->raise();
            view->show();
        }
    }
}

void TableView::hideSectionView(SectionView& entry)
{
    // An empty entry has nothing to hide.
    if (!entry.view)
        return;
    entry.view->hide();
    if (entry.reusable) {
        auto* view = static_cast<TableViewHeaderFooterView*>(entry.view.data());
        // Only pooled views go back; others stay hidden wherever they are.
        m_headerFooterPool.put(view->reuseIdentifier(), view);
    }
}

void TableView::retireSectionViews()
{
    for (SectionPart part : { SectionPart::Header, SectionPart::Footer }) {
        // All views are hidden. Owned, non-pooled ones are queued for deletion in
        // releaseRetiredViews unless the delegate hands them back first.
        for (auto& [section, entry] : sectionViews(part)) {
            hideSectionView(entry);
            if (entry.view && !entry.reusable && m_ownedSectionViews.contains(entry.view))
                m_retiredSectionViews.append(entry.view);
        }
        // Emptied so the next layout asks the delegate and the data source again.
        sectionViews(part).clear();
    }
}

void TableView::releaseRetiredViews()
{
    // Views of ours that the delegate did not hand over again since the reload: gone. Later,
    // not now: the reload may come from inside one of them (a button in a header).
    for (const QPointer<QWidget>& view : std::as_const(m_retiredSectionViews)) {
        if (!view)
            continue;
        m_ownedSectionViews.removeAll(view);
        view->deleteLater();
    }
    m_retiredSectionViews.clear();
    // Also drops pointers to views already deleted elsewhere.
    m_ownedSectionViews.removeAll(nullptr);
}

bool TableView::isInSectionView(QWidget* widget) const
{
    // Walks from the widget up to the content view, checking each ancestor against every header
    // and footer, so a press on a child of a section view counts too.
    for (QWidget* w = widget; w && w != contentView(); w = w->parentWidget())
        for (const auto* views : { &m_headers, &m_footers })
            for (const auto& [section, entry] : *views)
                if (entry.view == w)
                    return true;
    return false;
}

QWidget* TableView::headerViewForSection(int section) const
{
    const auto it = m_headers.find(section);
    // Null when the section has no view or its view is hidden, for instance because it scrolled
    // away.
    return it != m_headers.end() && it->second.view && !it->second.view->isHidden() ? it->second.view.data() : nullptr;
}

QWidget* TableView::footerViewForSection(int section) const
{
    const auto it = m_footers.find(section);
    return it != m_footers.end() && it->second.view && !it->second.view->isHidden() ? it->second.view.data() : nullptr;
}

// Geometry queries -------------------------------------------------------------------------------

QRectF TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const
{
    ensureLoaded();
    const int flat = m_geometry.flatIndex(indexPath);
    // A path outside the geometry gives a null rect.
    if (flat < 0)
        return QRectF();
    return QRectF(0, contentTopOfSections() + m_geometry.rowTop(flat), width(), m_geometry.rowHeight(flat));
}

QRectF TableView::rectForSection(int section) const
{
    ensureLoaded();
    if (section < 0 || section >= m_geometry.sectionCount())
        return QRectF();
    const TableGeometry::Section& s = m_geometry.section(section);
    return QRectF(0, contentTopOfSections() + s.top, width(), s.height);
}

QRectF TableView::rectForHeaderInSection(int section) const
{
    const QRectF whole = rectForSection(section);
    if (whole.isNull())
        return whole;
    // The unpinned place at the section's top, which can differ from where a plain table currently
    // draws the header.
    return QRectF(0, whole.top(), width(), m_geometry.section(section).headerHeight);
}

QRectF TableView::rectForFooterInSection(int section) const
{
    const QRectF whole = rectForSection(section);
    if (whole.isNull())
        return whole;
    const double footer = m_geometry.section(section).footerHeight;
    return QRectF(0, whole.bottom() - footer, width(), footer);
}

IndexPath TableView::indexPathForRowAtPoint(const QPointF& contentPoint) const
{
    ensureLoaded();
    // A point left or right of the table finds no row.
    if (contentPoint.x() < 0 || contentPoint.x() >= width())
        return IndexPath();
    // rowAt gives -1 on a gap or zero-height row, and indexPath(-1) is the empty path.
    return m_geometry.indexPath(m_geometry.rowAt(contentPoint.y() - contentTopOfSections()));
}

QList<IndexPath> TableView::indexPathsForRowsInRect(const QRectF& contentRect) const
{
    ensureLoaded();
    QList<IndexPath> paths;
    const double base = contentTopOfSections();
    // Empty when no row overlaps, since first > last then.
    const auto [first, last] = m_geometry.rowsIn(contentRect.top() - base, contentRect.bottom() - base);
    for (int flat = first; flat <= last; ++flat)
        paths.append(m_geometry.indexPath(flat));
    return paths;
}

IndexPath TableView::indexPathForCell(const TableViewCell* cell) const
{
    // A cell that is not shown has m_tableRow -1 and gets the empty path.
    return cell && cell->m_tableRow >= 0 ? m_geometry.indexPath(cell->m_tableRow) : IndexPath();
}

QList<TableViewCell*> TableView::visibleCells() const
{
    ensureLoaded();
    QList<TableViewCell*> cells;
    const QRectF visible = visibleContentRect();
    for (const auto& [flat, cell] : m_visibleCells)
        if (cell && QRectF(cell->geometry()).intersects(visible))
            cells.append(cell);
    return cells;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    QList<IndexPath> paths;
    for (TableViewCell* cell : visibleCells())
        paths.append(m_geometry.indexPath(cell->m_tableRow));
    return paths;
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    ensureLoaded();
    // An invalid path gives flat index -1, and no cell is stored under -1, so the result is null.
    const auto it = m_visibleCells.find(m_geometry.flatIndex(indexPath));
    return it != m_visibleCells.end() ? it->second.data() : nullptr;
}

// Scrolling to rows ------------------------------------------------------------------------------

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated)
{
    const QRectF row = rectForRowAtIndexPath(indexPath);
    // Checked after rectForRowAtIndexPath, which performs any pending reload first.
    if (!m_geometry.contains(indexPath))
        return;
    const QMarginsF inset = adjustedContentInset();
    // In a plain table the section's pinned header covers the top of the view.
    const double pinned = m_style == Style::Plain ? m_geometry.section(indexPath.section).headerHeight : 0;
    const double visibleTop = contentOffset().y() + inset.top() + pinned;
    const double visibleBottom = contentOffset().y() + height() - inset.bottom();
    double y = contentOffset().y();
    switch (position) {
    case ScrollPosition::Top:
        y = row.top() - inset.top() - pinned;
        break;
    case ScrollPosition::Middle:
        // Example: row centre 500, top inset 20, bottom inset 0, height 400: y = 500 - 20 - 190 =
        // 290, so the centre of the view below the inset lies at the row's centre.
        y = row.center().y() - inset.top() - (height() - inset.top() - inset.bottom()) / 2;
        break;
    case ScrollPosition::Bottom:
        y = row.bottom() - height() + inset.bottom();
        break;
    case ScrollPosition::None:
        // Scrolls only when the row is partly hidden, and by the least amount; a row fully visible
        // leaves the offset unchanged.
        if (row.top() < visibleTop)
            y = row.top() - inset.top() - pinned;
        else if (row.bottom() > visibleBottom)
            y = row.bottom() - height() + inset.bottom();
        break;
    }
    const double maximum = maximumContentOffset().y();
    // The max() keeps the clamp valid when content is shorter than the view and the maximum offset
    // falls below the minimum.
    y = std::clamp(y, minimumContentOffset().y(), std::max(maximum, minimumContentOffset().y()));
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

void TableView::scrollToSection(int section, ScrollPosition position, bool animated)
{
    const QRectF rect = rectForSection(section);
    // Invalid sections are ignored, including ones from sectionForSectionIndexTitle.
    if (section < 0 || section >= m_geometry.sectionCount())
        return;
    const QMarginsF inset = adjustedContentInset();
    double y = rect.top() - inset.top();
    // Middle centres the whole section between the insets; Bottom puts its end just above the
    // bottom inset; Top and None put its top under the top inset.
    if (position == ScrollPosition::Middle)
        y = rect.top() - inset.top() - (height() - inset.top() - inset.bottom() - rect.height()) / 2;
    else if (position == ScrollPosition::Bottom)
        y = rect.bottom() - height() + inset.bottom();
    const double minimum = minimumContentOffset().y();
    y = std::clamp(y, minimum, std::max(maximumContentOffset().y(), minimum));
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

// Selection --------------------------------------------------------------------------------------

SelectionModel::Hooks TableView::selectionHooks()
{
    // The first hook restyles the row's cell only if it is shown; rows scrolled out pick up the
    // state in showCell. The other two forward changes to the delegate.
    return {
        [this](const IndexPath& path, bool selected, bool animated) {
            if (TableViewCell* cell = cellForRowAtIndexPath(path))
                cell->setSelected(selected, animated);
        },
        [this](const IndexPath& path) {
            if (TableViewDelegate* delegate = m_tableDelegate.get())
                delegate->didSelectRowAtIndexPath(this, path);
        },
        [this](const IndexPath& path) {
            if (TableViewDelegate* delegate = m_tableDelegate.get())
                delegate->didDeselectRowAtIndexPath(this, path);
        },
    };
}

void TableView::showRowHighlighted(const IndexPath& indexPath, bool highlighted)
{
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setHighlighted(highlighted);
}

void TableView::setAllowsSelection(bool allows)
{
    m_selection.setAllowsSelection(allows);
    // Turning selection off also clears it, without animation.
    if (!allows)
        m_selection.deselectAll(false);
}

void TableView::setAllowsMultipleSelection(bool allows) { m_selection.setAllowsMultipleSelection(allows); }

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated, ScrollPosition position)
{
    ensureLoaded();
    // An invalid path clears the whole selection instead of being ignored.
    if (!m_geometry.contains(indexPath)) {
        m_selection.deselectAll(animated);
        return;
    }
    m_selection.select(indexPath, animated);
    // Scrolls only when a position other than None is given.
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) { m_selection.setSelected(indexPath, false, animated); }

IndexPath TableView::indexPathForSelectedRow() const { return m_selection.first(); }

QList<IndexPath> TableView::indexPathsForSelectedRows() const { return m_selection.sortedPaths(); }

void TableView::mousePressEvent(QMouseEvent* event)
{
    // Event position converted to content coordinates, where the geometry and section views live.
    const QPointF point = convertToContent(event->position());
    // A press that caught moving content, or one on a pinned header, is no press on the row
    // beneath it.
    const bool onRows = event->button() == Qt::LeftButton && !touchStoppedMotion() && !isInSectionView(contentView()->childAt(point.toPoint()));
    // Non-left buttons and rejected presses pass an empty path. When press() returns false, the
    // event goes to ScrollView.
    if (m_press.press(onRows ? indexPathForRowAtPoint(point) : IndexPath()))
        event->accept();
    else
        ScrollView::mousePressEvent(event);
}

void TableView::mouseReleaseEvent(QMouseEvent* event)
{
    // Releases without a taken press go to ScrollView. Otherwise m_press gets the row under the
    // release point, which may differ from the pressed one.
    if (!m_press.isPressing()) {
        ScrollView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_press.release(indexPathForRowAtPoint(convertToContent(event->position())));
}

void TableView::touchesCancelled() { m_press.cancel(); }

// Separators and the section index ---------------------------------------------------------------

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    // Shown cells are updated now; others get the setting in showCell.
    for (const auto& [flat, cell] : m_visibleCells)
        if (cell)
            cell->applyTableSeparator(style == SeparatorStyle::SingleLine, m_separatorInset, m_separatorColor);
}

void TableView::setSeparatorColor(const QColor& color)
{
    m_separatorColor = color;
    // Color and inset are reapplied through the current style.
    setSeparatorStyle(m_separatorStyle);
}

void TableView::setSeparatorInset(const QMarginsF& inset)
{
    m_separatorInset = inset;
    setSeparatorStyle(m_separatorStyle);
}

QColor TableView::sectionIndexColor() const { return m_indexView->textColor(); }

void TableView::setSectionIndexColor(const QColor& color) { m_indexView->setTextColor(color); }

QColor TableView::sectionIndexBackgroundColor() const { return m_indexView->indexBackgroundColor(); }

void TableView::setSectionIndexBackgroundColor(const QColor& color) { m_indexView->setIndexBackgroundColor(color); }

void TableView::reloadIndex()
{
    TableViewDataSource* source = m_dataSource.get();
    // No index titles without a data source or without sections.
    const QStringList titles = source && m_geometry.sectionCount() > 0 ? source->sectionIndexTitlesForTableView(this) : QStringList();
    m_indexView->setTitles(titles);
    placeIndex();
    // Raised above the content after a reload, which may have added views on top.
    m_indexView->raise();
    keepIndicatorsOnTop();
}

void TableView::placeIndex()
{
    // Centred in the part of the table between the insets.
    const QMarginsF inset = adjustedContentInset();
    m_indexView->placeIn(QRectF(0, inset.top(), width(), height() - inset.top() - inset.bottom()));
}

void TableView::indexTitleTouched(int index)
{
    const QStringList titles = m_indexView->titles();
    TableViewDataSource* source = m_dataSource.get();
    // A tap on a title outside the current list is ignored.
    if (!source || index < 0 || index >= titles.size())
        return;
    const int section = source->sectionForSectionIndexTitle(this, titles.at(index), index);
    // Jumps without animation to put the section at the top.
    scrollToSection(section, ScrollPosition::Top, false);
}
