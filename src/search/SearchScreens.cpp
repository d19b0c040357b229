/*
 * Registers how each search screen is built from its route. The results screen takes the route's
 * id as its keyword, and takes its starting tab from the route when the route names one; otherwise
 * it keeps tab 0, news.
 */
#include "search/SearchScreens.h"

#include "core/navigation/ScreenRegistry.h"
#include "search/SearchResultViewController.h"
#include "search/SearchViewController.h"

void registerSearchScreens()
{
    ScreenRegistry::registerFactory(Destination::Search, [](const Route&) { return new SearchViewController; });
    ScreenRegistry::registerFactory(Destination::SearchResults, [](const Route& route) {
        auto* screen = new SearchResultViewController;
        screen->setCurrentKeyWord(route.id);
        if (route.extras.searchType)
            screen->setCurrentSearchTypew(*route.extras.searchType);
        return screen;
    });
}
