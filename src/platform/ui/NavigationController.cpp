/*
 * Keeps a stack of screen controllers under one navigation bar and moves between them. Every
 * change (push, pop, replacing the stack) first finishes any running slide, rewrites the guarded
 * stack, and then goes through transition(). transition() refreshes the bar, emits stackChanged,
 * places the new top view, and either finishes at once or slides both views. When the transition
 * finishes, the views are put back at the origin, the appearance calls are ended, and controllers
 * taken off the stack are released with deleteLater. Stack entries are QPointers, so controllers
 * deleted from outside drop out, and pruneReleasedControllers closes the gap.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/gestures/InteractivePopGesture.h"

#include <QEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

// Each class keeps its own copy of the heights, and these asserts keep the two copies equal.
static_assert(NavigationController::barHeight == NavigationBar::totalHeight, "the stack lays its screens out under its bar");
static_assert(NavigationController::barContentHeight == NavigationBar::contentHeight);

namespace {

constexpr int transitionDurationMs = 300;
// The screen beneath a push moves a third of the way left, as on the phone.
constexpr double underlapFactor = 0.3;

QList<QPointer<ViewController>> guarded(const QList<ViewController*>& controllers)
{
    QList<QPointer<ViewController>> result;
    for (ViewController* controller : controllers)
        result.append(controller);
    return result;
}

void addSlide(QParallelAnimationGroup* group, QWidget* view, QPoint from, QPoint to)
{
    auto* animation = new QPropertyAnimation(view, "pos", group);
    animation->setDuration(transitionDurationMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    group->addAnimation(animation);
    view->move(from);
}

} // namespace

struct NavigationController::Private
{
    QList<QPointer<ViewController>> stack;
    QPointer<NavigationBar> bar;
    QPointer<View> content;
    bool barHidden = false;
    bool interactivePopEnabled = true;
    QPointer<QAbstractAnimation> animation;
    std::function<void()> pendingFinish;
};

NavigationController::NavigationController(ViewController* rootViewController, QObject* parent)
    : ViewController(parent)
    , d(std::make_unique<Private>())
{
    // The bar exists before the view loads, so that screens can style it at any time.
    d->bar = new NavigationBar;
    // The bar's back button always pops with animation.
    connect(d->bar, &NavigationBar::backButtonClicked, this, [this] { popViewControllerAnimated(true); });
    // With no root, the bar is still given its empty state, with no item and no back button.
    if (rootViewController)
        setViewControllers({ rootViewController });
    else
        updateNavigationBar();
}

NavigationController::~NavigationController()
{
    // Cancel a running slide without finishing it: everything it would touch goes with us.
    d->pendingFinish = nullptr;
    // Deleting the group directly, rather than stopping it, means completeTransition never runs
    // for it.
    delete d->animation.data();
    if (m_view)
        m_view->removeEventFilter(this);
    // After loadView the bar is a child of the root view and is destroyed with it. Only a bar that
    // was never reparented is deleted here.
    if (d->bar && !d->bar->parentWidget())
        delete d->bar.data();
}

void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    // A null controller, or the controller itself, would corrupt the stack.
    if (!controller || controller == this) {
        qWarning() << "pushViewController: nothing to push on" << this;
        return;
    }
    // Finishing first settles the stack and releases the screens of an earlier pop, so the checks
    // below see the final stack.
    completeTransition();
    if (viewControllers().contains(controller)) {
        qWarning() << "pushViewController:" << controller << "is already in the stack";
        return;
    }
    // A controller with another parent, or with m_presenting set, is refused rather than taken
    // over.
    if ((controller->m_parent && controller->m_parent != this) || controller->m_presenting) {
        qWarning() << "pushViewController:" << controller << "is already on screen elsewhere";
        return;
    }
    ViewController* from = topViewController();
    // Rebuilding from viewControllers() also drops entries whose controllers were deleted.
    d->stack = guarded(viewControllers());
    d->stack.append(controller);
    addChildViewController(controller);
    watchRelease(controller);
    transition(from, controller, true, animated, {});
}

ViewController* NavigationController::popViewControllerAnimated(bool animated)
{
    completeTransition();
    const QList<ViewController*> stack = viewControllers();
    // The root screen alone cannot be popped, so this returns nullptr.
    if (stack.size() <= 1)
        return nullptr;
    const QList<ViewController*> popped = popToViewController(stack.at(stack.size() - 2), animated);
    // This is the old top. It is released with deleteLater once the transition finishes, so
    // callers must not keep it past the current turn of the event loop.
    return popped.isEmpty() ? nullptr : popped.last();
}

QList<ViewController*> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    completeTransition();
    const QList<ViewController*> stack = viewControllers();
    if (stack.isEmpty())
        return {};
    // On a one-screen stack, popToViewController finds the root already on top and returns an
    // empty list.
    return popToViewController(stack.first(), animated);
}

QList<ViewController*> NavigationController::popToViewController(ViewController* controller, bool animated)
{
    completeTransition();
    const QList<ViewController*> stack = viewControllers();
    const qsizetype index = stack.indexOf(controller);
    if (index < 0) {
        qWarning() << "popToViewController:" << controller << "is not in the stack";
        return {};
    }
    // The target is already on top, so nothing changes and no stackChanged is emitted.
    if (index == stack.size() - 1)
        return {};
    // For a stack [A, B, C, D] and popToViewController(B): index is 1, removed is [C, D], the
    // stack becomes [A, B], and the slide runs from D back to B.
    const QList<ViewController*> removed = stack.mid(index + 1);
    d->stack = guarded(stack.first(index + 1));
    transition(removed.last(), controller, false, animated, removed);
    return removed;
}

QList<ViewController*> NavigationController::viewControllers() const
{
    QList<ViewController*> stack;
    for (const QPointer<ViewController>& controller : d->stack) {
        if (controller)
            stack.append(controller.data());
    }
    return stack;
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers, bool animated)
{
    completeTransition();
    QList<ViewController*> next;
    for (ViewController* controller : controllers) {
        // Nulls, the controller itself and repeats are skipped silently. Only controllers already
        // shown elsewhere are warned about.
        if (!controller || controller == this || next.contains(controller))
            continue;
        if ((controller->m_parent && controller->m_parent != this) || controller->m_presenting) {
            qWarning() << "setViewControllers:" << controller << "is already on screen elsewhere";
            continue;
        }
        next.append(controller);
    }
    const QList<ViewController*> old = viewControllers();
    QList<ViewController*> removed;
    for (ViewController* controller : old) {
        if (!next.contains(controller))
            removed.append(controller);
    }
    d->stack = guarded(next);
    for (ViewController* controller : std::as_const(next)) {
        addChildViewController(controller);
        watchRelease(controller);
    }
    ViewController* from = old.isEmpty() ? nullptr : old.last();
    ViewController* to = next.isEmpty() ? nullptr : next.last();
    // The slide goes forward only when the new top was not in the old stack. For example, [A] to
    // [A, B] pushes, [A, B] to [A] pops, and [A, B] to [A, C] pushes. The same top on both sides
    // changes nothing on screen.
    transition(from, to, !old.contains(to), animated, removed);
}

ViewController* NavigationController::topViewController() const
{
    const QList<ViewController*> stack = viewControllers();
    return stack.isEmpty() ? nullptr : stack.last();
}

ViewController* NavigationController::visibleViewController() const
{
    if (ViewController* presented = presentedViewController())
        return presented;
    ViewController* top = topViewController();
    if (top && top->presentedViewController())
        return top->presentedViewController();
    return top;
}

NavigationBar* NavigationController::navigationBar() const { return d->bar.data(); }

bool NavigationController::isNavigationBarHidden() const { return d->barHidden; }

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    // The bar shows or hides at once. The animated flag has no effect.
    Q_UNUSED(animated)
    if (d->barHidden == hidden)
        return;
    d->barHidden = hidden;
    layoutViews();
}

bool NavigationController::isInteractivePopGestureEnabled() const { return d->interactivePopEnabled; }

void NavigationController::setInteractivePopGestureEnabled(bool enabled) { d->interactivePopEnabled = enabled; }

// The swipe needs a screen beneath the top to reveal.
bool NavigationController::gestureRecognizerShouldBegin() const { return d->interactivePopEnabled && viewControllers().size() > 1; }

bool NavigationController::performInteractivePop()
{
    if (!gestureRecognizerShouldBegin())
        return false;
    return popViewControllerAnimated(true) != nullptr;
}

// The group deletes itself when stopped, which clears the QPointer, so a finished or cancelled
// slide reads as false here.
bool NavigationController::isTransitioning() const { return !d->animation.isNull(); }

void NavigationController::loadView()
{
    // The root fills the screen. The content view holds the stack's screens, and the bar is
    // reparented in beside it.
    auto* root = new View(Screen::bounds());
    d->content = new View(root);
    d->content->setObjectName(QStringLiteral("navigationContent"));
    d->bar->setParent(root);
    root->installEventFilter(this);
    InteractivePopGesture::install(this, root);
    setView(root);
    layoutViews();
    if (ViewController* top = topViewController())
        placeChildView(top);
    // The bar is raised last so that it stays above the content view.
    d->bar->raise();
}

QList<ViewController*> NavigationController::childrenForAppearanceForwarding() const
{
    ViewController* top = topViewController();
    return top ? QList<ViewController*>{ top } : QList<ViewController*>{};
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the view is being destroyed it still gets events, and must not be
    // looked at as a View then.
    if (event->type() == QEvent::Resize && watched == m_view.data())
        layoutViews();
    return ViewController::eventFilter(watched, event);
}

void NavigationController::transition(ViewController* from, ViewController* to, bool forward, bool animated, const QList<ViewController*>& removed)
{
    // The removed controllers are guarded before any signal runs, so ones deleted by a listener
    // are skipped when released.
    const QList<QPointer<ViewController>> releasing = guarded(removed);
    updateNavigationBar();
    // Listeners see the new stack at once, while the slide may still be running.
    Q_EMIT stackChanged();
    // With no view there is nothing to show or animate. Removed controllers are released
    // immediately, and no appearance calls are made.
    if (!isViewLoaded()) {
        releaseRemoved(releasing);
        return;
    }

    const bool changesTop = from != to;
    const bool onScreen = isVisible();
    // A slide needs a visible view, a real change of top, and a screen on both sides. Every other
    // case finishes at once.
    const bool animate = animated && onScreen && changesTop && from && to;
    // The new top is reparented, sized, raised and shown before the slide starts, so both views
    // are on screen during it.
    if (to)
        placeChildView(to);
    if (changesTop && onScreen) {
        if (from)
            from->beginAppearanceTransition(false, animate);
        if (to)
            to->beginAppearanceTransition(true, animate);
    }

    QPointer<ViewController> guardedFrom(from);
    QPointer<ViewController> guardedTo(to);
    // The lambda holds QPointers, so a controller deleted mid-slide is skipped instead of
    // dereferenced.
    auto finish = [this, guardedFrom, guardedTo, releasing, changesTop, onScreen]() {
        if (changesTop) {
            if (guardedFrom && guardedFrom->m_view) {
                // The old top is hidden and moved back to the origin, so it is in place when it is
                // uncovered again.
                guardedFrom->m_view->hide();
                guardedFrom->m_view->move(0, 0);
            }
            if (guardedTo && guardedTo->m_view)
                guardedTo->m_view->move(0, 0);
            if (onScreen) {
                if (guardedFrom)
                    guardedFrom->endAppearanceTransition();
                if (guardedTo)
                    guardedTo->endAppearanceTransition();
            }
        }
        releaseRemoved(releasing);
    };
    if (!animate) {
        finish();
        return;
    }

    // Pushing slides the new screen over the old one from the right; popping slides the old
    // screen off to the right, uncovering the one beneath.
    const int width = d->content->width();
    // For a content width of 320, the underlap is −96. The screen beneath rests 96 points off the
    // left edge.
    const QPoint underlap(-qRound(width * underlapFactor), 0);
    auto* group = new QParallelAnimationGroup(this);
    if (forward) {
        to->view()->raise();
        addSlide(group, to->view(), QPoint(width, 0), QPoint(0, 0));
        addSlide(group, from->view(), QPoint(0, 0), underlap);
    } else {
        // placeChildView has just raised the screen beneath, so the leaving screen is raised again
        // to slide off above it.
        from->view()->raise();
        addSlide(group, from->view(), QPoint(0, 0), QPoint(width, 0));
        addSlide(group, to->view(), underlap, QPoint(0, 0));
    }
    d->animation = group;
    d->pendingFinish = finish;
    // The finished signal and any later change both end in completeTransition, which runs the
    // stored finish step exactly once.
    connect(group, &QAbstractAnimation::finished, this, &NavigationController::completeTransition);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void NavigationController::completeTransition()
{
    if (QAbstractAnimation* animation = d->animation.data()) {
        // The pointer is cleared and the group is disconnected before stop(), so stopping cannot
        // call back into this method. Since finish puts the views at the origin, jumping to the
        // end needs no last animation frame.
        d->animation = nullptr;
        disconnect(animation, nullptr, this, nullptr);
        animation->stop();
    }
    // The finish step is taken out before it runs, so a change made from inside it cannot run it
    // again.
    if (std::function<void()> finish = std::exchange(d->pendingFinish, {}))
        finish();
}

void NavigationController::releaseRemoved(const QList<QPointer<ViewController>>& removed)
{
    const QList<ViewController*> stack = viewControllers();
    for (const QPointer<ViewController>& controller : removed) {
        // A controller that is on the stack again by the time this runs is left alone.
        if (!controller || stack.contains(controller.data()))
            continue;
        if (controller->m_view)
            controller->m_view->hide();
        if (controller->m_parent == this)
            controller->removeFromParentViewController();
        // Once taken off the stack, the controller is deleted on the next turn of the event loop.
        controller->deleteLater();
    }
}

void NavigationController::placeChildView(ViewController* controller)
{
    View* view = controller->view();
    // Before loadView has created the content view, there is nowhere to place the view.
    if (!d->content)
        return;
    if (view->parentWidget() != d->content)
        view->setParent(d->content);
    view->setGeometry(d->content->rect());
    view->raise();
    view->show();
}

void NavigationController::layoutViews()
{
    if (!isViewLoaded() || !d->content)
        return;
    const int width = m_view->width();
    const int height = m_view->height();
    const int top = d->barHidden ? 0 : int(barHeight);
    // The bar keeps its full 64-point frame while hidden. Only the content moves up to fill the
    // space.
    d->bar->setGeometry(0, 0, width, int(barHeight));
    d->bar->setVisible(!d->barHidden);
    // For a 320×568 root with the bar shown, the content gets (0, 64, 320, 504). The height is
    // clamped at zero for a root shorter than the bar.
    d->content->setGeometry(0, top, width, qMax(0, height - top));
    // Screens mid-slide keep their place; all take the content's size.
    for (ViewController* controller : viewControllers()) {
        if (controller->m_view && controller->m_view->parentWidget() == d->content)
            controller->m_view->resize(d->content->size());
    }
}

void NavigationController::watchRelease(ViewController* controller)
{
    // The connection is unique because setViewControllers reconnects every controller on each
    // call.
    connect(controller, &ViewController::released, this, &NavigationController::pruneReleasedControllers,
        Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void NavigationController::pruneReleasedControllers()
{
    // removeIf returns how many entries were dropped. With none, the stack and bar are unchanged.
    if (!d->stack.removeIf([](const QPointer<ViewController>& controller) { return controller.isNull(); }))
        return;
    updateNavigationBar();
    ViewController* top = topViewController();
    // During a slide, the finish step places the views itself. Here the new top is placed and
    // given an unanimated appearance.
    if (top && isViewLoaded() && !isTransitioning()) {
        placeChildView(top);
        if (isVisible()) {
            top->beginAppearanceTransition(true, false);
            top->endAppearanceTransition();
        }
    }
    Q_EMIT stackChanged();
}

void NavigationController::updateNavigationBar()
{
    if (!d->bar)
        return;
    ViewController* top = topViewController();
    // The bar offers its back button only when there is a screen beneath the top.
    d->bar->setBackButtonAvailable(viewControllers().size() > 1);
    d->bar->setItem(top ? top->navigationItem() : nullptr);
}
