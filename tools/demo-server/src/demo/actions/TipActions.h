// Fans' tips: sending one in (a form POST) and the user's own tips.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class TipActions
{
public:
    static constexpr int kMaxTipLength = 1000;

    static void registerIn(ApiRouter& router, const DemoContext& context);
};
