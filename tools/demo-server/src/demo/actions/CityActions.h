// The city list of the profile's city picker: the hot cities, then the others by the initial
// letter of their names.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class CityActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);
};
