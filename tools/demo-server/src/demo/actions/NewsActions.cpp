/*
 * Serves the news channels, the news lists and a news item's detail, and builds a plain HTML
 * article page for an item. The lists filter the content store's news by type, sort them newest
 * first and page them. The detail adds links, the viewer's collected flag and up to three related
 * records. These are the item's trail, the first activity sharing one of its stars, and a
 * neighbouring item from neighbourOf. The article page uses that same neighbour for its
 * further-reading link.
 */
#include "demo/actions/NewsActions.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/RecordJson.h"
#include "demo/content/ContentStore.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/server/PublicUrls.h"

#include "demo/state/InteractionStore.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// The comics are news of their own type, listed by no channel.
const QString kComicsType = QStringLiteral("8");

// Newest first, optionally of one channel.
QJsonArray newsPage(const DemoContext& context, const ApiCall& call, const QString& typeId)
{
    // An empty typeId lists every item except the comics; any other value lists that type alone,
    // comics included.
    QList<NewsRecord> items;
    for (const NewsRecord& item : context.content.news()) {
        // The comics are listed only as themselves, never among all news.
        if (typeId.isEmpty() ? item.typeId != kComicsType : item.typeId == typeId)
            items << item;
    }
    // Stable, so items published at the same moment keep the store's order.
    std::stable_sort(items.begin(), items.end(), [](const NewsRecord& a, const NewsRecord& b) { return a.published > b.published; });
    const RecordJson json(context);
    QJsonArray page;
    for (const NewsRecord& item : PageWindow::from(call).apply(items))
        page.append(json.news(item));
    return page;
}

// Prefixed with PublicUrls::kBaseToken rather than a fixed host; articlePage replaces that token
// with "/" in its picture URLs.
QString articleAddress(const QString& id) { return PublicUrls::kBaseToken + QStringLiteral("article/") + id + QStringLiteral(".html"); }

// The next item of the same type, or of any other when the type has one item only.
const NewsRecord* neighbourOf(const ContentStore& content, const NewsRecord& item)
{
    const QList<NewsRecord>& all = content.news();
    qsizetype at = 0;
    // An item missing from the list leaves at equal to the size, so the walk below starts from the
    // list's second entry.
    while (at < all.size() && all.at(at).id != item.id)
        ++at;
    const NewsRecord* fallback = nullptr;
    // Walks the other items cyclically, starting from the next one. The first of the same type
    // wins; otherwise the very next item is used. E.g. with types [A, B, A], item 0 gets item 2,
    // and item 1 (B) falls back to item 2. A one-item list gives nullptr.
    for (qsizetype i = 1; i < all.size(); ++i) {
        const NewsRecord& other = all.at((at + i) % all.size());
        if (other.typeId == item.typeId)
            return &other;
        if (!fallback)
            fallback = &other;
    }
    return fallback;
}

// The first activity with one of the item's stars.
const ActivityRecord* activityOf(const ContentStore& content, const NewsRecord& item)
{
    // The store's order of activities decides the match, not the order of the item's stars.
    for (const ActivityRecord& activity : content.activities()) {
        for (const QString& star : item.starIds) {
            if (activity.starIds.contains(star))
                return &activity;
        }
    }
    return nullptr;
}

QJsonObject detailOf(const DemoContext& context, const NewsRecord& item, const QString& viewer)
{
    const RecordJson json(context);
    QJsonObject detail = json.news(item);
    detail.insert(QStringLiteral("linkUrl"), articleAddress(item.id));
    // The link is labelled with the source, or with the title when the source is empty.
    detail.insert(
        QStringLiteral("originalUrl"), PublicUrls::page(QStringLiteral("source/") + item.id, item.source.isEmpty() ? item.title : item.source));
    detail.insert(QStringLiteral("publishTime"), item.published.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    // Type "2" is news, the same code the notices use for collected news.
    detail.insert(QStringLiteral("isCollect"), context.interactions.isCollected(viewer, QStringLiteral("2"), item.id) ? 1 : 0);
    detail.insert(QStringLiteral("shareUrl"), PublicUrls::page(QStringLiteral("news/") + item.id, item.title));
    // Each relation is one object, or an empty one when there is none.
    const TrailRecord* trail = context.content.trail(item.starTrailId);
    detail.insert(QStringLiteral("relationStarTrail"), trail ? json.trail(*trail, viewer) : QJsonObject());
    const ActivityRecord* activity = activityOf(context.content, item);
    detail.insert(QStringLiteral("relationAct"), activity ? json.activity(*activity, viewer) : QJsonObject());
    const NewsRecord* other = neighbourOf(context.content, item);
    detail.insert(QStringLiteral("relationNews"), other ? json.news(*other) : QJsonObject());
    return detail;
}

} // namespace

QString NewsActions::articlePage(const ContentStore& content, const QString& id)
{
    // An unknown id gives an empty string. Title and summary are HTML-escaped before entering the
    // page.
    const NewsRecord* item = content.newsItem(id);
    if (!item)
        return {};
    const QString title = item->title.toHtmlEscaped();
    const QString summary = item->summary.toHtmlEscaped();
    const QString picture = QStringLiteral("<p><img src=\"%1\" alt=\"\"></p>");
    // Each n gives a distinct picture from the item's id; replacing kBaseToken with "/" makes the
    // URL relative to the serving host.
    const auto pictureOf = [&](int n) {
        return picture.arg(PublicUrls::picture(QStringLiteral("article"), item->id + QStringLiteral("-%1").arg(n), item->title.left(8), 640, 400)
                               .replace(PublicUrls::kBaseToken, QStringLiteral("/")));
    };
    const NewsRecord* other = neighbourOf(content, *item);
    const QString link
        = other ? QStringLiteral("<p>延伸阅读：<a id=\"next\" href=\"/article/%1.html\">%2</a></p>").arg(other->id, other->title.toHtmlEscaped())
                : QString();
    QString paragraphs;
    // Four equal copies of the summary, so splitting the text at size / 2 falls exactly between
    // the second and third copy. Each picture therefore follows two paragraphs.
    for (int i = 0; i < 4; ++i)
        paragraphs += QStringLiteral("<p>%1</p>").arg(summary);
    // The multi-argument arg fills %1 to %5 in one pass, so a "%" inside inserted text is never
    // read as a placeholder.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
                          "<title>%1</title><style>body{font-family:sans-serif;margin:12px;color:#333;font-size:16px;line-height:1.6}"
                          "img{width:100%;height:auto;display:block}a{color:#00377f}</style></head><body>%2%3%4%5</body></html>")
        .arg(title, paragraphs.left(paragraphs.size() / 2), pictureOf(1), paragraphs.mid(paragraphs.size() / 2) + pictureOf(2), link);
}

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

    // An empty type lists all news except the comics.
    router.add(QStringLiteral("QueryAllNewsList"), [context](const ApiCall& call) { return Envelope::ok(newsPage(context, call, {})); });

    router.add(QStringLiteral("QueryNewsListByType"), [context](const ApiCall& call) {
        const QString typeId = call.param(QStringLiteral("newsTypeId"));
        // Comics are accepted by type even though no channel carries them; an empty or unknown
        // channel is refused.
        if (typeId.isEmpty() || (typeId != kComicsType && context.content.newsChannelName(typeId).isEmpty()))
            return Envelope::failure(QStringLiteral("资讯分类不存在"));
        return Envelope::ok(newsPage(context, call, typeId));
    });

    router.add(QStringLiteral("QueryNewsDetail"), [context](const ApiCall& call) {
        const NewsRecord* item = context.content.newsItem(call.param(QStringLiteral("newsInfoId")));
        if (!item)
            return Envelope::failure(QStringLiteral("资讯不存在"));
        return Envelope::ok(detailOf(context, *item, call.userId));
    });
}
