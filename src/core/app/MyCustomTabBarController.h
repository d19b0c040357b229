#pragma once

#include "platform/ui/TabBarController.h"

// The root screen of the application: the three tabs, the guide pages on the first run of a
// version and the launch advertisement on later runs.
class MyCustomTabBarController : public TabBarController
{
    Q_OBJECT
public:
    explicit MyCustomTabBarController(QObject* parent = nullptr);
};
