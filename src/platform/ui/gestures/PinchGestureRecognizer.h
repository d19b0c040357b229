#pragma once

#include "platform/ui/gestures/GestureRecognizer.h"

class ClockTimer;

// Two fingers moving apart or together. The scale is relative to the start of the pinch (1 at
// the start); a handler may set it back to 1 to count in steps. On a desktop the wheel with Ctrl
// held pinches (each notch 10 %), and so does a touchpad's zoom gesture; the pinch ends a short
// moment after the last notch. Touch input and tests feed a pinch through pinch().
class PinchGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT
public:
    explicit PinchGestureRecognizer(std::function<void(PinchGestureRecognizer*)> action = {}, QObject* parent = nullptr);

    qreal scale() const { return m_scale; }
    void setScale(qreal scale) { m_scale = scale; }

    // Drives the pinch: Began starts it at `scale`, Changed moves it, Ended or Cancelled ends it.
    void pinch(State phase, qreal scale);

    static constexpr qreal kWheelNotchFactor = 1.1;
    static constexpr int kWheelEndDelayMs = 250;

protected:
    bool wheelEvent(QWheelEvent* event) override;
    bool nativeGestureEvent(QNativeGestureEvent* event) override;
    void resetGesture() override;

private:
    void step(qreal factor);

    ClockTimer* m_wheelEnd = nullptr;
    qreal m_scale = 1;
};
