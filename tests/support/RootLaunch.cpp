#include "support/RootLaunch.h"

#include "platform/ui/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>

MyCustomTabBarController* RootLaunch::launchRoot()
{
    closeRoot();
    // A launch begins before any frame of its own is on screen.
    FirstFrame::resetForTesting();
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
