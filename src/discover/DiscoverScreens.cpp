/*
 * Registers a factory that builds a fresh FindViewController for the Discover destination,
 * whatever the route carries.
 */
#include "discover/DiscoverScreens.h"

#include "core/navigation/ScreenRegistry.h"
#include "discover/FindViewController.h"

void registerDiscoverScreens()
{
    ScreenRegistry::registerFactory(Destination::Discover, [](const Route&) { return new FindViewController; });
}
