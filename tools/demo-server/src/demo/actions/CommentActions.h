// What the detail screens of trails, news and activities share: the comment list, publishing a
// comment, collecting the content and reporting a share.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class CommentActions
{
public:
    static constexpr int kMaxCommentLength = 500;

    static void registerIn(ApiRouter& router, const DemoContext& context);
};
