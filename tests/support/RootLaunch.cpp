#include "support/RootLaunch.h"

#include <QCoreApplication>
#include <QEvent>

MyCustomTabBarController* RootLaunch::launchRoot()
{
    closeRoot();
    delegate = std::make_unique<AppDelegate>();
    window = new Window;
    delegate->setWindow(window);
    tabs = new MyCustomTabBarController;
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    return tabs;
}

void RootLaunch::closeRoot()
{
    delete window.data();
    delegate.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
