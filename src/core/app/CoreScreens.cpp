/*
 * Registers the web page factory, which builds a web view that loads the route's id as its address
 * and shows the route's title.
 */
#include "core/app/CoreScreens.h"

#include "core/navigation/ScreenRegistry.h"
#include "core/web/WebViewController.h"

void registerCoreScreens()
{
    ScreenRegistry::registerFactory(Destination::WebPage, [](const Route& route) {
        auto* page = new WebViewController;
        page->setUrl(route.id);
        page->setNavTitle(route.extras.title);
        return page;
    });
}
