#pragma once

#include "platform/ui/animation/AnimationTiming.h"

#include <QVariant>
#include <functional>

class View;

// The machinery beneath Animation. An animation block runs once while its changes to the
// animatable properties of views (frame, centre, alpha, transform, background colour) are
// captured; the views then go back to where they were and a timer moves them to the new values.
//
// Each property of each view has at most one running animation: a newer one takes over from
// where the older one has got to, and the older one's completion is told that it did not finish.
// So is it when the view is destroyed or its animations are stopped. Setting a property directly
// while it animates ends the animation of that property there and then (its block still
// completes normally).
class AnimationEngine
{
public:
    enum class Property { Frame, Center, Alpha, Transform, BackgroundColor, Custom };
    using Completion = std::function<void(bool finished)>;

    // True while a block is being captured or any property animates; View's setters only call
    // willChange() then, so that views cost nothing extra otherwise.
    static bool isEngaged() { return s_captureDepth > 0 || s_channelCount > 0; }
    // Called by View's animatable setters just before they apply `to`.
    static void willChange(View* view, Property property, const QVariant& from, const QVariant& to);

    // Runs `changes` and animates what it changed over `duration` seconds after `delay` seconds.
    // With `keyframes`, the changes are made in addKeyframe() calls, each over its part of the time.
    static void run(double duration, double delay, const AnimationTiming& timing, const std::function<void()>& changes, Completion completion,
        bool keyframes = false);
    static void addKeyframe(double relativeStart, double relativeDuration, const std::function<void()>& changes);
    // Calls `step` with the progress (timing applied) on every frame; one such animation per view.
    static void runCustom(
        View* view, double duration, double delay, const AnimationTiming& timing, std::function<void(qreal progress)> step, Completion completion);

    // Ends the view's animations at their end values; their completions are told they did not finish.
    static void stopAnimations(View* view);
    static bool isAnimating(const View* view);

private:
    friend class AnimationGroup;
    static inline int s_captureDepth = 0;
    static inline int s_channelCount = 0;
};
