// News channels and the news lists (all news, news of one channel).
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class NewsActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);
};
