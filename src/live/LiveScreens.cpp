/*
 * Registers the live section's screens with the screen registry, each factory building a new
 * controller every time it is called. The live room and barrage factories pass the route's id to
 * the controller as its live ID, and the list factory ignores the route.
 */
#include "live/LiveScreens.h"

#include "core/navigation/ScreenRegistry.h"
#include "live/UserLiveDetailViewController.h"
#include "live/chat/BarrageViewController.h"
#include "live/list/LiveViewController.h"

void registerLiveScreens()
{
    ScreenRegistry::registerFactory(Destination::LiveRoom, [](const Route& route) {
        auto* screen = new UserLiveDetailViewController;
        screen->setLiveID(route.id);
        return screen;
    });
    ScreenRegistry::registerFactory(Destination::LiveList, [](const Route&) { return new LiveViewController; });
    ScreenRegistry::registerFactory(Destination::LiveBarrage, [](const Route& route) {
        auto* screen = new BarrageViewController;
        screen->setLiveID(route.id);
        return screen;
    });
}
