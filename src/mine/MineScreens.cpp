#include "mine/MineScreens.h"

#include "core/navigation/ScreenRegistry.h"
#include "mine/FeedbackViewController.h"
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
    ScreenRegistry::registerFactory(Destination::Feedback, [](const Route& route) {
        auto* screen = new FeedbackViewController;
        screen->setMsgType(route.extras.msgType);
        screen->setSender(route.extras.sender);
        screen->setNickName(route.extras.nickName);
        return screen;
    });
}
