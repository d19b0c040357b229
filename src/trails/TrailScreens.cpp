/*
 * Registers a factory with ScreenRegistry for each of six trail destinations. Each factory creates
 * a new controller and copies onto it only the parts of the route that screen reads.
 */
#include "trails/TrailScreens.h"

#include "core/navigation/ScreenRegistry.h"
#include "trails/detail/TraceDetailViewController.h"
#include "trails/itinerary/TravelViewController.h"
#include "trails/list/AllStarTrailViewController.h"
#include "trails/map/MapViewController.h"
#include "trails/tips/BrokeListViewController.h"
#include "trails/tips/BrokeNewsStarTraceVC.h"

void registerTrailScreens()
{
    // The route's id becomes the trail id, and the isSeachIn extra is passed on as it stands.
    ScreenRegistry::registerFactory(Destination::TrailDetail, [](const Route& route) {
        auto* screen = new TraceDetailViewController;
        screen->setStarTrailID(route.id);
        screen->setIsSeachIn(route.extras.isSeachIn);
        return screen;
    });
    // Takes the id, name and head URL that routes such as Route::starItinerary carry.
    ScreenRegistry::registerFactory(Destination::StarItinerary, [](const Route& route) {
        auto* screen = new TravelViewController;
        screen->setStarID(route.id);
        screen->setStarName(route.extras.starName);
        screen->setStarHeadURL(route.extras.starHeadURL);
        return screen;
    });
    ScreenRegistry::registerFactory(Destination::AllStarTrails, [](const Route& route) {
        auto* screen = new AllStarTrailViewController;
        // For this list, the route's id is the type id.
        screen->setTypeID(route.id);
        return screen;
    });
    // The map reads only the extras: a title, an address and coordinates. The route's id is
    // unused.
    ScreenRegistry::registerFactory(Destination::Map, [](const Route& route) {
        auto* screen = new MapViewController;
        screen->setTitleStr(route.extras.title);
        screen->setAddressStr(route.extras.address);
        screen->setLatitude(route.extras.latitude);
        screen->setLongitude(route.extras.longitude);
        return screen;
    });
    // The tip list and the tip form read nothing from the route.
    ScreenRegistry::registerFactory(Destination::TipsList, [](const Route&) { return new BrokeListViewController; });
    ScreenRegistry::registerFactory(Destination::TipForm, [](const Route&) { return new BrokeNewsStarTraceVC; });
}
