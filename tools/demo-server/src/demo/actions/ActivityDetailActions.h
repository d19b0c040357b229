// The activity detail page: the full activity with the viewer's join state, and its prize winners.
// Its channels, performers, highlights, comments, collects and shares come from the actions of
// the lists, the trail detail and the comments.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class ActivityDetailActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);
};
