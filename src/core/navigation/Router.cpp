#include "core/navigation/Router.h"

#include <QDebug>

#include "core/app/AppDelegate.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/ScreenRegistry.h"
#include "platform/net/WebAddress.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/images/ImageLibrary.h"

ViewController* Router::open(const Route& route)
{
    AppDelegate* delegate = AppDelegate::shared();
    return open(route, delegate ? delegate->getTopNavViewController() : nullptr);
}

ViewController* Router::open(const Route& route, NavigationController* navigation)
{
    // Only a web address reaches the in-app browser: a push or a banner must not open local files,
    // scripts or other applications' schemes.
    if (route.destination == Destination::WebPage && !WebAddress::isWebAddress(route.id)) {
        qWarning() << "not opened, not an http or https address:" << route;
        return nullptr;
    }
    if (!navigation) {
        qWarning() << "not opened, no navigation stack on top:" << route;
        return nullptr;
    }
    ViewController* screen = ScreenRegistry::makeScreen(route);
    if (!screen)
        return nullptr;
    if (route.isPresented()) {
        auto* stack = new BaseNavigationController(screen);
        stack->navigationBar()->setTranslucent(false);
        stack->setNavigationBarHidden(true);
        stack->navigationBar()->setBackgroundImage(ImageLibrary::imageNamed(QStringLiteral("NavBar.png")));
        // Refused while something is already presented (a second Return, or a tap while the
        // first screen still slides up): what was built goes, and nothing opens.
        if (!navigation->presentViewController(stack, true)) {
            qWarning() << "not opened, another screen is presented:" << route;
            delete stack;
            return nullptr;
        }
        return screen;
    }
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
    return screen;
}
