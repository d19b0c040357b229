// The star directory and a star's page: the whole directory of one region with a name filter,
// one star, its news, albums, video collections and fans.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class StarDirectoryActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);
};
