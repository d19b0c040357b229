/*
 * Registers four screen factories with ScreenRegistry. Each factory builds a new controller and
 * copies what that screen needs from the route: records, an id, a resource type or a position.
 */
#include "stars/StarScreens.h"

#include "core/navigation/ScreenRegistry.h"
#include "stars/guide/StarGuideVC.h"
#include "stars/media/ImageDetailViewController.h"
#include "stars/media/StarMediaViewController.h"
#include "stars/performers/PerformerViewController.h"

void registerStarScreens()
{
    // A route without records of the right kind opens the screen with none.
    ScreenRegistry::registerFactory(Destination::Performers, [](const Route& route) {
        auto* screen = new PerformerViewController;
        screen->setPerformerAry(route.extras.records.value<QList<StarModel>>());
        return screen;
    });
    // The media screen takes only the route's id and resource type, and no records.
    ScreenRegistry::registerFactory(Destination::StarMedia, [](const Route& route) {
        auto* screen = new StarMediaViewController;
        screen->setResourceID(route.id);
        screen->setResourceType(route.extras.resourceType);
        return screen;
    });
    ScreenRegistry::registerFactory(Destination::ImageDetail, [](const Route& route) {
        auto* screen = new ImageDetailViewController;
        screen->setMediaAry(route.extras.records.value<QList<HighlightsModel>>());
        screen->setPosition(route.extras.position);
        return screen;
    });
    // The guide screen reads nothing from the route.
    ScreenRegistry::registerFactory(Destination::StarGuide, [](const Route&) { return new StarGuideVC; });
}
