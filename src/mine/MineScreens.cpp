/*
 * Tells the screen registry how to build each personal-centre screen from a route. Every factory
 * creates a new controller and copies what it needs from the route's id and extras. The registry
 * then returns it. Screens that take no inputs ignore the route.
 */
#include "mine/MineScreens.h"

#include "core/navigation/ScreenRegistry.h"
#include "mine/chat/FeedbackViewController.h"
#include "mine/friend/FriendViewController.h"
#include "mine/lists/FocusAndFansVC.h"
#include "mine/lists/MyActivityViewController.h"
#include "mine/lists/MyStarTraceViewController.h"
#include "mine/page/MyViewController.h"
#include "mine/tasks/TaskListVC.h"

void registerMineScreens()
{
    ScreenRegistry::registerFactory(Destination::Mine, [](const Route&) { return new MyViewController; });
    // The route id becomes the user id, and the extras supply the user-info id.
    ScreenRegistry::registerFactory(Destination::FriendPage, [](const Route& route) {
        auto* screen = new FriendViewController;
        screen->setUserId(route.id);
        screen->setUserInfoId(route.extras.userInfoId);
        return screen;
    });
    ScreenRegistry::registerFactory(Destination::TaskList, [](const Route&) { return new TaskListVC; });
    // The message type, sender and nickname are passed from the extras unchanged.
    ScreenRegistry::registerFactory(Destination::Feedback, [](const Route& route) {
        auto* screen = new FeedbackViewController;
        screen->setMsgType(route.extras.msgType);
        screen->setSender(route.extras.sender);
        screen->setNickName(route.extras.nickName);
        return screen;
    });
    // For the three list screens the route id is the user id, and the extras set the type and view
    // type.
    ScreenRegistry::registerFactory(Destination::FocusAndFans, [](const Route& route) {
        auto* screen = new FocusAndFansVC;
        screen->setType(route.extras.type);
        screen->setViewType(route.extras.viewType);
        screen->setUserId(route.id);
        return screen;
    });
    ScreenRegistry::registerFactory(Destination::MyStarTrace, [](const Route& route) {
        auto* screen = new MyStarTraceViewController;
        screen->setViewType(route.extras.viewType);
        screen->setUserId(route.id);
        return screen;
    });
    ScreenRegistry::registerFactory(Destination::MyActivity, [](const Route& route) {
        auto* screen = new MyActivityViewController;
        screen->setViewType(route.extras.viewType);
        screen->setUserId(route.id);
        return screen;
    });
}
