#pragma once

#include "platform/services/map/MapSearchError.h"
#include "platform/services/map/MapSearchResults.h"

class PoiSearch;

// What a PoiSearch tells its delegate: once per search sent, on the main thread, never inside the
// call that sent it. A search whose delegate is cleared (or destroyed) first reports nothing.
class PoiSearchDelegate
{
public:
    virtual ~PoiSearchDelegate() = default;
    virtual void onGetPoiResult(PoiSearch* search, const PoiResult& result, MapSearchError error) = 0;
};
