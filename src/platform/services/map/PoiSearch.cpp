/*
 * Sends a nearby search to MapFixtures::shared(), which may refuse it or hand back its result and
 * error at once. The answer is posted as a queued call, so it runs after this returns and reaches
 * only a delegate still set at that time.
 */
#include "platform/services/map/PoiSearch.h"

#include "platform/services/map/MapFixtures.h"

PoiSearch::PoiSearch(QObject* parent)
    : QObject(parent)
{
}

bool PoiSearch::poiSearchNearBy(const NearbySearchOption& option)
{
    if (MapFixtures::shared().refusesToSend(MapFixtures::Search::Nearby))
        return false;
    const auto [result, error] = MapFixtures::shared().nearby(option.location, option.keyword, option.pageIndex, option.pageCapacity);
    QMetaObject::invokeMethod(
        this,
        [this, result = result, error = error] {
            if (PoiSearchDelegate* target = m_delegate.get())
                target->onGetPoiResult(this, result, error);
        },
        Qt::QueuedConnection);
    return true;
}
