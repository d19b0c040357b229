#pragma once

// How the content moves along one axis once the finger is gone: deceleration after a fling, the
// spring back from beyond an edge, or an eased animation to a target. Plain arithmetic in points
// and milliseconds, advanced by whatever timer drives the scroll view.
class ScrollAxisMotion
{
public:
    enum class Phase { Idle, Decelerate, Spring, Ease };

    // Decelerates from `position` towards `target`, the remaining distance shrinking by e^(-t/tau).
    // With `bounces`, crossing an edge on the way turns into a spring back to that edge; without,
    // the content stops at the edge.
    void decelerate(double position, double target, double tauMs, bool bounces);
    // Springs from `position` (beyond an edge, as a rule) back to the nearest edge.
    void spring(double position, double velocity);
    // Eases out from `from` to `to` in `durationMs`.
    void ease(double from, double to, double durationMs);
    void stop();

    Phase phase() const { return m_phase; }
    bool isActive() const { return m_phase != Phase::Idle; }
    double position() const { return m_position; }
    // Points per millisecond.
    double velocity() const { return m_velocity; }

    // Advances `dtMs` milliseconds with the current edges and returns the new position.
    double step(double dtMs, double minEdge, double maxEdge);

    // The spring's time constant: the overshoot of a fling and the way back settle in about
    // eight of them.
    static constexpr double kSpringTauMs = 55.0;

private:
    double stepDeceleration(double dtMs, double minEdge, double maxEdge);
    double stepSpring(double dtMs, double minEdge, double maxEdge);
    double stepEase(double dtMs);

    Phase m_phase = Phase::Idle;
    double m_position = 0;
    double m_velocity = 0;
    double m_elapsed = 0;
    // Deceleration and easing.
    double m_start = 0;
    double m_distance = 0;
    double m_tau = 1;
    double m_duration = 1;
    bool m_bounces = true;
    // Spring: which edge it returns to, chosen on its first step.
    bool m_towardsMinEdge = true;
    bool m_edgeChosen = false;
};
