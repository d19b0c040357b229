#pragma once

#include "platform/ui/scroll/CellPressTracker.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/ReloadCoalescer.h"
#include "platform/ui/scroll/ReusePool.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/SelectionModel.h"
#include "platform/ui/scroll/TableGeometry.h"
#include "platform/ui/scroll/TableViewCell.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "platform/ui/scroll/TableViewHeaderFooterView.h"

#include <map>
#include <type_traits>

class SectionIndexView;

// A vertical list of rows in sections, each section with an optional header and footer, the
// whole between an optional table header view and table footer view.
//
// Rows are cells that the data source dequeues by reuse identifier and fills. Only the rows on
// screen have cells; a row that scrolls away hands its cell back to the reuse queue, so a table
// of ten thousand rows makes about a screenful of cells. Heights are asked once per reload and
// kept as running sums, so finding the rows on screen is a binary search whatever the row count.
//
// Styles: Plain keeps the header of the section on screen pinned to the top while its rows pass
// beneath (and the footer to the bottom); Grouped lets them scroll and uses a grey background.
//
// Points and rectangles of rows are in content coordinates (a point in the table widget plus
// contentOffset()), as rectForRowAtIndexPath() gives them.
class TableView : public ScrollView
{
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    // Accepted for the row and section updates; the table reloads without animating.
    enum class RowAnimation { Automatic, Fade, Right, Left, Top, Bottom, Middle, None };

    using CellFactory = std::function<TableViewCell*(const QString& reuseIdentifier)>;
    using HeaderFooterFactory = std::function<TableViewHeaderFooterView*(const QString& reuseIdentifier)>;

    explicit TableView(QWidget* parent = nullptr);
    explicit TableView(Style style, QWidget* parent = nullptr);
    TableView(const QRectF& frame, Style style, QWidget* parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }

    TableViewDataSource* dataSource() const { return m_dataSource.get(); }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return m_tableDelegate.get(); }
    // Also the scroll view's delegate.
    void setDelegate(TableViewDelegate* delegate);

    // Cells and header/footer views by class under an identifier. The factory gets the identifier.
    void registerCellClass(const QString& identifier, CellFactory factory);
    void registerHeaderFooterClass(const QString& identifier, HeaderFooterFactory factory);
    // registerClass<MyCell>("MyCellID") or registerClass<MyHeader>("MyHeaderID"): the class is made
    // with (identifier) when it takes one, else with no argument.
    template<class T>
    void registerClass(const QString& identifier);

    // A waiting cell of that identifier (after prepareForReuse()), or a new one; sized for the row.
    // Null (with a warning) when the identifier was never registered.
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier, const IndexPath& indexPath);
    // The same without a row; null when nothing waits and nothing is registered.
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);
    TableViewHeaderFooterView* dequeueReusableHeaderFooterViewWithIdentifier(const QString& identifier);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    // Header and footer heights for sections whose delegate gives none; negative means the
    // style's default (see defaultHeightForHeaderInSection()).
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height);
    // The set height, else: plain 28 with a title and 0 without; grouped 38 with a title, 18 without.
    double defaultHeightForHeaderInSection(int section) const;
    double defaultHeightForFooterInSection(int section) const;

    // Views above the first section and below the last. The table owns them and makes them as
    // wide as itself; a change of their height moves the rows at once.
    QWidget* tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(QWidget* view);
    QWidget* tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(QWidget* view);

    // Asks the data source and delegate for everything again. Clears the selection.
    void reloadData();
    // Row and section updates reload the whole table.
    void reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation = RowAnimation::Automatic);
    void reloadSections(const QList<int>& sections, RowAnimation animation = RowAnimation::Automatic);
    void insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation = RowAnimation::Automatic);
    void deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation = RowAnimation::Automatic);
    void insertSections(const QList<int>& sections, RowAnimation animation = RowAnimation::Automatic);
    void deleteSections(const QList<int>& sections, RowAnimation animation = RowAnimation::Automatic);
    void beginUpdates();
    void endUpdates();

    int numberOfSections() const;
    int numberOfRowsInSection(int section) const;

    QRectF rectForRowAtIndexPath(const IndexPath& indexPath) const;
    QRectF rectForSection(int section) const;
    QRectF rectForHeaderInSection(int section) const;
    QRectF rectForFooterInSection(int section) const;
    IndexPath indexPathForRowAtPoint(const QPointF& contentPoint) const;
    QList<IndexPath> indexPathsForRowsInRect(const QRectF& contentRect) const;
    IndexPath indexPathForCell(const TableViewCell* cell) const;

    // Rows on screen, top to bottom.
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    // The cell of a row on screen, else null.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    QWidget* headerViewForSection(int section) const;
    QWidget* footerViewForSection(int section) const;

    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);
    // Brings a section's header to the given position (Top: just under the top inset).
    void scrollToSection(int section, ScrollPosition position, bool animated);

    bool allowsSelection() const { return m_selection.allowsSelection(); }
    // Turning selection off deselects every row.
    void setAllowsSelection(bool allows);
    bool allowsMultipleSelection() const { return m_selection.allowsMultipleSelection(); }
    void setAllowsMultipleSelection(bool allows);
    // Programmatic selection tells the delegate nothing, as on a phone.
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated, ScrollPosition position = ScrollPosition::None);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    // The selected row, or an invalid path.
    IndexPath indexPathForSelectedRow() const;
    QList<IndexPath> indexPathsForSelectedRows() const;

    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor& color);
    QMarginsF separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const QMarginsF& inset);

    QColor sectionIndexColor() const;
    void setSectionIndexColor(const QColor& color);
    QColor sectionIndexBackgroundColor() const;
    void setSectionIndexBackgroundColor(const QColor& color);
    SectionIndexView* sectionIndexView() const { return m_indexView; }

    int numberOfItemsForRefresh() const override;

protected:
    void updateVisibleContent() override;
    void touchesCancelled() override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class SectionPart { Header, Footer };
    struct SectionView
    {
        QPointer<QWidget> view;
        bool reusable = false;
    };

    void setUp(Style style);
    void ensureLoaded() const;
    void setNeedsReload();
    void rebuildGeometry();
    double tableHeaderHeight() const;
    double contentTopOfSections() const { return tableHeaderHeight(); }
    void updateContentSize();
    void placeTableHeaderAndFooter();
    // Puts `view` in the place of the table header or footer held in `slot`, releasing the old one.
    void replaceTableDecoration(QPointer<QWidget>& slot, QWidget* view);
    void layoutCells(double top, double bottom);
    void showCell(int flatRow);
    void recycleCell(int flatRow, TableViewCell* cell);
    void placeCellFrame(int flatRow, TableViewCell* cell);
    void recycleAllCells();
    void layoutSectionViews(double top, double bottom);
    std::map<int, SectionView>& sectionViews(SectionPart part) { return part == SectionPart::Header ? m_headers : m_footers; }
    QWidget* sectionViewFor(SectionPart part, int section);
    QRectF sectionViewFrame(SectionPart part, int section) const;
    void retireSectionViews();
    void releaseRetiredViews();
    void hideSectionView(SectionView& entry);
    bool isInSectionView(QWidget* widget) const;
    void reloadIndex();
    void placeIndex();
    void indexTitleTouched(int index);
    SelectionModel::Hooks selectionHooks();
    void showRowHighlighted(const IndexPath& indexPath, bool highlighted);
    void adoptView(QWidget* view);
    void reloadAfterUpdate();

    Style m_style = Style::Plain;
    DelegatePointer<TableViewDataSource> m_dataSource;
    DelegatePointer<TableViewDelegate> m_tableDelegate;
    TableGeometry m_geometry;
    ReusePool<TableViewCell> m_cellPool;
    ReusePool<TableViewHeaderFooterView> m_headerFooterPool;
    std::map<int, QPointer<TableViewCell>> m_visibleCells; // by flat row
    std::map<int, SectionView> m_headers;
    std::map<int, SectionView> m_footers;
    // Views the delegate handed over without a parent: ours. At a reload they wait here and are
    // deleted unless the delegate hands them over again.
    QList<QPointer<QWidget>> m_ownedSectionViews;
    QList<QPointer<QWidget>> m_retiredSectionViews;
    QPointer<QWidget> m_tableHeaderView;
    QPointer<QWidget> m_tableFooterView;
    SectionIndexView* m_indexView = nullptr;

    double m_rowHeight = 44;
    double m_sectionHeaderHeight = -1;
    double m_sectionFooterHeight = -1;
    SelectionModel m_selection{ selectionHooks() };
    CellPressTracker m_press{ m_selection, [this](const IndexPath& path, bool on) { showRowHighlighted(path, on); } };
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor = SystemColors::kSeparator;
    QMarginsF m_separatorInset = QMarginsF(15, 0, 0, 0);

    ReloadCoalescer m_reload{ this, [this] { reloadData(); } };
    bool m_inLayout = false;
    bool m_stackingChanged = false;
    int m_updateDepth = 0;
    int m_laidOutWidth = -1;
};

template<class T>
void TableView::registerClass(const QString& identifier)
{
    static_assert(
        std::is_base_of_v<TableViewCell, T> || std::is_base_of_v<TableViewHeaderFooterView, T>, "registerClass takes cells and header/footer views");
    auto make = [](const QString& id) -> T* {
        if constexpr (std::is_constructible_v<T, const QString&>)
            return new T(id);
        else
            return new T();
    };
    if constexpr (std::is_base_of_v<TableViewCell, T>)
        registerCellClass(identifier, make);
    else
        registerHeaderFooterClass(identifier, make);
}
