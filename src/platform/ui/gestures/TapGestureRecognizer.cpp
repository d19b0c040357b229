/*
 * Counts press and release pairs up to the required number. The release that reaches that number
 * recognises the gesture. An earlier release starts a timer, and its timeout fails the gesture
 * unless the next press comes first. The first press stays the reference point for every later
 * tap.
 */
#include "platform/ui/gestures/TapGestureRecognizer.h"

#include "platform/foundation/ClockTimer.h"

#include <QLineF>

TapGestureRecognizer::TapGestureRecognizer(std::function<void(TapGestureRecognizer*)> action, QObject* parent)
    : GestureRecognizer(
        [action = std::move(action)](GestureRecognizer* recognizer) {
            if (action)
                action(static_cast<TapGestureRecognizer*>(recognizer));
        },
        parent)
    , m_interval(new ClockTimer(this))
{
    m_interval->setSingleShot(true);
    m_interval->setInterval(kMultiTapIntervalMs);
    connect(m_interval, &ClockTimer::timeout, this, [this] { fail(); });
}

// Fewer than one tap becomes one.
void TapGestureRecognizer::setNumberOfTapsRequired(int taps) { m_tapsRequired = qMax(1, taps); }

void TapGestureRecognizer::touchBegan(const QPointF& position, qint64 time)
{
    Q_UNUSED(time)
    // Taps already complete (waiting for another recogniser to fail) take no more.
    if (m_taps >= m_tapsRequired)
        return;
    // A new press in time stops the timer that would fail the gesture.
    m_interval->stop();
    if (m_taps == 0)
        m_firstPress = position;
    else if (QLineF(m_firstPress, position).length() > kAllowableMovement * 4) {
        // The next tap of a double tap lands near the first one.
        fail();
        return;
    }
    m_pressed = true;
}

// The first tap may drift 10 points from its press. Later taps are measured from that same first
// press and may stray 40 points, the same limit touchBegan applies to where they land.
void TapGestureRecognizer::touchMoved(const QPointF& position, qint64 time)
{
    Q_UNUSED(time)
    if (m_pressed && QLineF(m_firstPress, position).length() > kAllowableMovement * (m_taps == 0 ? 1 : 4))
        fail();
}

void TapGestureRecognizer::touchEnded(const QPointF& position, qint64 time)
{
    Q_UNUSED(position)
    Q_UNUSED(time)
    if (!m_pressed)
        return;
    m_pressed = false;
    ++m_taps;
    if (m_taps == m_tapsRequired)
        recognize();
    else
        m_interval->start();
}

void TapGestureRecognizer::resetGesture()
{
    m_interval->stop();
    m_taps = 0;
    m_pressed = false;
}
