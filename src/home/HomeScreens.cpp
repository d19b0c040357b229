#include "home/HomeScreens.h"

#include "core/navigation/ScreenRegistry.h"
#include "home/FindViewController.h"
#include "home/HomeViewController.h"
#include "home/SearchResultViewController.h"
#include "home/SearchViewController.h"

void registerHomeScreens()
{
    ScreenRegistry::registerFactory(Destination::Home, [](const Route&) { return new HomeViewController; });
    ScreenRegistry::registerFactory(Destination::Search, [](const Route&) { return new SearchViewController; });
    ScreenRegistry::registerFactory(Destination::Discover, [](const Route&) { return new FindViewController; });
    ScreenRegistry::registerFactory(Destination::SearchResults, [](const Route& route) {
        auto* screen = new SearchResultViewController;
        screen->setCurrentKeyWord(route.id);
        if (route.extras.searchType)
            screen->setCurrentSearchTypew(*route.extras.searchType);
        return screen;
    });
}
