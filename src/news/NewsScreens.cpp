/*
 * Registers two factories with ScreenRegistry that build news screens from a Route. The detail
 * screen takes the route's id as its news id. The list screen takes a channel whose id and name
 * come from the route's id and its extras' title.
 */
#include "news/NewsScreens.h"

#include "core/navigation/ScreenRegistry.h"
#include "news/detail/NewsDetailViewController.h"
#include "news/lists/NewsViewController.h"

void registerNewsScreens()
{
    ScreenRegistry::registerFactory(Destination::NewsDetail, [](const Route& route) {
        auto* screen = new NewsDetailViewController;
        screen->setNewsID(route.id);
        return screen;
    });
    ScreenRegistry::registerFactory(Destination::NewsList, [](const Route& route) {
        NewsTypeModel channel;
        channel.newsTypeID = route.id;
        channel.newsTypeName = route.extras.title;
        auto* screen = new NewsViewController;
        screen->setTypeModel(channel);
        return screen;
    });
}
