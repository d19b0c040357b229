#pragma once

#include "platform/services/map/MapSearchError.h"
#include "platform/services/map/MapSearchResults.h"

class RouteSearch;

// What a RouteSearch tells its delegate: once per search sent, on the main thread, never inside the
// call that sent it. A search whose delegate is cleared (or destroyed) first reports nothing.
class RouteSearchDelegate
{
public:
    virtual ~RouteSearchDelegate() = default;
    virtual void onGetDrivingRouteResult(RouteSearch* search, const DrivingRouteResult& result, MapSearchError error) = 0;
};
