#include "platform/ui/animation/AnimationTiming.h"

#include <QPointF>
#include <QtMath>

namespace {

// The phone's curves are cubic Béziers through (0, 0) and (1, 1) with these control points.
QEasingCurve bezierCurve(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}

// The spring's envelope falls to a thousandth of the distance by the end of the duration.
const qreal kSettleExponent = std::log(1000.0);
// A critically damped spring with this stiffness is within a thousandth at the end, too.
constexpr qreal kCriticalStiffness = 9.0;

} // namespace

AnimationTiming AnimationTiming::linear()
{
    AnimationTiming timing;
    timing.m_curve = QEasingCurve(QEasingCurve::Linear);
    return timing;
}

AnimationTiming AnimationTiming::easeIn()
{
    AnimationTiming timing;
    timing.m_curve = bezierCurve(QPointF(0.42, 0), QPointF(1, 1));
    return timing;
}

AnimationTiming AnimationTiming::easeOut()
{
    AnimationTiming timing;
    timing.m_curve = bezierCurve(QPointF(0, 0), QPointF(0.58, 1));
    return timing;
}

AnimationTiming AnimationTiming::easeInOut()
{
    AnimationTiming timing;
    timing.m_curve = bezierCurve(QPointF(0.42, 0), QPointF(0.58, 1));
    return timing;
}

AnimationTiming AnimationTiming::spring(qreal dampingRatio, qreal initialVelocity)
{
    AnimationTiming timing;
    timing.m_spring = true;
    timing.m_damping = qBound<qreal>(0.05, dampingRatio, 1);
    timing.m_velocity = initialVelocity;
    return timing;
}

qreal AnimationTiming::valueAt(qreal time) const
{
    if (time <= 0)
        return 0;
    if (time >= 1)
        return 1;
    if (!m_spring)
        return m_curve.valueForProgress(time);
    // The displacement of a unit spring released at distance 1 with the given velocity toward 0,
    // read as progress toward the end value.
    if (m_damping >= 1) {
        const qreal w = kCriticalStiffness;
        return 1 - std::exp(-w * time) * (1 + (w - m_velocity) * time);
    }
    const qreal w0 = kSettleExponent / m_damping;
    const qreal decay = m_damping * w0;
    const qreal wd = w0 * std::sqrt(1 - m_damping * m_damping);
    return 1 - std::exp(-decay * time) * (std::cos(wd * time) + (decay - m_velocity) / wd * std::sin(wd * time));
}
