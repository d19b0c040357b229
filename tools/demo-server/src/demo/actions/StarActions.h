// Stars and following: the follow guide, followed stars, following a star or a user, and a
// star's itinerary (its months and the trips of one month).
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class StarActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);
};
