// Search: the hot keywords (counted from the searches this server has seen) and the keyword
// search over trails, news and activities.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class SearchActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);
};
