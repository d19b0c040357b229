// The trail detail and the follow-up lists its screen loads: performers (also of news and
// activities), join channels, related news, a recommended trail and activity; the highlights are
// HighlightActions'.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class TrailDetailActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);
};
