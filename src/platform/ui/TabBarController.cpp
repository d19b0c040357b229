/*
 * Keeps an ordered list of child controllers, one selected index, a content view holding the
 * selected child's view, and a bar along the bottom. The bar is made in the constructor and stays
 * without a parent until loadView puts it and the content under a full-screen root. From then on
 * every selection change goes through showSelectedView, which reparents and shows the selected
 * view and then calls layoutViews. Selection changes made while visible are wrapped in begin and
 * end appearance transitions on the outgoing and incoming child.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemColors.h"

#include <QEvent>

// Children are held by QPointer, so one deleted elsewhere reads as null and viewControllers()
// skips it; selected indexes this list directly and is -1 when nothing is selected.
struct TabBarController::Private
{
    QList<QPointer<ViewController>> controllers;
    int selected = -1;
    QPointer<View> content;
    QPointer<View> tabBar;
};

TabBarController::TabBarController(QObject* parent)
    : ViewController(parent)
    , d(std::make_unique<Private>())
{
    // The bar exists before the view loads, so that subclasses can lay their buttons on it early.
    d->tabBar = new View(QRectF(0, 0, Screen::width(), tabBarHeight));
    d->tabBar->setObjectName(QStringLiteral("tabBar"));
    d->tabBar->setBackgroundColor(SystemColors::kBackground);
}

TabBarController::~TabBarController()
{
    // The root may outlive this controller, so it stops filtering through it.
    if (m_view)
        m_view->removeEventFilter(this);
    // Once loadView has reparented the bar, the root owns and deletes it; only a bar that never
    // got a parent, because the view never loaded, is deleted here.
    if (d->tabBar && !d->tabBar->parentWidget())
        delete d->tabBar.data();
}

QList<ViewController*> TabBarController::viewControllers() const
{
    QList<ViewController*> controllers;
    for (const QPointer<ViewController>& controller : d->controllers) {
        if (controller)
            controllers.append(controller.data());
    }
    return controllers;
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers)
{
    QList<ViewController*> next;
    for (ViewController* controller : controllers) {
        // Nulls, this controller itself and repeats are dropped, keeping the first occurrence; a
        // controller with another parent controller, or one that is presenting, is refused with a
        // warning.
        if (!controller || controller == this || next.contains(controller))
            continue;
        if ((controller->m_parent && controller->m_parent != this) || controller->m_presenting) {
            qWarning() << "TabBarController:" << controller << "is already on screen elsewhere";
            continue;
        }
        next.append(controller);
    }
    ViewController* previous = selectedViewController();
    // The selection follows the same controller when it survives, else falls to the first entry,
    // or to none for an empty list. Example: [A, B, C] with B selected, then [C, B], keeps B at
    // index 1, while [C] selects C.
    ViewController* selected = next.contains(previous) ? previous : next.value(0);
    const int oldIndex = d->selected;
    // Appearance calls are made only while this controller is visible and the selected child
    // actually changes.
    const bool onScreen = isVisible() && previous != selected;

    if (isViewLoaded() && selected)
        selected->view();
    if (onScreen && previous)
        previous->beginAppearanceTransition(false, false);
    // Dropped children are kept as QPointer so the hiding loop below skips any that were destroyed
    // in the meantime.
    QList<QPointer<ViewController>> removed;
    for (ViewController* controller : viewControllers()) {
        if (next.contains(controller))
            continue;
        disconnect(controller, nullptr, this, nullptr);
        controller->removeFromParentViewController();
        removed.append(controller);
    }
    d->controllers.clear();
    for (ViewController* controller : std::as_const(next)) {
        d->controllers.append(controller);
        addChildViewController(controller);
        // A pushed or popped screen can hide or show the bar, so stack changes relayout;
        // UniqueConnection stops a child kept across calls from being connected twice.
        if (auto* navigation = qobject_cast<NavigationController*>(controller))
            connect(navigation, &NavigationController::stackChanged, this, &TabBarController::layoutViews, Qt::UniqueConnection);
    }
    d->selected = selected ? int(next.indexOf(selected)) : -1;
    if (onScreen && selected)
        selected->beginAppearanceTransition(true, false);
    showSelectedView();
    if (onScreen) {
        if (previous)
            previous->endAppearanceTransition();
        if (selected)
            selected->endAppearanceTransition();
    }
    // Only children whose QObject parent is this controller are deleted; the others are just
    // hidden and detached.
    for (const QPointer<ViewController>& controller : std::as_const(removed)) {
        if (!controller)
            continue;
        if (controller->m_view)
            controller->m_view->hide();
        if (controller->parent() == this)
            controller->deleteLater();
    }
    // Indices are compared, not controllers: keeping B while it moves from index 1 to 0 still
    // emits 0, and going from no tabs to no tabs emits nothing.
    if (d->selected != oldIndex)
        Q_EMIT selectedIndexChanged(d->selected);
}

int TabBarController::selectedIndex() const { return d->selected; }

void TabBarController::setSelectedIndex(int index)
{
    const QList<ViewController*> controllers = viewControllers();
    if (index < 0 || index >= controllers.size()) {
        qWarning() << "TabBarController: no tab at index" << index;
        return;
    }
    // Reselecting the current tab does nothing and does not ask shouldSelectViewController.
    if (index == d->selected)
        return;
    ViewController* next = controllers.at(index);
    if (!shouldSelectViewController(next))
        return;
    ViewController* previous = selectedViewController();
    const bool onScreen = isVisible();
    if (isViewLoaded())
        next->view(); // loads before the appearance calls, as a pushed screen does
    if (onScreen) {
        if (previous)
            previous->beginAppearanceTransition(false, false);
        next->beginAppearanceTransition(true, false);
    }
    d->selected = index;
    showSelectedView();
    if (onScreen) {
        if (previous)
            previous->endAppearanceTransition();
        next->endAppearanceTransition();
    }
    Q_EMIT selectedIndexChanged(index);
}

ViewController* TabBarController::selectedViewController() const
{
    if (d->selected < 0 || d->selected >= d->controllers.size())
        return nullptr;
    return d->controllers.at(d->selected).data();
}

View* TabBarController::tabBar() { return d->tabBar.data(); }

bool TabBarController::isTabBarHidden() const
{
    auto* navigation = qobject_cast<NavigationController*>(selectedViewController());
    if (!navigation)
        return false;
    const QList<ViewController*> stack = navigation->viewControllers();
    // The root screen at index 0 is skipped; any screen pushed above it that asks hides the bar,
    // wherever it stands. Example: [Root, Detail that hides, Sub] keeps the bar hidden while Sub
    // is on top.
    for (qsizetype i = 1; i < stack.size(); ++i) {
        if (stack.at(i)->hidesBottomBarWhenPushed())
            return true;
    }
    return false;
}

void TabBarController::loadView()
{
    auto* root = new View(Screen::bounds());
    d->content = new View(root);
    d->content->setObjectName(QStringLiteral("tabBarContent"));
    // Reparenting the bar made in the constructor hands its ownership to the root.
    d->tabBar->setParent(root);
    root->installEventFilter(this);
    setView(root);
    showSelectedView();
}

QList<ViewController*> TabBarController::childrenForAppearanceForwarding() const
{
    ViewController* selected = selectedViewController();
    return selected ? QList<ViewController*>{ selected } : QList<ViewController*>{};
}

bool TabBarController::shouldSelectViewController(ViewController* controller)
{
    Q_UNUSED(controller)
    return true;
}

bool TabBarController::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the view is being destroyed it still gets events, and must not be
    // looked at as a View then.
    if (event->type() == QEvent::Resize && watched == m_view.data())
        layoutViews();
    return ViewController::eventFilter(watched, event);
}

void TabBarController::showSelectedView()
{
    if (!isViewLoaded() || !d->content)
        return;
    ViewController* selected = selectedViewController();
    // Only views sitting in the content area are hidden, so a child's view moved elsewhere is left
    // alone.
    for (ViewController* controller : viewControllers()) {
        if (controller != selected && controller->m_view && controller->m_view->parentWidget() == d->content)
            controller->m_view->hide();
    }
    if (selected) {
        View* view = selected->view();
        if (view->parentWidget() != d->content)
            view->setParent(d->content);
        view->show();
    }
    layoutViews();
}

void TabBarController::layoutViews()
{
    if (!isViewLoaded() || !d->content)
        return;
    // Geometry is in whole pixels from the root's widget size. Example: a 375×667 root puts the
    // bar at (0, 618, 375, 49) and the content at (0, 0, 375, 618), or 375×667 while the bar is
    // hidden.
    const int width = m_view->width();
    const int height = m_view->height();
    const bool barHidden = isTabBarHidden();
    const int barHeight = int(tabBarHeight);
    // Without tabs there is nothing to show or paint, neither the bar nor the content.
    const bool hasTabs = !d->controllers.isEmpty();
    d->tabBar->setGeometry(0, height - barHeight, width, barHeight);
    d->tabBar->setVisible(hasTabs && !barHidden);
    d->content->setVisible(hasTabs);
    // The bar over the content, and whatever a subclass lays over the whole screen over both.
    d->content->lower();
    d->content->setGeometry(0, 0, width, barHidden ? height : qMax(0, height - barHeight));
    if (ViewController* selected = selectedViewController(); selected && selected->m_view)
        selected->m_view->setGeometry(d->content->rect());
}
