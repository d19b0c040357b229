/*
 * Keeps a list of titles, a selected index and a pressed index, and paints equal-width segments
 * from them. segmentRect divides the bounds evenly and serves both painting and hit-testing
 * through segmentAt, so what is drawn and what a tap hits always agree. A press only marks a
 * segment; releasing over that same segment selects it, runs the registered actions in order and
 * then emits valueChanged. The setters change state and repaint without reporting anything.
 */
#include "platform/ui/widgets/SegmentedControl.h"

#include "platform/foundation/SystemFont.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kFontSize = 13;
constexpr qreal kCornerRadius = 4;
} // namespace

SegmentedControl::SegmentedControl(const QStringList& titles, QWidget* parent)
    : View(parent)
    , m_titles(titles)
{
    setDrawsContent(true);
    setFont(SystemFont::ofSize(kFontSize));
}

// QStringList::value gives an empty string for an index out of range instead of failing.
QString SegmentedControl::titleForSegment(int index) const { return m_titles.value(index); }

void SegmentedControl::setTitle(const QString& title, int index)
{
    if (index < 0 || index >= m_titles.size())
        return;
    m_titles[index] = title;
    update();
}

void SegmentedControl::insertSegment(const QString& title, int index)
{
    // The insert position is clamped to 0..size, so an index past the end appends. The selection
    // moves up by one when the insert lands at or before it, so the same title stays selected:
    // with segment 1 selected, an insert at 0 makes the selection 2.
    m_titles.insert(qBound<qsizetype>(0, qsizetype(index), m_titles.size()), title);
    if (m_selected >= index && m_selected >= 0)
        ++m_selected;
    update();
}

void SegmentedControl::removeAllSegments()
{
    m_titles.clear();
    m_selected = -1;
    update();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    m_selected = (index >= 0 && index < m_titles.size()) ? index : -1;
    update();
}

void SegmentedControl::setTintColor(const QColor& color)
{
    m_tint = color;
    update();
}

QRectF SegmentedControl::segmentRect(int index) const
{
    const QRectF box = bounds();
    if (m_titles.isEmpty() || index < 0 || index >= m_titles.size())
        return QRectF();
    // Every segment gets the same width: 300 points and three titles give 100-point segments, with
    // segment 2 starting at x = 200.
    const qreal width = box.width() / qreal(m_titles.size());
    return QRectF(box.x() + width * index, box.y(), width, box.height());
}

int SegmentedControl::segmentAt(const QPointF& position) const
{
    for (int i = 0; i < m_titles.size(); ++i) {
        if (segmentRect(i).contains(position))
            return i;
    }
    return -1;
}

void SegmentedControl::onValueChanged(std::function<void(SegmentedControl*)> action)
{
    if (action)
        m_actions.append(std::move(action));
}

void SegmentedControl::drawContent(QPainter& painter)
{
    // The box is inset by half a point so the one-point outline falls on pixel centres and stays
    // inside the bounds.
    const QRectF box = bounds().adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(box, kCornerRadius, kCornerRadius);
    if (m_selected >= 0) {
        painter.save();
        // Clipping to the rounded outline keeps the end segments' fills out of the rounded
        // corners.
        painter.setClipPath(outline);
        painter.fillRect(segmentRect(m_selected), m_tint);
        painter.restore();
    }
    // A pressed segment that is not the selected one gets a faint wash of the tint, 15 % opaque.
    if (m_pressed >= 0 && m_pressed != m_selected) {
        painter.save();
        painter.setClipPath(outline);
        QColor pressed = m_tint;
        pressed.setAlphaF(0.15f);
        painter.fillRect(segmentRect(m_pressed), pressed);
        painter.restore();
    }
    painter.setPen(QPen(m_tint, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    // A divider is drawn at the left edge of each segment from the second on, so n segments get n
    // - 1 lines.
    for (int i = 1; i < m_titles.size(); ++i) {
        const qreal x = segmentRect(i).x();
        painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    }
    painter.setFont(font());
    for (int i = 0; i < m_titles.size(); ++i) {
        painter.setPen(i == m_selected ? SystemColors::kLabelOnTint : m_tint);
        painter.drawText(segmentRect(i), Qt::AlignCenter | Qt::TextSingleLine, m_titles.at(i));
    }
}

void SegmentedControl::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_pressed = event->button() == Qt::LeftButton ? segmentAt(event->position()) : -1;
    update();
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const int pressed = std::exchange(m_pressed, -1);
    update();
    // Nothing is reported unless the release is over the segment that was pressed and that segment
    // is not already selected.
    if (pressed < 0 || segmentAt(event->position()) != pressed || pressed == m_selected)
        return;
    m_selected = pressed;
    QPointer<SegmentedControl> self(this);
    // The actions run from a copy, so an action that registers another does not change this loop.
    // If an action destroys the control, the guarded pointer becomes null and nothing after it
    // touches the object.
    const QList<std::function<void(SegmentedControl*)>> actions = m_actions;
    for (const auto& action : actions) {
        action(this);
        if (!self)
            return;
    }
    Q_EMIT valueChanged(m_selected);
}
