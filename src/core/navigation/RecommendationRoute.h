#pragma once

#include <optional>

#include "core/navigation/Route.h"

struct RecommendModel;

// Where a tap on a recommendation leads (the launch advertisement, a home banner or a
// recommended item), by its `relevanceType` read as an integer: 0 an activity, 1 a star trail,
// 2 a news item, 4 a web page (`relevanceURL` under the record's `title`), 6 a live room, each
// but the web page by `relevanceID`. The launch advertisement opens type 3 as a web page too; the
// home screen opens nothing for it.
class RecommendationRoute
{
public:
    enum class Place {
        LaunchAdvertisement,
        HomeScreen,
    };

    // The route of a tap, or none when the type leads nowhere.
    static std::optional<Route> of(const RecommendModel& model, Place place);
};
