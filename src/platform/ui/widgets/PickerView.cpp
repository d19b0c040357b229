/*
 * Shows one or more spinning wheels of rows; their counts, titles and widths come from the
 * DataSource callbacks. Each wheel keeps its row count, its selected row and a fractional
 * position: the row now in the middle band. Drawing offsets every row by its distance from that
 * position. Dragging moves the position directly, while release, tap, mouse wheel and selectRow
 * all go through settle, which commits the selection and animates the position to it. Only user
 * input reports the new row, first through the callback and then through didSelectRow.
 */
#include "platform/ui/widgets/PickerView.h"

#include "platform/foundation/SystemFont.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QtMath>

namespace {
constexpr qreal kFontSize = 20;
// A press that moves less than this is a tap on a row.
constexpr qreal kTapSlop = 5;
constexpr int kSettleMs = 200;
} // namespace

PickerView::PickerView(QWidget* parent)
    : View(parent)
{
    setDrawsContent(true);
    setFont(SystemFont::ofSize(kFontSize));
}

PickerView::PickerView(const QRectF& frame, QWidget* parent)
    : PickerView(parent)
{
    setFrame(frame);
}

PickerView::~PickerView()
{
    for (Wheel& wheel : m_wheels) {
        if (wheel.settle)
            wheel.settle->stop();
    }
}

void PickerView::setDataSource(DataSource dataSource)
{
    m_dataSource = std::move(dataSource);
    // A new data source rebuilds every wheel at once.
    reloadAllComponents();
}

void PickerView::setOnDidSelectRow(std::function<void(int, int)> didSelectRow) { m_didSelectRow = std::move(didSelectRow); }

int PickerView::numberOfRowsInComponent(int component) const
{
    return component >= 0 && component < m_wheels.size() ? m_wheels.at(component).rows : 0;
}

int PickerView::selectedRowInComponent(int component) const
{
    // An empty wheel reports no selection as -1, even though its stored selection is 0.
    if (component < 0 || component >= m_wheels.size() || m_wheels.at(component).rows == 0)
        return -1;
    return m_wheels.at(component).selected;
}

void PickerView::selectRow(int row, int component, bool animated)
{
    if (component < 0 || component >= m_wheels.size() || m_wheels.at(component).rows == 0)
        return;
    // A selection made in code is clamped and may animate, but it is never reported.
    settle(component, row, animated, false);
}

void PickerView::reloadAllComponents()
{
    // A missing callback or a negative count means no components.
    const int components = m_dataSource.numberOfComponents ? qMax(0, m_dataSource.numberOfComponents()) : 0;
    while (m_wheels.size() > components) {
        // Animations of removed wheels are deleted with them; the remaining wheels keep theirs for
        // reuse.
        if (m_wheels.last().settle)
            delete m_wheels.last().settle;
        m_wheels.removeLast();
    }
    while (m_wheels.size() < components)
        m_wheels.append(Wheel());
    for (int component = 0; component < components; ++component)
        loadWheel(component);
    update();
}

void PickerView::reloadComponent(int component)
{
    if (component < 0 || component >= m_wheels.size())
        return;
    loadWheel(component);
    update();
}

void PickerView::loadWheel(int component)
{
    Wheel& wheel = m_wheels[component];
    wheel.rows = m_dataSource.numberOfRowsInComponent ? qMax(0, m_dataSource.numberOfRowsInComponent(component)) : 0;
    // The selection stays where it was, as far as the new rows allow.
    wheel.selected = qBound(0, wheel.selected, qMax(0, wheel.rows - 1));
    // Any settle under way is stopped and the wheel jumps to the kept selection, so a reload never
    // leaves it between rows.
    if (wheel.settle)
        wheel.settle->stop();
    wheel.position = wheel.selected;
}

void PickerView::setRowHeight(qreal height)
{
    m_rowHeight = qMax<qreal>(height, 1);
    update();
}

void PickerView::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

QRectF PickerView::componentRect(int component) const
{
    const QRectF box = bounds();
    const int count = int(m_wheels.size());
    if (component < 0 || component >= count)
        return QRectF();
    // Components with a width of their own take it; the others share what is left.
    QList<qreal> widths(count, -1);
    qreal fixed = 0;
    int flexible = 0;
    for (int i = 0; i < count; ++i) {
        const qreal width = m_dataSource.widthForComponent ? m_dataSource.widthForComponent(i) : -1;
        if (width > 0) {
            widths[i] = width;
            fixed += width;
        } else {
            ++flexible;
        }
    }
    // Flexible components split whatever the fixed ones leave, never less than 0. Example: bounds
    // 300 wide with widths 100, unset and unset give 100, 100 and 100.
    const qreal share = flexible > 0 ? qMax<qreal>(0, box.width() - fixed) / flexible : 0;
    qreal total = 0;
    for (qreal& width : widths) {
        if (width < 0)
            width = share;
        total += width;
    }
    // Columns that together are narrower than the bounds are centred: fixed widths of 100 and 100
    // in 300 start at x 50.
    qreal x = box.x() + qMax<qreal>(0, box.width() - total) / 2;
    for (int i = 0; i < component; ++i)
        x += widths.at(i);
    return QRectF(x, box.y(), widths.at(component), box.height());
}

QPointF PickerView::rowCenter(int row, int component) const
{
    const QRectF column = componentRect(component);
    const qreal position = component >= 0 && component < m_wheels.size() ? m_wheels.at(component).position : 0;
    // Row y is offset from the column's centre by its distance in rows from the wheel's fractional
    // position, so rows glide while the wheel settles.
    return QPointF(column.center().x(), column.center().y() + (row - position) * m_rowHeight);
}

int PickerView::componentAt(const QPointF& position) const
{
    for (int component = 0; component < m_wheels.size(); ++component) {
        // Components are checked in order and the first column that contains the point wins; gaps
        // and margins give -1.
        if (componentRect(component).contains(position))
            return component;
    }
    return -1;
}

void PickerView::settle(int component, int row, bool animated, bool reportChange)
{
    Wheel& wheel = m_wheels[component];
    row = qBound(0, row, qMax(0, wheel.rows - 1));
    const bool changed = row != wheel.selected;
    wheel.selected = row;
    if (!wheel.settle) {
        wheel.settle = new QVariantAnimation(this);
        wheel.settle->setDuration(kSettleMs);
        wheel.settle->setEasingCurve(QEasingCurve::OutCubic);
    }
    // A settle under way is replaced, report and all.
    wheel.settle->stop();
    // Dropping every connection from the animation to this view removes the earlier position
    // handler and any pending one-shot report, so only the latest settle reports.
    wheel.settle->disconnect(this, nullptr);
    connect(wheel.settle, &QVariantAnimation::valueChanged, this, [this, component](const QVariant& value) {
        // The index is checked again because wheels can be removed while an animation is still
        // connected.
        if (component < m_wheels.size()) {
            m_wheels[component].position = value.toReal();
            update();
        }
    });
    // Adding 1 to both sides lets qFuzzyCompare work when the row is 0, where a fuzzy comparison
    // against zero fails. A hidden view, or a wheel already in place, jumps without animating.
    const bool move = animated && isVisible() && !qFuzzyCompare(wheel.position + 1, qreal(row) + 1);
    if (!move) {
        wheel.position = row;
        update();
        if (reportChange && changed)
            report(component);
        return;
    }
    wheel.settle->setStartValue(wheel.position);
    wheel.settle->setEndValue(qreal(row));
    // The report waits for the animation's end and fires at most once.
    if (reportChange && changed)
        connect(
            wheel.settle, &QVariantAnimation::finished, this, [this, component] { report(component); }, Qt::SingleShotConnection);
    wheel.settle->start();
}

void PickerView::report(int component)
{
    if (component >= m_wheels.size())
        return;
    const int row = m_wheels.at(component).selected;
    // The callback may destroy the view; the guard keeps the signal from being emitted on a
    // destroyed object.
    QPointer<PickerView> self(this);
    if (m_didSelectRow)
        m_didSelectRow(row, component);
    if (self)
        Q_EMIT didSelectRow(row, component);
}

void PickerView::drawContent(QPainter& painter)
{
    const QRectF box = bounds();
    const qreal middle = box.center().y();
    painter.setFont(font());
    for (int component = 0; component < m_wheels.size(); ++component) {
        const Wheel& wheel = m_wheels.at(component);
        const QRectF column = componentRect(component);
        if (wheel.rows == 0 || !m_dataSource.titleForRow)
            continue;
        // Only the rows in view are asked for.
        const int reach = int(std::ceil(box.height() / 2 / m_rowHeight)) + 1;
        // With bounds 216 high and rows 36 high, reach is 3 + 1 = 4. At position 10.4, rows 6 to
        // 15 are drawn, clamped to the wheel's rows.
        const int first = qMax(0, int(std::floor(wheel.position)) - reach);
        const int last = qMin(wheel.rows - 1, int(std::ceil(wheel.position)) + reach);
        for (int row = first; row <= last; ++row) {
            const qreal offset = (row - wheel.position) * m_rowHeight;
            const QRectF rowBox(column.x(), middle + offset - m_rowHeight / 2, column.width(), m_rowHeight);
            // Rows fade toward the edges of the wheel.
            const qreal distance = qAbs(offset) / qMax<qreal>(box.height() / 2, 1);
            // Opacity falls by 0.85 per half-height of distance and never drops below 0.15. A row
            // 54 points off centre in a view 216 high has distance 0.5 and opacity 0.575.
            painter.setOpacity(qBound<qreal>(0.15, 1 - distance * 0.85, 1));
            painter.setPen(m_textColor);
            painter.drawText(rowBox, Qt::AlignCenter | Qt::TextSingleLine, m_dataSource.titleForRow(row, component));
        }
    }
    painter.setOpacity(1);
    painter.setPen(QPen(SystemColors::kPickerBandLine, 0.5));
    // Two thin lines, one row apart, mark the selection band across the whole view.
    painter.drawLine(QPointF(box.left(), middle - m_rowHeight / 2), QPointF(box.right(), middle - m_rowHeight / 2));
    painter.drawLine(QPointF(box.left(), middle + m_rowHeight / 2), QPointF(box.right(), middle + m_rowHeight / 2));
}

void PickerView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Only a left press on a component starts tracking; any other press leaves the view idle until
    // release.
    m_dragComponent = event->button() == Qt::LeftButton ? componentAt(event->position()) : -1;
    if (m_dragComponent < 0)
        return;
    Wheel& wheel = m_wheels[m_dragComponent];
    // Stopping a settle freezes the wheel where it stands, so the drag continues from what is on
    // screen.
    if (wheel.settle)
        wheel.settle->stop();
    m_pressPoint = event->position();
    m_pressPosition = wheel.position;
    m_dragged = false;
}

void PickerView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_dragComponent < 0)
        return;
    const qreal dy = event->position().y() - m_pressPoint.y();
    // Until the pointer moves past the slop, the press may still be a tap.
    if (!m_dragged && qAbs(dy) < kTapSlop)
        return;
    m_dragged = true;
    Wheel& wheel = m_wheels[m_dragComponent];
    // The wheel may be pulled a little past its ends.
    wheel.position = qBound<qreal>(-0.5, m_pressPosition - dy / m_rowHeight, wheel.rows - 0.5);
    update();
}

void PickerView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // The drag state is cleared first, so a release without a tracked press does nothing.
    const int component = std::exchange(m_dragComponent, -1);
    if (component < 0 || component >= m_wheels.size())
        return;
    const Wheel& wheel = m_wheels.at(component);
    int row;
    if (m_dragged) {
        // A drag snaps to the nearest row.
        row = qRound(wheel.position);
    } else {
        // A tap turns the tapped row into the band.
        const qreal offset = (event->position().y() - bounds().center().y()) / m_rowHeight;
        // Example: a tap 40 points below centre with 36-point rows is 1.11 rows down, so at
        // position 3 it selects row 4. settle clamps rows past either end.
        row = qRound(wheel.position + offset);
    }
    settle(component, row, true, true);
}

void PickerView::wheelEvent(QWheelEvent* event)
{
    const int component = componentAt(event->position());
    // One standard notch is 120 units. Smaller deltas, as from some touchpads, round to 0, and the
    // event is then left for the parent.
    const int notches = event->angleDelta().y() / 120;
    if (component < 0 || notches == 0) {
        event->ignore();
        return;
    }
    event->accept();
    // Scrolling up, a positive delta, moves to lower rows one row per notch, and the change is
    // reported.
    settle(component, m_wheels.at(component).selected - notches, true, true);
}
