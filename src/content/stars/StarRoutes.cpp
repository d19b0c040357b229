// The routes that hand star and highlight records to their screens; declared with the other routes,
// defined here beside the records so that any area can build them.
#include "core/navigation/Route.h"
#include "content/stars/records/HighlightsModel.h"
#include "content/stars/records/StarModel.h"

Route Route::performers(const QList<StarModel>& performerAry)
{
    Route route = to(Destination::Performers);
    route.extras.records = QVariant::fromValue(performerAry);
    return route;
}

Route Route::imageDetail(const QList<HighlightsModel>& mediaAry, int position)
{
    Route route = to(Destination::ImageDetail);
    route.extras.records = QVariant::fromValue(mediaAry);
    route.extras.position = position;
    return route;
}
