/*
 * Runs a view flip by grabbing pictures of the view before and after `changes` and laying a
 * FlipCover child over it, whose progress Animation::animateProgress drives. A FlipCover child of
 * the view is what marks a transition under way. When the animation ends, the completion deletes
 * the cover and reports finished only if the cover was still there.
 */
#include "platform/ui/animation/ViewTransition.h"

#include "platform/ui/View.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/FlipCover.h"

#include <QPointer>

namespace {

FlipCover* coverOf(const View* view)
{
    if (!view)
        return nullptr;
    // Returns the first FlipCover among the view's direct children.
    for (QObject* child : view->children()) {
        if (auto* cover = qobject_cast<FlipCover*>(child))
            return cover;
    }
    return nullptr;
}

} // namespace

void ViewTransition::flipFromRight(View* view, double duration, const std::function<void()>& changes, Completion completion)
{
    if (!view) {
        if (changes)
            changes();
        return;
    }
    // A flip over a flip starts from what the view shows now.
    if (FlipCover* running = coverOf(view)) {
        // Stops and then deletes the old cover now, so its queued completion later finds its guard
        // empty and reports false.
        Animation::stopAnimations(running);
        delete running;
    }
    const QPixmap before = view->grab();
    if (changes)
        changes();
    const QPixmap after = view->grab();
    auto* cover = new FlipCover(before, after, view);
    cover->show();
    cover->raise();
    QPointer<FlipCover> guard(cover);
    Animation::animateProgress(
        cover, duration, Animation::Curve::EaseInOut,
        [guard](qreal progress) {
            if (guard)
                guard->setProgress(progress);
        },
        [guard, completion = std::move(completion)](bool finished) {
            // The cover is gone if the view took its children with it or a newer flip replaced it,
            // and the caller is then told false.
            const bool ran = guard != nullptr;
            if (guard)
                delete guard.data();
            if (completion)
                completion(finished && ran);
        });
}

bool ViewTransition::isTransitioning(const View* view) { return coverOf(view) != nullptr; }
