#include "mine/MineScreens.h"

#include "core/navigation/ScreenRegistry.h"
#include "mine/FriendViewController.h"
#include "mine/MyViewController.h"
#include "mine/TaskListVC.h"

void registerMineScreens()
{
    ScreenRegistry::registerFactory(Destination::Mine, [](const Route&) { return new MyViewController; });
    ScreenRegistry::registerFactory(Destination::FriendPage, [](const Route& route) {
        auto* screen = new FriendViewController;
        screen->setUserId(route.id);
        return screen;
    });
    ScreenRegistry::registerFactory(Destination::TaskList, [](const Route&) { return new TaskListVC; });
}
