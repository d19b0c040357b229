/*
 * Drives one scale value from touch or tests through pinch(), and from Ctrl+wheel notches and
 * touchpad zoom events through step(). step() either begins a pinch at the given factor or
 * multiplies the running scale by it. A wheel sends no end event, so each notch restarts a
 * single-shot timer, and its timeout ends the pinch.
 */
#include "platform/ui/gestures/PinchGestureRecognizer.h"

#include "platform/foundation/ClockTimer.h"

#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <QtMath>

PinchGestureRecognizer::PinchGestureRecognizer(std::function<void(PinchGestureRecognizer*)> action, QObject* parent)
    : GestureRecognizer(
        [action = std::move(action)](GestureRecognizer* recognizer) {
            if (action)
                action(static_cast<PinchGestureRecognizer*>(recognizer));
        },
        parent)
    , m_wheelEnd(new ClockTimer(this))
{
    m_wheelEnd->setSingleShot(true);
    m_wheelEnd->setInterval(kWheelEndDelayMs);
    connect(m_wheelEnd, &ClockTimer::timeout, this, [this] { end(); });
}

void PinchGestureRecognizer::pinch(State phase, qreal scale)
{
    switch (phase) {
    case State::Began:
        // A second Began during a running pinch is ignored, so the scale is not reset.
        if (state() == State::Began || state() == State::Changed)
            return;
        m_scale = scale;
        begin();
        break;
    case State::Changed:
        m_scale = scale;
        change();
        break;
    case State::Ended:
        m_scale = scale;
        end();
        break;
    case State::Cancelled:
        cancel();
        break;
    default:
        break;
    }
}

void PinchGestureRecognizer::step(qreal factor)
{
    if (state() == State::Began || state() == State::Changed)
        pinch(State::Changed, m_scale * factor);
    else
        pinch(State::Began, factor);
}

bool PinchGestureRecognizer::wheelEvent(QWheelEvent* event)
{
    // Returning false leaves an unmodified wheel event unhandled.
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta == 0)
        return true;
    setLocation(event->globalPosition());
    // 120 units of angle delta make one notch. One notch up gives 1.1, one notch down gives 1/1.1,
    // and a half notch gives the square root of 1.1.
    step(std::pow(kWheelNotchFactor, delta / 120.0));
    if (state() == State::Began || state() == State::Changed)
        m_wheelEnd->start();
    return true;
}

bool PinchGestureRecognizer::nativeGestureEvent(QNativeGestureEvent* event)
{
    setLocation(event->globalPosition());
    switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
        return true;
    case Qt::ZoomNativeGesture:
        // Each value is applied as a relative change: 0.05 multiplies the scale by 1.05.
        step(1 + event->value());
        return true;
    case Qt::EndNativeGesture:
        end();
        return true;
    default:
        return false;
    }
}

void PinchGestureRecognizer::resetGesture()
{
    m_wheelEnd->stop();
    m_scale = 1;
}
