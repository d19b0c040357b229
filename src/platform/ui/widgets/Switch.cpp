/*
 * Drives an on/off switch whose knob position runs from 0 (off) to 1 (on) and is kept apart from
 * the on state so it can be animated. setOn changes the state at once and either jumps the
 * position or slides it with a QVariantAnimation, which repaints on every step. The track colour
 * is blended from the background to the on tint by that same position. A tap toggles the switch
 * with animation, runs the registered actions and emits valueChanged; the size stays fixed at
 * kWidth × kHeight.
 */
#include "platform/ui/widgets/Switch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int kSlideMs = 250;
constexpr qreal kKnobInset = 2;

// Each channel, alpha included, is blended linearly: f = 0 gives a, f = 1 gives b, and 0.5 gives
// the midpoint.
QColor mix(const QColor& a, const QColor& b, qreal f)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f), float(a.greenF() + (b.greenF() - a.greenF()) * f),
        float(a.blueF() + (b.blueF() - a.blueF()) * f), float(a.alphaF() + (b.alphaF() - a.alphaF()) * f));
}
} // namespace

Switch::Switch(QWidget* parent)
    : View(parent)
    , m_knob(new QVariantAnimation(this))
{
    setDrawsContent(true);
    m_knob->setDuration(kSlideMs);
    m_knob->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_knob, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_position = value.toReal();
        update();
    });
    setFrame(QRectF(0, 0, kWidth, kHeight));
}

Switch::Switch(const QPointF& origin, QWidget* parent)
    : Switch(parent)
{
    setFrame(QRectF(origin, QSizeF(kWidth, kHeight)));
}

// Stops the knob animation so it does not step while the switch is being destroyed.
Switch::~Switch() { m_knob->stop(); }

void Switch::setOn(bool on, bool animated)
{
    m_on = on;
    // Stopping first lets a new slide start from wherever the knob is now, so a toggle reversed
    // mid-slide turns back smoothly instead of jumping.
    m_knob->stop();
    // A switch that is not visible jumps straight to the end position, since no slide would be
    // seen.
    if (animated && isVisible()) {
        m_knob->setStartValue(m_position);
        m_knob->setEndValue(on ? 1.0 : 0.0);
        m_knob->start();
    } else {
        m_position = on ? 1 : 0;
        update();
    }
}

void Switch::setOnTintColor(const QColor& color)
{
    m_onTint = color;
    update();
}

void Switch::setTintColor(const QColor& color)
{
    m_tint = color;
    update();
}

void Switch::setThumbTintColor(const QColor& color)
{
    m_thumbTint = color;
    update();
}

void Switch::onValueChanged(std::function<void(Switch*)> action)
{
    if (action)
        m_actions.append(std::move(action));
}

QSizeF Switch::sizeThatFits(const QSizeF& size) const
{
    Q_UNUSED(size)
    return QSizeF(kWidth, kHeight);
}

void Switch::resizeEvent(QResizeEvent* event)
{
    // Setting the size here causes another resize event, but that one already has the fixed size
    // and goes no further.
    View::resizeEvent(event);
    // The switch keeps its own size, as on the phone.
    if (!hasTransform() && (frameWidth() != kWidth || frameHeight() != kHeight))
        setSize(QSizeF(kWidth, kHeight));
}

void Switch::drawContent(QPainter& painter)
{
    const QRectF box(0, 0, kWidth, kHeight);
    const qreal radius = kHeight / 2;
    painter.setRenderHint(QPainter::Antialiasing);
    // The track: an outline when off, filled with the on colour as the knob slides across.
    painter.setPen(QPen(m_tint, 1.5));
    painter.setBrush(mix(SystemColors::kBackground, m_onTint, m_position));
    painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    const qreal knob = kHeight - 2 * kKnobInset;
    // The knob is 27 points across. Its left edge runs from 2 at position 0 to 2 + 20 = 22 at
    // position 1, which leaves the 2-point inset at both ends.
    const qreal x = kKnobInset + (kWidth - knob - 2 * kKnobInset) * m_position;
    painter.setPen(QPen(SystemColors::kSwitchThumbEdge, 0.5));
    painter.setBrush(m_thumbTint);
    painter.drawEllipse(QRectF(x, kKnobInset, knob, knob));
}

void Switch::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void Switch::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    // A release outside the switch cancels the tap without toggling it.
    if (!rect().contains(event->position().toPoint()))
        return;
    setOn(!m_on, true);
    QPointer<Switch> self(this);
    const QList<std::function<void(Switch*)>> actions = m_actions;
    for (const auto& action : actions) {
        action(this);
        if (!self)
            return;
    }
    Q_EMIT valueChanged(m_on);
}
