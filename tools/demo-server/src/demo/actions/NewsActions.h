// News channels, the news lists (all news, news of one channel, the comics and the star movie
// group and activity lists), a news item's detail with its relations, and its article page.
#pragma once

#include "demo/actions/DemoContext.h"

#include <QString>

class ApiRouter;
class ContentStore;

class NewsActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);
    // The article page of a news item (text, two generated pictures, a link to another article),
    // or the empty text for an unknown id.
    static QString articlePage(const ContentStore& content, const QString& id);
};
