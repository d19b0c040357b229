#pragma once

#include "platform/ui/gestures/GestureRecognizer.h"

class ClockTimer;

// A press held still for a while: Began once held for minimumPressDuration, Changed as the touch
// then moves, Ended at the release. Moving too far before it begins makes it fail.
class LongPressGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT
public:
    explicit LongPressGestureRecognizer(std::function<void(LongPressGestureRecognizer*)> action = {}, QObject* parent = nullptr);

    double minimumPressDuration() const { return m_minimumPressDuration; }
    void setMinimumPressDuration(double seconds);
    qreal allowableMovement() const { return m_allowableMovement; }
    void setAllowableMovement(qreal points) { m_allowableMovement = points; }

protected:
    void touchBegan(const QPointF& position, qint64 time) override;
    void touchMoved(const QPointF& position, qint64 time) override;
    void touchEnded(const QPointF& position, qint64 time) override;
    void resetGesture() override;
    bool yieldsToControls() const override { return true; }
    bool isTracking() const override { return m_pressed; }

private:
    ClockTimer* m_timer = nullptr;
    QPointF m_press;
    double m_minimumPressDuration = 0.5;
    qreal m_allowableMovement = 10;
    bool m_pressed = false;
};
