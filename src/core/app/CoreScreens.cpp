#include "core/app/CoreScreens.h"

#include "platform/ui/ViewControllerRegistry.h"

void registerCoreScreens()
{
}
