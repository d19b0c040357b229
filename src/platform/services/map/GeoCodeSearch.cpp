/*
 * Answers reverse geocoding from the shared map fixtures and hands the result to the delegate
 * later, through a queued call.
 */
#include "platform/services/map/GeoCodeSearch.h"

#include "platform/services/map/MapFixtures.h"

GeoCodeSearch::GeoCodeSearch(QObject* parent)
    : QObject(parent)
{
}

bool GeoCodeSearch::reverseGeoCode(const LocationCoordinate& coordinate)
{
    // A refused send returns false and queues nothing, so no answer ever follows.
    if (MapFixtures::shared().refusesToSend(MapFixtures::Search::ReverseGeoCode))
        return false;
    const auto [result, error] = MapFixtures::shared().reverseGeoCode(coordinate);
    // Queued with this object as context: the delegate is never called inside reverseGeoCode, the
    // call is dropped if the search is destroyed first, and the delegate is read only when the
    // call runs.
    QMetaObject::invokeMethod(
        this,
        [this, result = result, error = error] {
            if (GeoCodeSearchDelegate* target = m_delegate.get())
                target->onGetReverseGeoCodeResult(this, result, error);
        },
        Qt::QueuedConnection);
    return true;
}
