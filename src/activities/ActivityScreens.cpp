#include "activities/ActivityScreens.h"

#include "activities/ActivityDetailViewController.h"
#include "platform/ui/ViewControllerRegistry.h"

void registerActivityScreens()
{
    ViewControllerRegistry::registerClass(QStringLiteral("ActivityDetailViewController"), [] { return new ActivityDetailViewController; });
}
