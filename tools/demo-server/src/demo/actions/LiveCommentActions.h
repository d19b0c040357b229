// A live room's comments and flowers. Comments list oldest first, paged by row offset, so that
// the room's barrage can page by running total: the room live today gains a comment every few
// seconds while the server runs, a replay holds a fixed set, an upcoming room none; the comments
// users send join the end. Flowers are counted per room.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class LiveCommentActions
{
public:
    static constexpr int kCommentSeconds = 4;

    static void registerIn(ApiRouter& router, const DemoContext& context);
};
