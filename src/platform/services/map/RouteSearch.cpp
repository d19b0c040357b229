/*
 * Sends a driving-route search between the option's two locations to MapFixtures::shared(), which
 * may refuse it. The answer is posted as a queued call, so it arrives after this returns and
 * reaches only a delegate still set at that time.
 */
#include "platform/services/map/RouteSearch.h"

#include "platform/services/map/MapFixtures.h"

RouteSearch::RouteSearch(QObject* parent)
    : QObject(parent)
{
}

bool RouteSearch::drivingSearch(const DrivingRoutePlanOption& option)
{
    if (MapFixtures::shared().refusesToSend(MapFixtures::Search::DrivingRoute))
        return false;
    const auto [result, error] = MapFixtures::shared().drivingRoute(option.from.location, option.to.location);
    QMetaObject::invokeMethod(
        this,
        [this, result = result, error = error] {
            if (RouteSearchDelegate* target = m_delegate.get())
                target->onGetDrivingRouteResult(this, result, error);
        },
        Qt::QueuedConnection);
    return true;
}
