#pragma once

#include "platform/ui/View.h"

#include <QList>

class QVariantAnimation;

// Spinning wheels of rows, one wheel per component, the selected row of each in the middle band.
// Rows come from a data source; dragging a wheel spins it and it settles on the nearest row, a
// tap on a row above or below the band turns to it, the mouse wheel steps one row per notch.
// Each selection the user makes is reported to didSelectRow once the wheel has settled;
// selectRow() in code reports nothing.
class PickerView : public View
{
    Q_OBJECT
public:
    struct DataSource
    {
        std::function<int()> numberOfComponents;
        std::function<int(int component)> numberOfRowsInComponent;
        std::function<QString(int row, int component)> titleForRow;
        // Optional: the component's width in points; the others share the rest.
        std::function<qreal(int component)> widthForComponent;
    };

    explicit PickerView(QWidget* parent = nullptr);
    explicit PickerView(const QRectF& frame, QWidget* parent = nullptr);
    ~PickerView() override;

    void setDataSource(DataSource dataSource);
    void setOnDidSelectRow(std::function<void(int row, int component)> didSelectRow);

    int numberOfComponents() const { return int(m_wheels.size()); }
    int numberOfRowsInComponent(int component) const;
    int selectedRowInComponent(int component) const;
    void selectRow(int row, int component, bool animated);
    void reloadAllComponents();
    void reloadComponent(int component);

    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);

    // The rectangle of a component's wheel, in bounds coordinates.
    QRectF componentRect(int component) const;
    // Where row `row` of `component` is drawn now (its middle), in bounds coordinates.
    QPointF rowCenter(int row, int component) const;

    static constexpr qreal kDefaultRowHeight = 32;

Q_SIGNALS:
    void didSelectRow(int row, int component);

protected:
    void drawContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Wheel
    {
        int rows = 0;
        int selected = 0;
        qreal position = 0; // the row in the middle band, fractional while spinning
        QVariantAnimation* settle = nullptr;
    };

    void loadWheel(int component);
    int componentAt(const QPointF& position) const;
    // Spins `component` to `row`; with `report`, tells didSelectRow once it is there.
    void settle(int component, int row, bool animated, bool report);
    void report(int component);

    DataSource m_dataSource;
    std::function<void(int, int)> m_didSelectRow;
    QList<Wheel> m_wheels;
    QColor m_textColor = SystemColors::kLabel;
    qreal m_rowHeight = kDefaultRowHeight;

    int m_dragComponent = -1;
    QPointF m_pressPoint;
    qreal m_pressPosition = 0;
    bool m_dragged = false;
};
