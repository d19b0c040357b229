/*
 * Maps the login, profile editor and settings destinations to factories that build a new screen on
 * each call. Only the settings factory reads its route: it copies the three account ids from the
 * route's extras onto the screen before returning it.
 */
#include "account/AccountScreens.h"

#include "account/edit/EditViewController.h"
#include "account/login/LoginViewController.h"
#include "account/settings/SetViewController.h"
#include "core/navigation/ScreenRegistry.h"

void registerAccountScreens()
{
    ScreenRegistry::registerFactory(Destination::Login, [](const Route&) { return new LoginViewController; });
    ScreenRegistry::registerFactory(Destination::ProfileEditor, [](const Route&) { return new EditViewController; });
    ScreenRegistry::registerFactory(Destination::Settings, [](const Route& route) {
        auto* screen = new SetViewController;
        screen->setWeixinId(route.extras.weixinId);
        screen->setWeiboId(route.extras.weiboId);
        screen->setQqId(route.extras.qqId);
        return screen;
    });
}
