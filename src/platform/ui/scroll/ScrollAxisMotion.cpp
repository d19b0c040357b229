#include "platform/ui/scroll/ScrollAxisMotion.h"

#include <algorithm>
#include <cmath>

namespace {
// Below half a point the content is where it is going; the last step lands exactly there.
constexpr double kRestDistance = 0.5;
constexpr double kRestVelocity = 0.05; // points per millisecond
constexpr double kSpringSubstepMs = 1.0;
} // namespace

void ScrollAxisMotion::decelerate(double position, double target, double tauMs, bool bounces)
{
    m_position = position;
    m_start = position;
    m_distance = target - position;
    m_tau = std::max(tauMs, 1.0);
    m_velocity = m_distance / m_tau;
    m_elapsed = 0;
    m_bounces = bounces;
    m_phase = std::abs(m_distance) < kRestDistance ? Phase::Idle : Phase::Decelerate;
    if (m_phase == Phase::Idle)
        m_position = target;
}

void ScrollAxisMotion::spring(double position, double velocity)
{
    m_position = position;
    m_velocity = velocity;
    m_elapsed = 0;
    m_phase = Phase::Spring;
    // The edge is chosen on the first step, when the edges are known.
    m_edgeChosen = false;
}

void ScrollAxisMotion::ease(double from, double to, double durationMs)
{
    m_position = from;
    m_start = from;
    m_distance = to - from;
    m_duration = std::max(durationMs, 1.0);
    m_elapsed = 0;
    m_velocity = 0;
    m_phase = Phase::Ease;
}

void ScrollAxisMotion::stop()
{
    m_phase = Phase::Idle;
    m_velocity = 0;
}

double ScrollAxisMotion::step(double dtMs, double minEdge, double maxEdge)
{
    maxEdge = std::max(maxEdge, minEdge);
    switch (m_phase) {
    case Phase::Idle:
        return m_position;
    case Phase::Decelerate:
        return stepDeceleration(dtMs, minEdge, maxEdge);
    case Phase::Spring:
        return stepSpring(dtMs, minEdge, maxEdge);
    case Phase::Ease:
        return stepEase(dtMs);
    }
    return m_position;
}

double ScrollAxisMotion::stepDeceleration(double dtMs, double minEdge, double maxEdge)
{
    m_elapsed += dtMs;
    const double remaining = m_distance * std::exp(-m_elapsed / m_tau);
    m_position = m_start + m_distance - remaining;
    m_velocity = remaining / m_tau;
    if (m_position < minEdge || m_position > maxEdge) {
        // Ran into an edge: the content either bounces off it or stops dead.
        if (m_bounces) {
            spring(m_position, m_velocity);
        } else {
            m_position = std::clamp(m_position, minEdge, maxEdge);
            stop();
        }
        return m_position;
    }
    if (std::abs(remaining) < kRestDistance) {
        m_position = m_start + m_distance;
        stop();
    }
    return m_position;
}

double ScrollAxisMotion::stepSpring(double dtMs, double minEdge, double maxEdge)
{
    if (!m_edgeChosen) {
        m_edgeChosen = true;
        if (m_position < minEdge)
            m_towardsMinEdge = true;
        else if (m_position > maxEdge)
            m_towardsMinEdge = false;
        else {
            // Nothing to spring back from: the edges moved to where the content is.
            stop();
            return m_position;
        }
    }
    m_elapsed += dtMs;
    // A critically damped spring: the quickest return that never swings past the edge twice.
    const double omega = 1.0 / kSpringTauMs;
    const double anchor = m_towardsMinEdge ? minEdge : maxEdge;
    double x = m_position - anchor;
    double v = m_velocity;
    for (double left = dtMs; left > 0; left -= kSpringSubstepMs) {
        const double dt = std::min(left, kSpringSubstepMs);
        v += (-omega * omega * x - 2 * omega * v) * dt;
        x += v * dt;
    }
    m_position = anchor + x;
    m_velocity = v;
    if (std::abs(x) < kRestDistance && std::abs(v) < kRestVelocity) {
        m_position = anchor;
        stop();
    }
    return m_position;
}

double ScrollAxisMotion::stepEase(double dtMs)
{
    m_elapsed += dtMs;
    const double u = std::min(m_elapsed / m_duration, 1.0);
    const double eased = 1 - std::pow(1 - u, 3);
    m_position = m_start + m_distance * eased;
    if (u >= 1) {
        m_position = m_start + m_distance;
        stop();
    }
    return m_position;
}
