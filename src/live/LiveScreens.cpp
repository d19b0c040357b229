#include "live/LiveScreens.h"

#include "live/UserLiveDetailViewController.h"
#include "platform/ui/ViewControllerRegistry.h"

void registerLiveScreens()
{
    ViewControllerRegistry::registerClass(QStringLiteral("UserLiveDetailViewController"), [] { return new UserLiveDetailViewController; });
}
