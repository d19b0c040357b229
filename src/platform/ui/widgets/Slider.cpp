/*
 * Holds a float value clamped to a minimum–maximum range and maps it to and from an x position on
 * the track. Half the thumb's width is left free at each end, so the thumb never runs past the
 * bounds. thumbCenter and valueAtX are the two directions of that mapping; drawing splits the
 * track at the thumb's centre, and the mouse handlers feed positions through moveTo. moveTo sets
 * the value and reports through the registered actions, either at once when continuous or a single
 * time when the drag is released.
 */
#include "platform/ui/widgets/Slider.h"

#include "platform/ui/SystemColors.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr qreal kTrackHeight = 2;
// A thumb without picture is drawn as a white dot of this size.
constexpr qreal kDefaultThumb = 14;

} // namespace

Slider::Slider(QWidget* parent)
    : View(parent)
{
    setDrawsContent(true);
}

void Slider::setValue(float value)
{
    // The upper bound is at least the minimum, so qBound never gets a reversed range. An unchanged
    // value returns early without a repaint.
    const float clamped = qBound(m_minimum, value, qMax(m_minimum, m_maximum));
    if (clamped == m_value)
        return;
    m_value = clamped;
    update();
}

void Slider::setMinimumValue(float minimum)
{
    m_minimum = minimum;
    // Raising the minimum past the maximum drags the maximum up with it, and setValue then pulls
    // the value into the new range.
    m_maximum = qMax(m_maximum, minimum);
    setValue(m_value);
    update();
}

void Slider::setMaximumValue(float maximum)
{
    m_maximum = maximum;
    m_minimum = qMin(m_minimum, maximum);
    // The value keeps its place inside the new range.
    m_value = qBound(m_minimum, m_value, m_maximum);
    update();
}

void Slider::setThumbImage(const QPixmap& image)
{
    m_thumb = image;
    update();
}

void Slider::setMinimumTrackImage(const QPixmap& image)
{
    m_minimumTrack = image;
    update();
}

void Slider::setMaximumTrackImage(const QPixmap& image)
{
    m_maximumTrack = image;
    update();
}

void Slider::onValueChanged(std::function<void(Slider*)> action) { m_actions << std::move(action); }

qreal Slider::thumbWidth() const
{
    if (m_thumb.isNull())
        return kDefaultThumb;
    // A picture's size in points is its pixel width divided by its device pixel ratio: a 56-pixel
    // picture at ratio 2 is 28 points wide.
    return m_thumb.width() / m_thumb.devicePixelRatio();
}

QPointF Slider::thumbCenter() const
{
    const qreal half = thumbWidth() / 2;
    // Example: bounds 200 wide with the default 14-point thumb give half = 7 and span = 186. A
    // range of 0 to 1 and a value of 0.5 put the centre at 7 + 93 = 100. An empty range puts the
    // thumb at the left end.
    const qreal span = qMax<qreal>(0, bounds().width() - 2 * half);
    const float range = m_maximum - m_minimum;
    const qreal fraction = range > 0 ? qreal(m_value - m_minimum) / qreal(range) : 0;
    return { half + span * fraction, bounds().height() / 2 };
}

float Slider::valueAtX(qreal x) const
{
    const qreal half = thumbWidth() / 2;
    const qreal span = bounds().width() - 2 * half;
    if (span <= 0)
        return m_minimum;
    // This is the inverse of thumbCenter, clamped so that a touch beyond either end gives the
    // minimum or the maximum. With the numbers above, x = 100 gives (100 - 7) / 186 = 0.5.
    const qreal fraction = qBound<qreal>(0, (x - half) / span, 1);
    return m_minimum + float(fraction) * (m_maximum - m_minimum);
}

void Slider::drawContent(QPainter& painter)
{
    const QRectF area = bounds();
    const QPointF thumb = thumbCenter();
    const QRectF track(0, (area.height() - kTrackHeight) / 2, area.width(), kTrackHeight);
    // The filled part runs from the left edge to the thumb's centre and the empty part from there
    // to the right edge, so the two meet under the thumb.
    const QRectF filled(track.left(), track.top(), thumb.x(), track.height());
    const QRectF empty(thumb.x(), track.top(), track.width() - thumb.x(), track.height());
    if (m_maximumTrack.isNull())
        painter.fillRect(empty, SystemColors::kSliderMaximumTrack);
    else
        painter.drawPixmap(empty, m_maximumTrack, m_maximumTrack.rect());
    if (m_minimumTrack.isNull())
        painter.fillRect(filled, SystemColors::kSliderMinimumTrack);
    else
        painter.drawPixmap(filled, m_minimumTrack, m_minimumTrack.rect());
    const qreal w = thumbWidth();
    const qreal h = m_thumb.isNull() ? kDefaultThumb : m_thumb.height() / m_thumb.devicePixelRatio();
    const QRectF knob(thumb.x() - w / 2, thumb.y() - h / 2, w, h);
    if (m_thumb.isNull()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(SystemColors::kSliderThumb);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(knob);
    } else {
        painter.drawPixmap(knob, m_thumb, m_thumb.rect());
    }
}

void Slider::moveTo(qreal x)
{
    const float before = m_value;
    setValue(valueAtX(x));
    // Only a real change is reported. When the slider is not continuous, the change is remembered
    // so the release can report it once.
    if (m_value == before)
        return;
    if (m_continuous)
        report();
    else
        m_movedWhileDragging = true;
}

void Slider::report()
{
    // The actions are copied first, so an action that adds another does not alter the list being
    // walked.
    const auto actions = m_actions;
    for (const auto& action : actions)
        action(this);
}

void Slider::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return View::mousePressEvent(event);
    m_dragging = true;
    m_movedWhileDragging = false;
    moveTo(event->position().x());
    event->accept();
}

void Slider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return View::mouseMoveEvent(event);
    moveTo(event->position().x());
    event->accept();
}

void Slider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return View::mouseReleaseEvent(event);
    moveTo(event->position().x());
    m_dragging = false;
    // The release first moves the thumb to its last position, then makes the single report of a
    // non-continuous slider.
    if (m_movedWhileDragging)
        report();
    m_movedWhileDragging = false;
    event->accept();
}
