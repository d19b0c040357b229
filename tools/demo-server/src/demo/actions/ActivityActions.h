// The activity lists: all activities and the user's collected ones.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class ActivityActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);
};
