#pragma once

#include "platform/services/map/MapSearchError.h"
#include "platform/services/map/MapSearchResults.h"

class GeoCodeSearch;

// What a GeoCodeSearch tells its delegate: once per search sent, on the main thread, never inside the
// call that sent it. A search whose delegate is cleared (or destroyed) first reports nothing.
class GeoCodeSearchDelegate
{
public:
    virtual ~GeoCodeSearchDelegate() = default;
    virtual void onGetReverseGeoCodeResult(GeoCodeSearch* search, const ReverseGeoCodeResult& result, MapSearchError error) = 0;
};
