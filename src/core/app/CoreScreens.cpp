#include "core/app/CoreScreens.h"

#include "core/web/WebViewController.h"
#include "platform/ui/ViewControllerRegistry.h"

void registerCoreScreens()
{
    ViewControllerRegistry::registerClass(QStringLiteral("WebViewController"), [] { return new WebViewController; });
}
