/*
 * Lists every live Window in a static list and remembers one key window. Each window keeps a root
 * controller and a stack of presented controllers whose views lie above the root's view.
 * ViewController adds and removes entries through pushPresented() and removePresented(). Each
 * entry's released signal leads to presentedControllerReleased(), which uncovers what lay beneath
 * it. Appearance calls reach only topContentController(): when the window is shown or hidden, when
 * the root is replaced, and when the top presented controller is released.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Screen.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewController.h"

#include <QHideEvent>
#include <QShowEvent>

namespace {

QList<Window*>& registry()
{
    // Windows join as they are built and leave in their destructor, so keyWindow() falls back to
    // the oldest live window.
    static QList<Window*> windows;
    return windows;
}

QPointer<Window>& keyWindowPointer()
{
    // A QPointer clears itself when its window is deleted, so a destroyed key window is never
    // answered.
    static QPointer<Window> key;
    return key;
}

} // namespace

Window::Window(QWidget* parent)
    : View(Screen::bounds(), parent)
{
    setBackgroundColor(SystemColors::kBackground);
    registry().append(this);
}

Window::~Window()
{
    registry().removeAll(this);
    // Controllers released while the widget tree goes must not call back into a half-gone window.
    for (const QPointer<ViewController>& presented : std::as_const(m_presented)) {
        if (presented)
            disconnect(presented, nullptr, this, nullptr);
    }
    m_presented.clear();
}

ViewController* Window::rootViewController() const { return m_rootViewController.data(); }

void Window::setRootViewController(ViewController* controller)
{
    ViewController* old = m_rootViewController;
    if (old == controller)
        return;
    // A refused controller changes nothing: the old root and its presented stack stay as they
    // were.
    if (controller && (controller->m_parent || controller->m_presenting)) {
        qWarning() << "Window: a child or presented controller cannot be the root" << controller;
        return;
    }

    // What was presented over the old content leaves with it.
    ViewController* oldTop = topContentController();
    const QList<QPointer<ViewController>> presented = std::exchange(m_presented, {});
    for (const QPointer<ViewController>& gone : presented) {
        if (!gone)
            continue;
        disconnect(gone, nullptr, this, nullptr);
        // Unlinking it from its presenter makes that presenter answer no presented controller from
        // now on.
        gone->m_dismissing = true;
        if (gone->m_presenting && gone->m_presenting->m_presented == gone)
            gone->m_presenting->m_presented = nullptr;
    }

    m_rootViewController = controller;
    if (controller) {
        if (!controller->parent())
            controller->setParent(this);
        View* view = controller->view();
        view->setParent(this);
        view->setGeometry(rect());
        // Lowered beneath its siblings, so views that were raised when presented stay above it.
        view->lower();
        view->show();
    }
    // Both transitions begin before either ends, the old content first, none animated. They are
    // skipped while the window is hidden, because showEvent() tells the top content later.
    if (isVisible()) {
        if (oldTop)
            oldTop->beginAppearanceTransition(false, false);
        if (controller)
            controller->beginAppearanceTransition(true, false);
        if (oldTop)
            oldTop->endAppearanceTransition();
        if (controller)
            controller->endAppearanceTransition();
    }

    // Hidden only now, after the transitions, and deleted on a later turn of the event loop.
    for (const QPointer<ViewController>& gone : presented) {
        if (!gone)
            continue;
        if (gone->m_view)
            gone->m_view->hide();
        gone->deleteLater();
    }
    if (old) {
        if (old->m_view && old->m_view->parentWidget() == this)
            old->m_view->hide();
        // Only a root the window adopted is released; a root with a parent of its own stays with
        // its owner, just hidden.
        if (old->parent() == this)
            old->deleteLater();
    }
}

void Window::makeKeyAndVisible()
{
    keyWindowPointer() = this;
    show();
}

bool Window::isKeyWindow() const { return keyWindowPointer() == this; }

Window* Window::keyWindow()
{
    if (keyWindowPointer())
        return keyWindowPointer().data();
    // For example, with windows A then B made and none made key, A is answered.
    return registry().isEmpty() ? nullptr : registry().first();
}

QList<Window*> Window::windows() { return registry(); }

QList<ViewController*> Window::presentedViewControllers() const
{
    QList<ViewController*> presented;
    for (const QPointer<ViewController>& controller : m_presented) {
        if (controller)
            presented.append(controller.data());
    }
    return presented;
}

ViewController* Window::topPresentedViewController() const
{
    const QList<ViewController*> presented = presentedViewControllers();
    return presented.isEmpty() ? nullptr : presented.last();
}

void Window::pushPresented(ViewController* controller)
{
    // Null and repeated controllers are ignored, so each entry has exactly one released
    // connection.
    if (!controller || m_presented.contains(controller))
        return;
    m_presented.append(controller);
    // The raw pointer is captured only for comparison, because the signal comes from the
    // controller's destructor.
    connect(controller, &ViewController::released, this, [this, controller] { presentedControllerReleased(controller); });
    View* view = controller->view();
    view->setParent(this);
    view->setGeometry(rect());
    // Raising the newest view keeps the on-screen order the same as the stack order.
    view->raise();
    view->show();
}

void Window::removePresented(ViewController* controller)
{
    if (!controller)
        return;
    // Entries whose controllers are already gone are dropped in the same pass.
    m_presented.removeIf([controller](const QPointer<ViewController>& presented) { return presented == controller || !presented; });
    // Once the controller is removed, its release no longer uncovers anything in this window.
    disconnect(controller, &ViewController::released, this, nullptr);
}

ViewController* Window::topContentController() const
{
    if (ViewController* presented = topPresentedViewController())
        return presented;
    return m_rootViewController.data();
}

void Window::presentedControllerReleased(ViewController* controller)
{
    // Called from the controller's destructor: compare the pointer, never use it.
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_presented.size(); ++i) {
        if (m_presented.at(i).data() == controller)
            index = i;
    }
    if (index < 0)
        return;
    // Only a released top entry uncovers anything. For example, with three entries and index 1
    // released, the size is 3, wasTop is false, and nothing is shown or told.
    const bool wasTop = index == m_presented.size() - 1;
    m_presented.removeAt(index);
    if (!wasTop)
        return;
    ViewController* uncovered = topContentController();
    if (!uncovered)
        return;
    // view() loads the view if needed. It is shown before the appearance calls so the controller
    // is told about a view that is already on screen.
    uncovered->view()->show();
    if (isVisible()) {
        uncovered->beginAppearanceTransition(true, false);
        uncovered->endAppearanceTransition();
    }
}

void Window::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    // Only loaded views are touched, so a resize never forces a view to load.
    if (m_rootViewController && m_rootViewController->isViewLoaded())
        m_rootViewController->view()->setGeometry(rect());
    // A presented view mid-slide keeps its place; it only takes the new size.
    for (ViewController* presented : presentedViewControllers()) {
        if (presented->isViewLoaded())
            presented->view()->resize(size());
    }
}

void Window::showEvent(QShowEvent* event)
{
    View::showEvent(event);
    // Spontaneous show and hide events come from the window system, not from show() or hide();
    // they leave the controllers' appearance state alone.
    if (event->spontaneous())
        return;
    if (ViewController* top = topContentController()) {
        top->beginAppearanceTransition(true, false);
        top->endAppearanceTransition();
    }
}

void Window::hideEvent(QHideEvent* event)
{
    View::hideEvent(event);
    if (event->spontaneous())
        return;
    if (ViewController* top = topContentController()) {
        top->beginAppearanceTransition(false, false);
        top->endAppearanceTransition();
    }
}
