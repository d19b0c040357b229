/*
 * Maps a recommendation record to a route by its integer type; type 3 opens only from the launch
 * advertisement.
 */
#include "core/navigation/RecommendationRoute.h"

#include "core/records/RecommendModel.h"
#include "platform/foundation/JsonText.h"

std::optional<Route> RecommendationRoute::of(const RecommendModel& model, Place place)
{
    switch (JsonText::integerFromText(model.relevanceType)) {
    case 0:
        return Route::activityDetail(model.relevanceID);
    case 1:
        return Route::trailDetail(model.relevanceID);
    case 2:
        return Route::newsDetail(model.relevanceID);
    case 3:
        // The home screen gets no route for type 3, so a tap there opens nothing.
        if (place != Place::LaunchAdvertisement)
            return std::nullopt;
        return Route::webPage(model.relevanceURL, model.title);
    case 4:
        return Route::webPage(model.relevanceURL, model.title);
    case 6:
        return Route::liveRoom(model.relevanceID);
    // Any other number, type 5 included, leads nowhere.
    default:
        return std::nullopt;
    }
}
