/*
 * Makes sure the login screen shows exactly once. Both functions find the window the same way: the
 * delegate's window, else the key window. They recognise a login stack by the object name given to
 * its first screen. presentLoginScreen builds a new stack only when no such stack is presented. It
 * presents the stack over the top-most presented controller.
 */
#include "core/session/LoginPresenter.h"

#include <QDebug>

#include "core/app/AppDelegate.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/ScreenRegistry.h"
#include "platform/ui/Window.h"

namespace {

Window* applicationWindow()
{
    if (AppDelegate* delegate = AppDelegate::shared(); delegate && delegate->window())
        return delegate->window();
    return Window::keyWindow();
}

bool isLoginStack(ViewController* controller)
{
    auto* navigation = qobject_cast<NavigationController*>(controller);
    if (!navigation || navigation->viewControllers().isEmpty())
        return false;
    // Only the first screen's object name counts, so a login screen not given that name is never
    // found.
    return navigation->viewControllers().first()->objectName() == QLatin1String(LoginPresenter::loginScreenClass);
}

} // namespace

ViewController* LoginPresenter::presentedLoginStack()
{
    Window* window = applicationWindow();
    if (!window)
        return nullptr;
    for (ViewController* presented : window->presentedViewControllers()) {
        if (isLoginStack(presented))
            return presented;
    }
    return nullptr;
}

bool LoginPresenter::presentLoginScreen()
{
    Window* window = applicationWindow();
    if (!window || !window->rootViewController())
        return false;
    // Several expired replies in flight, or a prompt at start-up followed by another, must still
    // leave one login screen.
    if (presentedLoginStack())
        return false;
    ViewController* login = ScreenRegistry::makeScreen(Route::to(Destination::Login));
    if (!login)
        return false;
    // Without this name, presentedLoginStack would never match and every call would stack another
    // login screen.
    login->setObjectName(QString::fromLatin1(loginScreenClass));
    auto* navigation = new BaseNavigationController(login);
    navigation->setNavigationBarHidden(true);
    // Over whatever is presented already (search results, for one), so the login shows on top.
    ViewController* presenter = window->topPresentedViewController();
    if (!presenter)
        presenter = window->rootViewController();
    presenter->presentViewController(navigation, true);
    // Reports success only if the presenter really holds the new stack now.
    return presenter->presentedViewController() == navigation;
}
