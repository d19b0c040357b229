// Discovery: the recommended trail of the discover hub with the user's task progress, and the
// merchandise grid, each item with its picture and a shop page of its own.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class DiscoverActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);
};
