/*
 * Turns the block and single-property calls into AnimationEngine runs, converting each curve into
 * an AnimationTiming. Every single-property helper wraps one setter in a block for animate(). It
 * guards the view with a QPointer, so a view destroyed before the block runs is skipped. Springs,
 * keyframes and per-frame progress go to their own engine calls. Stopping and querying ignore a
 * null view.
 */
#include "platform/ui/animation/Animation.h"

#include "platform/ui/View.h"
#include "platform/ui/animation/AnimationEngine.h"

#include <QPainterPath>
#include <QPointer>

AnimationTiming Animation::timing(Curve curve)
{
    // Each listed curve returns its own timing. EaseInOut leaves the switch for the final return,
    // which also answers any value the switch does not list.
    switch (curve) {
    case Curve::EaseIn:
        return AnimationTiming::easeIn();
    case Curve::EaseOut:
        return AnimationTiming::easeOut();
    case Curve::Linear:
        return AnimationTiming::linear();
    case Curve::EaseInOut:
        break;
    }
    return AnimationTiming::easeInOut();
}

void Animation::animate(double duration, const std::function<void()>& animations, Completion completion, Options options)
{
    AnimationEngine::run(duration, options.delay, timing(options.curve), animations, std::move(completion));
}

void Animation::animateAway(View* view, double duration, const std::function<void()>& animations, std::function<void()> gone)
{
    // Touches stop before the animation starts, so the leaving view cannot be hit during its exit.
    view->setUserInteractionEnabled(false);
    const QPointer<View> leaving(view);
    // The finished flag is ignored: removal and `gone` follow every ending. Removal is skipped
    // only when the view was already destroyed, and `gone` still runs then.
    animate(duration, animations, [leaving, gone = std::move(gone)](bool) {
        if (leaving)
            leaving->removeFromSuperview();
        if (gone)
            gone();
    });
}

void Animation::animateWithSpring(
    double duration, double delay, double damping, double initialVelocity, const std::function<void()>& animations, Completion completion)
{
    // The spring's own velocity unit is distances per duration.
    const AnimationTiming spring = AnimationTiming::spring(damping, initialVelocity * qMax(duration, 0.0));
    AnimationEngine::run(duration, delay, spring, animations, std::move(completion));
}

void Animation::animateKeyframes(double duration, const std::function<void()>& animations, Completion completion, Options options)
{
    AnimationEngine::run(duration, options.delay, timing(options.curve), animations, std::move(completion), true);
}

void Animation::addKeyframe(double relativeStart, double relativeDuration, const std::function<void()>& animations)
{
    AnimationEngine::addKeyframe(relativeStart, relativeDuration, animations);
}

void Animation::animateFrame(View* view, const QRectF& frame, double duration, Curve curve, Completion completion)
{
    QPointer<View> guard(view);
    animate(duration,
        [guard, frame] {
            if (guard)
                guard->setFrame(frame);
        },
        std::move(completion), { 0, curve });
}

void Animation::animateCenter(View* view, const QPointF& center, double duration, Curve curve, Completion completion)
{
    QPointer<View> guard(view);
    animate(duration,
        [guard, center] {
            if (guard)
                guard->setCenter(center);
        },
        std::move(completion), { 0, curve });
}

void Animation::animateAlpha(View* view, qreal alpha, double duration, Curve curve, Completion completion)
{
    QPointer<View> guard(view);
    animate(duration,
        [guard, alpha] {
            if (guard)
                guard->setAlpha(alpha);
        },
        std::move(completion), { 0, curve });
}

void Animation::animateTransform(View* view, const QTransform& transform, double duration, Curve curve, Completion completion)
{
    QPointer<View> guard(view);
    animate(duration,
        [guard, transform] {
            if (guard)
                guard->setTransform(transform);
        },
        std::move(completion), { 0, curve });
}

void Animation::animateScale(View* view, qreal scale, double duration, Curve curve, Completion completion)
{
    // The uniform scale replaces the whole transform, so any rotation or translation already set
    // on the view is dropped.
    animateTransform(view, QTransform::fromScale(scale, scale), duration, curve, std::move(completion));
}

void Animation::animateBackgroundColor(View* view, const QColor& color, double duration, Curve curve, Completion completion)
{
    QPointer<View> guard(view);
    animate(duration,
        [guard, color] {
            if (guard)
                guard->setBackgroundColor(color);
        },
        std::move(completion), { 0, curve });
}

void Animation::springCenter(View* view, const QPointF& center, double duration, double damping, double initialVelocity, Completion completion)
{
    QPointer<View> guard(view);
    animateWithSpring(
        duration, 0, damping, initialVelocity,
        [guard, center] {
            if (guard)
                guard->setCenter(center);
        },
        std::move(completion));
}

void Animation::animateKeyframes(View* view, double duration, const QList<Keyframe>& keyframes, Completion completion)
{
    QPointer<View> guard(view);
    animateKeyframes(
        duration,
        [guard, keyframes] {
            for (const Keyframe& keyframe : keyframes) {
                addKeyframe(keyframe.relativeStart, keyframe.relativeDuration, [guard, &keyframe] {
                    if (!guard)
                        return;
                    // The fields that are set apply in this order, so when a keyframe gives both a
                    // frame and a centre, the centre decides the final position.
                    if (keyframe.frame)
                        guard->setFrame(*keyframe.frame);
                    if (keyframe.center)
                        guard->setCenter(*keyframe.center);
                    if (keyframe.alpha)
                        guard->setAlpha(*keyframe.alpha);
                    if (keyframe.transform)
                        guard->setTransform(*keyframe.transform);
                });
            }
        },
        std::move(completion));
}

void Animation::animateAlongPath(View* view, const QPainterPath& path, double duration, Curve curve, bool rotatesAlongPath, Completion completion)
{
    QPointer<View> guard(view);
    // The transform is read once, before the run, so each frame rotates from this base rather than
    // piling rotations on one another.
    const QTransform base = view ? view->transform() : QTransform();
    animateProgress(
        view, duration, curve,
        [guard, path, base, rotatesAlongPath](qreal progress) {
            // An empty path moves nothing; the completion is left to the engine.
            if (!guard || path.isEmpty())
                return;
            // Clamped because pointAtPercent() and angleAtPercent() take only values from 0 to 1.
            const qreal percent = qBound<qreal>(0, progress, 1);
            guard->setCenter(path.pointAtPercent(percent));
            if (rotatesAlongPath) {
                // angleAtPercent counts degrees anticlockwise; the screen's y axis points down.
                QTransform turned = base;
                // For example, a path running straight to the right has an angle of 0, so the view
                // keeps its base transform.
                turned.rotate(-path.angleAtPercent(percent));
                guard->setTransform(turned);
            }
        },
        std::move(completion));
}

void Animation::animateProgress(View* view, double duration, Curve curve, std::function<void(qreal)> step, Completion completion)
{
    // Custom runs start with no delay.
    AnimationEngine::runCustom(view, duration, 0, timing(curve), std::move(step), std::move(completion));
}

void Animation::stopAnimations(View* view)
{
    // A null view is ignored rather than passed to the engine.
    if (view)
        AnimationEngine::stopAnimations(view);
}

// A null view counts as not animating.
bool Animation::isAnimating(const View* view) { return view && AnimationEngine::isAnimating(view); }
