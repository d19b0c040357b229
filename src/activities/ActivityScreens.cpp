#include "activities/ActivityScreens.h"

#include "activities/ActivityDetailViewController.h"
#include "activities/apply/InfoEditViewController.h"
#include "core/navigation/ScreenRegistry.h"

void registerActivityScreens()
{
    ScreenRegistry::registerFactory(Destination::ActivityDetail, [](const Route& route) {
        auto* screen = new ActivityDetailViewController;
        screen->setActivityID(route.id);
        return screen;
    });
    ScreenRegistry::registerFactory(Destination::InfoEdit, [](const Route&) { return new InfoEditViewController; });
}
