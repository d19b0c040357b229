#pragma once

#include "platform/ui/View.h"

#include <QMarginsF>

#include <optional>

class QLabel;
class QVariantAnimation;

// One row of a table. Subclasses put their subviews into contentView(), which fills the row
// except for the accessory on the right. Rows are reused: when a row leaves the screen its cell
// waits in the table's reuse queue and is handed out again for another row, after
// prepareForReuse(); whoever fills a cell must set everything the row shows.
//
// A cell made by a table has a white background, highlights grey while pressed and stays grey
// while selected, unless its selection style is None.
class TableViewCell : public View
{
    Q_OBJECT
public:
    enum class CellStyle { Default, Value1, Subtitle };
    enum class SelectionStyle { None, Blue, Gray, Default };
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };

    explicit TableViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    TableViewCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }
    CellStyle cellStyle() const { return m_cellStyle; }

    View* contentView() const { return m_contentView; }
    // The stock labels, made on first use: the title, and a detail to its right (Value1) or
    // below it (Subtitle).
    QLabel* textLabel();
    QLabel* detailTextLabel();

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    QColor selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor& color);

    AccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(AccessoryType type);
    // A view of the owner's in the accessory's place; the cell owns it.
    QWidget* accessoryView() const { return m_accessoryView; }
    void setAccessoryView(QWidget* view);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // The cell's own separator inset, in place of the table's; a left inset as wide as the row
    // hides the line.
    std::optional<QMarginsF> separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const QMarginsF& inset);
    void setSeparatorHidden(bool hidden);
    bool isSeparatorHidden() const { return m_separatorHidden; }

    // Called before the cell is handed out again for another row. The base drops the highlight
    // and the selection; subclasses clear what the previous row left.
    virtual void prepareForReuse();

    static constexpr double kAccessoryWidth = 33;
    static constexpr double kDefaultMargin = 15;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TableView;
    void setUp();
    void layoutCell();
    void updateSelectionShade(bool animated);
    // What the table says about separators when it shows the row.
    void applyTableSeparator(bool shown, const QMarginsF& inset, const QColor& color);
    void layoutSeparator();

    QString m_reuseIdentifier;
    CellStyle m_cellStyle = CellStyle::Default;
    View* m_contentView = nullptr;
    QLabel* m_textLabel = nullptr;
    QLabel* m_detailTextLabel = nullptr;
    QWidget* m_accessoryView = nullptr;
    View* m_separator = nullptr;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    AccessoryType m_accessoryType = AccessoryType::None;
    QColor m_selectionColor = SystemColors::kCellSelection;
    double m_shade = 0; // 0..1, how much of the selection colour shows
    QVariantAnimation* m_shadeAnimation = nullptr;
    bool m_selected = false;
    bool m_highlighted = false;
    std::optional<QMarginsF> m_separatorInset;
    bool m_separatorHidden = false;
    bool m_tableSeparatorShown = false;
    QMarginsF m_tableSeparatorInset;
    // The table's bookkeeping: the flat row index the cell shows, -1 while in the reuse queue.
    int m_tableRow = -1;
};
