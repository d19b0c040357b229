#include "demo/actions/NewsActions.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/RecordJson.h"
#include "demo/content/ContentStore.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/server/PublicUrls.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// Newest first, optionally of one channel.
QJsonArray newsPage(const DemoContext& context, const ApiCall& call, const QString& typeId)
{
    QList<NewsRecord> items;
    for (const NewsRecord& item : context.content.news()) {
        if (typeId.isEmpty() || item.typeId == typeId)
            items << item;
    }
    std::stable_sort(items.begin(), items.end(), [](const NewsRecord& a, const NewsRecord& b) { return a.published > b.published; });
    const RecordJson json(context);
    QJsonArray page;
    for (const NewsRecord& item : PageWindow::from(call).apply(items))
        page.append(json.news(item));
    return page;
}

} // namespace

void NewsActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryNewsTypeList"), [context](const ApiCall&) {
        QJsonArray channels;
        for (const NewsChannel& channel : context.content.newsChannels()) {
            channels.append(QJsonObject{ { QStringLiteral("newsTypeId"), channel.id }, { QStringLiteral("newsTypeName"), channel.name },
                { QStringLiteral("isRecommend"), channel.isRecommend ? 1 : 0 },
                { QStringLiteral("imageUrl"),
                    PublicUrls::picture(QStringLiteral("channel"), QStringLiteral("news") + channel.id, channel.name.left(2), 120, 120) } });
        }
        return Envelope::ok(channels);
    });

    router.add(QStringLiteral("QueryAllNewsList"), [context](const ApiCall& call) { return Envelope::ok(newsPage(context, call, {})); });

    router.add(QStringLiteral("QueryNewsListByType"), [context](const ApiCall& call) {
        const QString typeId = call.param(QStringLiteral("newsTypeId"));
        if (typeId.isEmpty() || context.content.newsChannelName(typeId).isEmpty())
            return Envelope::failure(QStringLiteral("资讯分类不存在"));
        return Envelope::ok(newsPage(context, call, typeId));
    });
}
