// The live list and subscribing to an upcoming room.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class LiveActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);
};
