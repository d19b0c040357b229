/*
 * Registers the screens of every area by calling each area's registration function in turn: core
 * first, then account, trails, home, news, activities, live, stars, mine, search and discover. It
 * keeps no state of its own.
 */
#include "app/ApplicationScreens.h"

#include "account/AccountScreens.h"
#include "activities/ActivityScreens.h"
#include "core/app/CoreScreens.h"
#include "discover/DiscoverScreens.h"
#include "home/HomeScreens.h"
#include "live/LiveScreens.h"
#include "mine/MineScreens.h"
#include "news/NewsScreens.h"
#include "search/SearchScreens.h"
#include "stars/StarScreens.h"
#include "trails/TrailScreens.h"

void registerApplicationScreens()
{
    registerCoreScreens();
    registerAccountScreens();
    registerTrailScreens();
    registerHomeScreens();
    registerNewsScreens();
    registerActivityScreens();
    registerLiveScreens();
    registerStarScreens();
    registerMineScreens();
    registerSearchScreens();
    registerDiscoverScreens();
}
