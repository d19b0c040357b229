#include "core/app/MyCustomTabBarController.h"

MyCustomTabBarController::MyCustomTabBarController(QObject* parent)
    : TabBarController(parent)
{
}
