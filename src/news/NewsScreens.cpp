#include "news/NewsScreens.h"

#include "core/navigation/ScreenRegistry.h"
#include "news/detail/NewsDetailViewController.h"

void registerNewsScreens()
{
    ScreenRegistry::registerFactory(Destination::NewsDetail, [](const Route& route) {
        auto* screen = new NewsDetailViewController;
        screen->setNewsID(route.id);
        return screen;
    });
}
