#include "account/AccountScreens.h"

#include "account/login/LoginViewController.h"
#include "core/navigation/ScreenRegistry.h"

void registerAccountScreens()
{
    ScreenRegistry::registerFactory(Destination::Login, [](const Route&) { return new LoginViewController; });
}
