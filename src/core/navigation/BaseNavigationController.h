#pragma once

#include "platform/ui/NavigationController.h"

// The navigation controller of every tab and of every stack presented over the window. Every push
// switches the swipe-back gesture off; a pushed screen that allows swiping back switches it on
// again when its view loads; the root screen of a stack never swipes back.
class BaseNavigationController : public NavigationController
{
    Q_OBJECT
public:
    explicit BaseNavigationController(ViewController* rootViewController = nullptr, QObject* parent = nullptr);

    void pushViewController(ViewController* controller, bool animated) override;
    bool gestureRecognizerShouldBegin() const override;
};
