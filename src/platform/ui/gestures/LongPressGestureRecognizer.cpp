/*
 * Turns a held touch into a long press with a single-shot timer. The press starts the timer, and
 * its timeout begins the gesture if the touch is still down. Moving too far before that fails the
 * gesture, and the release stops the timer and ends it.
 */
#include "platform/ui/gestures/LongPressGestureRecognizer.h"

#include "platform/foundation/ClockTimer.h"

#include <QLineF>

LongPressGestureRecognizer::LongPressGestureRecognizer(std::function<void(LongPressGestureRecognizer*)> action, QObject* parent)
    : GestureRecognizer(
        [action = std::move(action)](GestureRecognizer* recognizer) {
            if (action)
                action(static_cast<LongPressGestureRecognizer*>(recognizer));
        },
        parent)
    , m_timer(new ClockTimer(this))
{
    m_timer->setSingleShot(true);
    // The check keeps a timeout that fires while no touch is down from beginning the gesture.
    connect(m_timer, &ClockTimer::timeout, this, [this] {
        if (m_pressed)
            begin();
    });
    setMinimumPressDuration(m_minimumPressDuration);
}

void LongPressGestureRecognizer::setMinimumPressDuration(double seconds)
{
    m_minimumPressDuration = qMax(0.0, seconds);
    // Seconds are rounded to whole milliseconds, so 0.5 gives 500. A negative duration has already
    // been clamped to 0, which makes the timer fire at once.
    m_timer->setInterval(qRound(m_minimumPressDuration * 1000));
}

void LongPressGestureRecognizer::touchBegan(const QPointF& position, qint64 time)
{
    Q_UNUSED(time)
    m_press = position;
    m_pressed = true;
    m_timer->start();
}

void LongPressGestureRecognizer::touchMoved(const QPointF& position, qint64 time)
{
    Q_UNUSED(time)
    if (state() == State::Began || state() == State::Changed)
        change();
    else if (m_pressed && QLineF(m_press, position).length() > m_allowableMovement)
        fail();
}

void LongPressGestureRecognizer::touchEnded(const QPointF& position, qint64 time)
{
    Q_UNUSED(position)
    Q_UNUSED(time)
    m_pressed = false;
    m_timer->stop();
    end();
}

void LongPressGestureRecognizer::resetGesture()
{
    m_timer->stop();
    m_pressed = false;
}
