// The highlights of trails and activities, paged as the detail screens' strips and the media
// grid ask for them: generated pictures and the demo's MP4 videos.
#pragma once

#include "demo/actions/DemoContext.h"

#include <QString>

class ApiRouter;

class HighlightActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);

    // Highlights of most past trails and activities, and of the few with many more (more than
    // three pages of the grid).
    static constexpr int kHighlightsPerItem = 6;
    static constexpr int kManyHighlights = 40;
    static bool hasManyHighlights(const QString& id);
};
