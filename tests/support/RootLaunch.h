#pragma once

#include "core/app/AppDelegate.h"
#include "core/app/MyCustomTabBarController.h"
#include "platform/ui/Window.h"

#include <QPointer>

#include <memory>

// The application's root as its start-up makes it: a delegate, a window handed to it, the root tab
// bar set in the window, the window shown; taken down the other way round. A fixture that
// launches the root inherits it for `delegate`, `window` and `tabs`.
class RootLaunch
{
public:
    RootLaunch() = default;
    RootLaunch(const RootLaunch&) = delete;
    RootLaunch& operator=(const RootLaunch&) = delete;
    ~RootLaunch() { closeRoot(); }

    // Closes a root launched before.
    MyCustomTabBarController* launchRoot();
    void closeRoot();

protected:
    std::unique_ptr<AppDelegate> delegate;
    QPointer<Window> window;
    QPointer<MyCustomTabBarController> tabs;
};
