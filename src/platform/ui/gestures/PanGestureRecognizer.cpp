/*
 * Tracks one touch, keeping its press point, current point and the origin that translations count
 * from. Timed samples are added at each event, and the velocity is recomputed from them each time.
 * A press refused by acceptsStart fails at once.
 */
#include "platform/ui/gestures/PanGestureRecognizer.h"

#include <QLineF>

namespace {
// The velocity looks this far back.
constexpr qint64 kVelocityWindowMs = 100;
} // namespace

PanGestureRecognizer::PanGestureRecognizer(std::function<void(PanGestureRecognizer*)> action, QObject* parent)
    : GestureRecognizer(
        [action = std::move(action)](GestureRecognizer* recognizer) {
            if (action)
                action(static_cast<PanGestureRecognizer*>(recognizer));
        },
        parent)
{
}

QPointF PanGestureRecognizer::translation() const { return m_current - m_origin; }

// The origin moves, not the current point, so translation() returns the given value now and grows
// from it with later moves.
void PanGestureRecognizer::setTranslation(const QPointF& translation) { m_origin = m_current - translation; }

QPointF PanGestureRecognizer::velocity() const { return m_velocity; }

void PanGestureRecognizer::touchBegan(const QPointF& position, qint64 time)
{
    if (!acceptsStart(position)) {
        fail();
        return;
    }
    m_pressed = true;
    m_start = m_current = m_origin = position;
    m_velocity = QPointF();
    m_samples.clear();
    addSample(position, time);
}

void PanGestureRecognizer::touchMoved(const QPointF& position, qint64 time)
{
    if (!m_pressed)
        return;
    m_current = position;
    addSample(position, time);
    if (state() == State::Possible) {
        if (QLineF(m_start, position).length() >= kMinimumMovement)
            begin();
    } else {
        change();
    }
}

void PanGestureRecognizer::touchEnded(const QPointF& position, qint64 time)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    m_current = position;
    addSample(position, time);
    end();
}

void PanGestureRecognizer::addSample(const QPointF& position, qint64 time)
{
    m_samples.append({ position, time });
    // Samples older than the window are dropped, but two always stay. With samples at 0, 50 and
    // 120 ms, the 0 ms one goes, and the velocity is the move from 50 to 120 ms times 1000/70.
    while (m_samples.size() > 2 && time - m_samples.first().time > kVelocityWindowMs)
        m_samples.removeFirst();
    const Sample& first = m_samples.first();
    const qint64 elapsed = time - first.time;
    // With a single sample, elapsed is 0 and the velocity keeps its last value, which touchBegan
    // has reset to zero.
    if (elapsed > 0)
        m_velocity = (position - first.position) * (1000.0 / qreal(elapsed));
}

void PanGestureRecognizer::resetGesture()
{
    m_pressed = false;
    m_samples.clear();
}
