#include "account/AccountScreens.h"

#include "account/LoginViewController.h"
#include "platform/ui/ViewControllerRegistry.h"

void registerAccountScreens()
{
    ViewControllerRegistry::registerClass(QStringLiteral("LoginViewController"), [] { return new LoginViewController; });
}
