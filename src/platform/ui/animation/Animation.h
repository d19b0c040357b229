#pragma once

#include "platform/ui/animation/AnimationTiming.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QTransform>
#include <functional>
#include <optional>

class QPainterPath;
class View;

// View animations. The block form works as on the phone: inside `animations`, set the frame,
// centre, alpha, transform or background colour of any views (and anything that sets them, such
// as setLeft or setSize); the views then move from their old values to the new ones.
//
//     Animation::animate(0.25, [&] { tab->setTransform(QTransform::fromScale(1.2, 1.2)); cursor->setLeft(x); });
//
// Other properties set in the block change at once. The completion runs on a later turn of the
// run loop with `finished` false when the animation was cut short: a newer animation of the same
// property of the same view took over, the view was destroyed, or stopAnimations() was called.
// Completions capture what they touch through QPointer: a screen may be gone by then.
enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct AnimationOptions
{
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
};

class Animation
{
public:
    using Completion = std::function<void(bool finished)>;
    using Curve = AnimationCurve;
    using Options = AnimationOptions;

    static void animate(double duration, const std::function<void()>& animations, Completion completion = {}, Options options = {});
    // Takes a view away: it stops taking touches at once, `animations` run over `duration`, then
    // the view leaves its superview and `gone` runs, whether or not the animation ran to its end
    // and even when the view went meanwhile: a view on its way out must never stay behind, even
    // transparent, over what lies beneath it.
    static void animateAway(View* view, double duration, const std::function<void()>& animations, std::function<void()> gone = {});
    // A damped spring: `damping` 1 settles without overshoot, lower values bounce; the initial
    // velocity is in whole distances per second, as on the phone.
    static void animateWithSpring(
        double duration, double delay, double damping, double initialVelocity, const std::function<void()>& animations, Completion completion = {});
    // Keyframes: `animations` calls addKeyframe() for the parts of the time; the curve applies to
    // the whole (linear unless given).
    static void animateKeyframes(
        double duration, const std::function<void()>& animations, Completion completion = {}, Options options = { 0, Curve::Linear });
    static void addKeyframe(double relativeStart, double relativeDuration, const std::function<void()>& animations);

    // The same, for one view and one property.
    static void animateFrame(View* view, const QRectF& frame, double duration, Curve curve = Curve::EaseInOut, Completion completion = {});
    static void animateCenter(View* view, const QPointF& center, double duration, Curve curve = Curve::EaseInOut, Completion completion = {});
    static void animateAlpha(View* view, qreal alpha, double duration, Curve curve = Curve::EaseInOut, Completion completion = {});
    static void animateTransform(
        View* view, const QTransform& transform, double duration, Curve curve = Curve::EaseInOut, Completion completion = {});
    static void animateScale(View* view, qreal scale, double duration, Curve curve = Curve::EaseInOut, Completion completion = {});
    static void animateBackgroundColor(View* view, const QColor& color, double duration, Curve curve = Curve::EaseInOut, Completion completion = {});
    static void springCenter(View* view, const QPointF& center, double duration, double damping, double initialVelocity, Completion completion = {});

    struct Keyframe
    {
        double relativeStart = 0;
        double relativeDuration = 1;
        std::optional<QRectF> frame;
        std::optional<QPointF> center;
        std::optional<qreal> alpha;
        std::optional<QTransform> transform;
    };
    static void animateKeyframes(View* view, double duration, const QList<Keyframe>& keyframes, Completion completion = {});

    // Moves the view's centre along `path` (in its superview's coordinates); with
    // `rotatesAlongPath` the view turns to follow the path's direction.
    static void animateAlongPath(
        View* view, const QPainterPath& path, double duration, Curve curve, bool rotatesAlongPath, Completion completion = {});
    // Calls `step` with the progress (0 to 1, curve applied) on every frame, for animations that
    // the properties above cannot express. One per view: a newer one replaces it.
    static void animateProgress(View* view, double duration, Curve curve, std::function<void(qreal progress)> step, Completion completion = {});

    static void stopAnimations(View* view);
    static bool isAnimating(const View* view);

    static AnimationTiming timing(Curve curve);
};
