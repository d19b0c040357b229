#include "trails/TrailScreens.h"

#include "platform/ui/ViewControllerRegistry.h"

void registerTrailScreens()
{
}
