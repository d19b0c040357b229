/*
 * Creates a controller's view on demand, keeps a tree of child controllers, shows and removes
 * presented controllers as full-screen layers on a Window, and passes the will/did appear and
 * disappear callbacks down to children. Presenter and presented are linked both ways through
 * m_presenting and m_presented, while the Window holds the stack of presented controllers in
 * order. Dismissing removes the target and everything above it in that stack.
 * beginAppearanceTransition and a later endAppearanceTransition come in pairs, and m_appearance
 * drops repeated calls. Any callback may delete a controller, so QPointer guards are checked after
 * each one.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <QPropertyAnimation>

namespace {

// How long a presented screen takes to slide up, or down when dismissed.
constexpr int presentationDurationMs = 300;

// Slides `view` from `from` to `to` over presentationDurationMs. The animation is a child of
// `owner`, and `finished` is connected with `owner` as its context, so if `owner` is destroyed
// mid-slide the callback never runs.
void slide(QWidget* view, QPoint from, QPoint to, QEasingCurve::Type easing, QObject* owner, const std::function<void()>& finished)
{
    auto* animation = new QPropertyAnimation(view, "pos", owner);
    animation->setDuration(presentationDurationMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(easing);
    QObject::connect(animation, &QAbstractAnimation::finished, owner, finished);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

ViewController::ViewController(QObject* parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    // Emitted before the view is deleted, so listeners can still reach it.
    Q_EMIT released();
    // The view may have gone first with a parent widget; the guarded pointer knows.
    delete m_view.data();
}

View* ViewController::view()
{
    // The view is loaded lazily: loadView(), then viewDidLoad() and viewLoaded, all once per view.
    if (m_view)
        return m_view;
    // Re-entry from inside loadView(): a plain full-screen view is installed so the caller gets
    // something, and the load that is under way keeps it.
    if (m_loadingView) {
        // loadView() asked for the view before making one: it gets the plain one.
        setView(new View(Screen::bounds()));
        return m_view;
    }
    m_loadingView = true;
    loadView();
    // A loadView() override that sets no view still ends with one.
    if (!m_view)
        setView(new View(Screen::bounds()));
    m_loadingView = false;
    // viewDidLoad() or a viewLoaded slot may replace or delete the view; the guard detects this,
    // and a deleted view is loaded afresh through view().
    QPointer<View> loaded = m_view;
    viewDidLoad();
    Q_EMIT viewLoaded();
    return loaded ? loaded.data() : view();
}

bool ViewController::isViewLoaded() const { return !m_view.isNull(); }

void ViewController::setView(View* view)
{
    if (m_view == view)
        return;
    QPointer<View> old = m_view;
    m_view = view;
    // The old view is swapped out on screen and scheduled for deletion only when both an old and a
    // new view exist.
    if (!old || !view)
        return;
    // A replacement takes the old view's place on screen.
    if (QWidget* parent = old->parentWidget()) {
        view->setParent(parent);
        view->setGeometry(old->geometry());
        // The new view takes the old one's place in the sibling stacking order and its own shown
        // or hidden state.
        view->stackUnder(old);
        view->setVisible(old->isVisibleTo(parent));
    }
    old->hide();
    // Deferred deletion, so callers still on the old view's stack are not left holding a dead
    // pointer.
    old->deleteLater();
}

void ViewController::loadView() { setView(new View(Screen::bounds())); }

QString ViewController::title() const { return m_title; }

void ViewController::setTitle(const QString& title)
{
    m_title = title;
    // The title is mirrored into the navigation item, which is created on first use.
    navigationItem()->setTitle(title);
}

NavigationItem* ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

ViewController* ViewController::parentViewController() const { return m_parent.data(); }

QList<ViewController*> ViewController::childViewControllers() const
{
    QList<ViewController*> children;
    for (const QPointer<ViewController>& child : m_children) {
        if (child)
            children.append(child.data());
    }
    return children;
}

void ViewController::addChildViewController(ViewController* child)
{
    // Adding a child to its current parent does nothing.
    if (!child || child->m_parent == this)
        return;
    // Walks the QObject parent chain, which follows the controller tree because children are
    // reparented below; adding an ancestor would create a cycle.
    for (QObject* ancestor = this; ancestor; ancestor = ancestor->parent()) {
        if (ancestor == child) {
            qWarning() << "ViewController: cannot add an ancestor as a child" << child;
            return;
        }
    }
    if (child->m_parent)
        child->removeFromParentViewController();
    // The parent now owns the child and destroys it along with itself.
    child->setParent(this);
    m_children.append(child);
    child->m_parent = this;
}

void ViewController::removeFromParentViewController()
{
    if (!m_parent)
        return;
    // Also prunes entries whose controllers have already been destroyed. The QObject parent is
    // left unchanged.
    m_parent->m_children.removeIf([this](const QPointer<ViewController>& child) { return child == this || !child; });
    m_parent = nullptr;
}

NavigationController* ViewController::navigationController() const
{
    // The search starts at the parent, so a NavigationController never finds itself; the nearest
    // one wins.
    for (ViewController* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (auto* navigation = qobject_cast<NavigationController*>(ancestor))
            return navigation;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (auto* tabBar = qobject_cast<TabBarController*>(ancestor))
            return tabBar;
    }
    return nullptr;
}

bool ViewController::hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }

void ViewController::setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

ViewController* ViewController::presentedViewController() const { return m_presented.data(); }

ViewController* ViewController::presentingViewController() const { return m_presenting.data(); }

Window* ViewController::presentationWindow() const
{
    // Uses m_view directly so the view is not loaded; with no Window among its ancestor widgets,
    // the key window is used.
    for (QWidget* widget = m_view.data(); widget; widget = widget->parentWidget()) {
        if (auto* window = qobject_cast<Window*>(widget))
            return window;
    }
    return Window::keyWindow();
}

bool ViewController::presentViewController(ViewController* controller, bool animated, std::function<void()> completion)
{
    if (!controller || controller == this) {
        qWarning() << "presentViewController: nothing to present on" << this;
        return false;
    }
    if (m_presented) {
        qWarning() << "presentViewController:" << this << "already presents" << m_presented.data() << "and cannot also present" << controller;
        return false;
    }
    if (m_dismissing) {
        qWarning() << "presentViewController:" << this << "is being dismissed";
        return false;
    }
    if (controller->m_presenting || controller->m_parent) {
        qWarning() << "presentViewController:" << controller << "is already on screen elsewhere";
        return false;
    }
    Window* window = presentationWindow();
    if (!window) {
        qWarning() << "presentViewController: no window to present" << controller << "in";
        return false;
    }
    if (controller == window->rootViewController() || window->presentedViewControllers().contains(controller)) {
        qWarning() << "presentViewController:" << controller << "is already on screen";
        return false;
    }

    // Takes ownership only of a controller that has no owner yet.
    if (!controller->parent())
        controller->setParent(this);
    controller->m_presenting = this;
    m_presented = controller;

    // Read before the push, so this is what the new screen covers.
    ViewController* covered = window->topContentController();
    const bool onScreen = window->isVisible();
    // Animation and appearance callbacks happen only when the window is visible.
    const bool animate = animated && onScreen;
    window->pushPresented(controller);
    if (animate)
        controller->view()->move(0, window->height());
    if (onScreen) {
        if (covered)
            covered->beginAppearanceTransition(false, animate);
        controller->beginAppearanceTransition(true, animate);
    }

    QPointer<Window> guardedWindow(window);
    QPointer<ViewController> guardedCovered(covered);
    QPointer<ViewController> presented(controller);
    auto finish = [guardedWindow, guardedCovered, presented, onScreen, completion]() {
        if (!presented)
            return;
        // Full-screen presentation: what lies beneath leaves the screen once covered.
        if (guardedCovered && guardedCovered->m_view && guardedWindow && guardedWindow->topContentController() != guardedCovered.data())
            guardedCovered->m_view->hide();
        if (onScreen) {
            if (guardedCovered)
                guardedCovered->endAppearanceTransition();
            presented->endAppearanceTransition();
        }
        // endAppearanceTransition callbacks may have deleted the presented controller, so it is
        // checked again.
        if (completion && presented)
            completion();
    };
    if (animate)
        slide(controller->view(), QPoint(0, window->height()), QPoint(0, 0), QEasingCurve::OutCubic, controller, finish);
    else
        finish();
    return true;
}

// Example with root A presenting B and B presenting C: C targets itself, A targets B (so B and C
// go), and a child of B that presents nothing climbs to B. A controller that is already being
// dismissed is skipped in favour of its parent.
ViewController* ViewController::dismissalTarget() const
{
    // The nearest of this controller and its ancestors that is presented (it goes, with all
    // above it) or that presents (what it presents goes).
    const ViewController* outermost = this;
    for (const ViewController* candidate = this; candidate; candidate = candidate->m_parent) {
        if (candidate->m_presenting && !candidate->m_dismissing)
            return const_cast<ViewController*>(candidate);
        if (candidate->m_presented)
            return candidate->m_presented.data();
        outermost = candidate;
    }
    // A window's root answers for everything presented over it, whoever presented it.
    for (const Window* window : Window::windows()) {
        // The top of the parent chain answers for the bottom of its window's stack, whoever
        // presented that.
        if (window->rootViewController() == outermost) {
            const QList<ViewController*> presented = window->presentedViewControllers();
            return presented.isEmpty() ? nullptr : presented.first();
        }
    }
    return nullptr;
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    ViewController* target = dismissalTarget();
    if (!target) {
        // Nothing presented: nothing to wait for.
        if (completion)
            completion();
        return;
    }

    Window* window = nullptr;
    for (Window* candidate : Window::windows()) {
        if (candidate->presentedViewControllers().contains(target)) {
            window = candidate;
            break;
        }
    }
    QList<ViewController*> dismissed{ target };
    ViewController* uncovered = nullptr;
    if (window) {
        const QList<ViewController*> stack = window->presentedViewControllers();
        const qsizetype index = stack.indexOf(target);
        // Example: stack [B, C, E] with target C gives dismissed [C, E] and uncovered B; with
        // target B, uncovered is the root.
        dismissed = stack.mid(index);
        uncovered = index > 0 ? stack.at(index - 1) : window->rootViewController();
    }
    ViewController* top = dismissed.last();
    const bool onScreen = window && window->isVisible();
    // The slide needs the top view, so an unloaded view is not loaded just to animate it away.
    const bool animate = animated && onScreen && top->isViewLoaded();

    QList<QPointer<ViewController>> releasing;
    for (ViewController* controller : std::as_const(dismissed)) {
        // Marks the controller so that presentViewController and dismissalTarget pass over it
        // while it leaves.
        controller->m_dismissing = true;
        // The link is cleared only if the presenter still points at this controller.
        if (controller->m_presenting && controller->m_presenting->m_presented == controller)
            controller->m_presenting->m_presented = nullptr;
        if (window)
            window->removePresented(controller);
        // Only the top one is seen leaving; the ones beneath it were covered already.
        if (controller != top && controller->m_view)
            controller->m_view->hide();
        releasing.append(controller);
    }
    // Presentation hid the uncovered view, so it is shown again before the transition begins.
    if (uncovered && uncovered->m_view)
        uncovered->m_view->show();
    if (onScreen) {
        top->beginAppearanceTransition(false, animate);
        if (uncovered)
            uncovered->beginAppearanceTransition(true, animate);
    }

    QPointer<ViewController> guardedTop(top);
    QPointer<ViewController> guardedUncovered(uncovered);
    auto finish = [releasing, guardedTop, guardedUncovered, onScreen, completion]() {
        if (onScreen) {
            if (guardedTop)
                guardedTop->endAppearanceTransition();
            if (guardedUncovered)
                guardedUncovered->endAppearanceTransition();
        }
        for (const QPointer<ViewController>& controller : releasing) {
            if (!controller)
                continue;
            if (controller->m_view)
                controller->m_view->hide();
            // Each remaining controller is deleted later; its view is hidden first so nothing
            // lingers on screen.
            controller->deleteLater();
        }
        if (completion)
            completion();
    };
    if (animate) {
        const int height = window->height();
        // Slides from wherever the view is now to below the window; the animation belongs to
        // `top`.
        slide(top->view(), top->view()->pos(), QPoint(0, height), QEasingCurve::InCubic, top, finish);
    } else {
        finish();
    }
}

// A controller counts as visible while it is appearing, not only once it has appeared.
bool ViewController::isVisible() const { return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared; }

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // Repeated begins in the same direction are ignored, which keeps begin and end paired.
        if (isVisible())
            return;
        view(); // a screen appears with its view loaded
        m_appearance = Appearance::Appearing;
    } else {
        if (!isVisible())
            return;
        m_appearance = Appearance::Disappearing;
    }
    // Stored so endAppearanceTransition reports the same `animated` value.
    m_appearanceAnimated = animated;

    QPointer<ViewController> self(this);
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    // viewWillAppear or viewWillDisappear may have deleted this controller.
    if (!self)
        return;
    // The children chosen now are the ones ended later, even if views move between begin and end.
    m_forwardedChildren.clear();
    const QList<ViewController*> children = childrenForAppearanceForwarding();
    for (ViewController* child : children)
        m_forwardedChildren.append(child);
    for (const QPointer<ViewController>& child : std::as_const(m_forwardedChildren)) {
        if (child)
            child->beginAppearanceTransition(appearing, animated);
        if (!self)
            return;
    }
}

void ViewController::endAppearanceTransition()
{
    QPointer<ViewController> self(this);
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    } else {
        return;
    }
    if (!self)
        return;
    // The list is cleared before iterating, so a nested begin or end sees no stale children.
    const QList<QPointer<ViewController>> children = std::exchange(m_forwardedChildren, {});
    for (const QPointer<ViewController>& child : children) {
        if (child)
            child->endAppearanceTransition();
        if (!self)
            return;
    }
}

QList<ViewController*> ViewController::childrenForAppearanceForwarding() const
{
    // A container of our own kind: the children whose views sit, shown, inside this view.
    QList<ViewController*> children;
    if (!m_view)
        return children;
    for (ViewController* child : childViewControllers()) {
        // Only children with a loaded view inside this view's widget tree, and not hidden relative
        // to it; m_view is used so no view gets loaded.
        if (child->m_view && m_view->isAncestorOf(child->m_view) && child->m_view->isVisibleTo(m_view))
            children.append(child);
    }
    return children;
}
