#pragma once

#include <QEasingCurve>

// How an animation's progress follows time, both running from 0 to 1: the phone's standard
// curves, and a damped spring that may overshoot before it settles at 1 when time ends.
class AnimationTiming
{
public:
    static AnimationTiming linear();
    static AnimationTiming easeIn();
    static AnimationTiming easeOut();
    static AnimationTiming easeInOut();
    // `dampingRatio` 1 settles without overshoot, smaller values oscillate; `initialVelocity` is
    // in whole distances per duration (a velocity of 1 would cover the distance in the duration).
    static AnimationTiming spring(qreal dampingRatio, qreal initialVelocity);

    qreal valueAt(qreal time) const;
    bool isSpring() const { return m_spring; }

private:
    AnimationTiming() = default;

    QEasingCurve m_curve;
    bool m_spring = false;
    qreal m_damping = 1;
    qreal m_velocity = 0;
};
