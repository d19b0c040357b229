#include "news/NewsScreens.h"

#include "core/navigation/ScreenRegistry.h"
#include "news/detail/NewsDetailViewController.h"
#include "news/lists/MireloCartoonVC.h"
#include "news/lists/NewsCategoryViewController.h"
#include "news/lists/NewsViewController.h"
#include "news/lists/StarMovieGroupVC.h"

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
    ScreenRegistry::registerFactory(Destination::Comics, [](const Route&) { return new MireloCartoonVC; });
    ScreenRegistry::registerFactory(Destination::StarMovieGroup, [](const Route& route) {
        auto* screen = new StarMovieGroupVC;
        screen->setType(route.id.toInt());
        return screen;
    });
    ScreenRegistry::registerFactory(Destination::NewsCategories, [](const Route& route) {
        auto* screen = new NewsCategoryViewController;
        screen->setNewsCategoryAry(route.extras.records.value<QList<NewsTypeModel>>());
        return screen;
    });
}
