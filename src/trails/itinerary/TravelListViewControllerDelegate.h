#pragma once

#include "trails/records/StarTravelModel.h"

class TravelListViewController;

// What a month list tells the itinerary screen: the trip to show as the star's latest, after each
// load that brought trips.
class TravelListViewControllerDelegate
{
public:
    virtual ~TravelListViewControllerDelegate() = default;

    virtual void travelListViewControllerGetFirstTravel(TravelListViewController* list, const StarTravelModel& travel) {}
};
