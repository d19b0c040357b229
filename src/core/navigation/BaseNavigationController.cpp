#include "core/navigation/BaseNavigationController.h"

BaseNavigationController::BaseNavigationController(ViewController* rootViewController, QObject* parent)
    : NavigationController(rootViewController, parent)
{
}

void BaseNavigationController::pushViewController(ViewController* controller, bool animated)
{
    // Off before the push rather than after: the pushed screen's view loads during the push, and
    // a screen that allows swiping back switches the gesture on again from its viewDidLoad.
    setInteractivePopGestureEnabled(false);
    NavigationController::pushViewController(controller, animated);
}

bool BaseNavigationController::gestureRecognizerShouldBegin() const { return isInteractivePopGestureEnabled() && viewControllers().size() > 1; }
