#include "account/AccountScreens.h"

#include "account/LoginViewController.h"
#include "core/navigation/ScreenRegistry.h"

void registerAccountScreens()
{
    ScreenRegistry::registerFactory(Destination::Login, [](const Route&) { return new LoginViewController; });
}
