/*
 * Maps Destination::Home to a factory that makes a fresh HomeViewController, ignoring the route.
 */
#include "home/HomeScreens.h"

#include "core/navigation/ScreenRegistry.h"
#include "home/HomeViewController.h"

void registerHomeScreens()
{
    ScreenRegistry::registerFactory(Destination::Home, [](const Route&) { return new HomeViewController; });
}
