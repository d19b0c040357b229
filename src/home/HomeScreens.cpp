#include "home/HomeScreens.h"

#include "home/FindViewController.h"
#include "home/HomeViewController.h"
#include "home/SearchResultViewController.h"
#include "home/SearchViewController.h"
#include "platform/ui/ViewControllerRegistry.h"

void registerHomeScreens()
{
    ViewControllerRegistry::registerClass(QStringLiteral("HomeViewController"), [] { return new HomeViewController; });
    ViewControllerRegistry::registerClass(QStringLiteral("SearchViewController"), [] { return new SearchViewController; });
    ViewControllerRegistry::registerClass(QStringLiteral("FindViewController"), [] { return new FindViewController; });
    ViewControllerRegistry::registerClass(QStringLiteral("SearchResultViewController"), [] { return new SearchResultViewController; });
}
