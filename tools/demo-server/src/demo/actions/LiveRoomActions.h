// A live room: its detail and its image-and-text posts. The room live today gains a post every
// 20 seconds while the server runs; the others hold a fixed set.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class LiveRoomActions
{
public:
    static constexpr int kPostSeconds = 20;

    static void registerIn(ApiRouter& router, const DemoContext& context);
};
