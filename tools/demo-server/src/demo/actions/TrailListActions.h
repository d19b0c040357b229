// The trail lists and the filter panel of the all-trails list (dates, categories, provinces,
// cities, hot cities), the home screen's trail lists and the user's collected trails.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class TrailListActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);
};
