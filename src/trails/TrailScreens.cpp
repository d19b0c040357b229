#include "trails/TrailScreens.h"

#include "platform/ui/ViewControllerRegistry.h"
#include "trails/detail/TraceDetailViewController.h"
#include "trails/itinerary/TravelViewController.h"
#include "trails/list/AllStarTrailViewController.h"

void registerTrailScreens()
{
    ViewControllerRegistry::registerClass(QStringLiteral("TraceDetailViewController"), [] { return new TraceDetailViewController; });
    ViewControllerRegistry::registerClass(QStringLiteral("TravelViewController"), [] { return new TravelViewController; });
    ViewControllerRegistry::registerClass(QStringLiteral("AllStarTrailViewController"), [] { return new AllStarTrailViewController; });
}
