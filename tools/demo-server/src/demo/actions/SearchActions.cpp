/*
 * Registers the hot-keyword list and the keyword searches over trails, news and activities on the
 * router. Each search handler reads the keyword once through searchedKeyword, which also feeds the
 * hot-keyword counts in the interaction store. It then filters one content list by a
 * case-insensitive substring match over a few text fields and returns one page of JSON records.
 */
#include "demo/actions/SearchActions.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/RecordJson.h"
#include "demo/actions/TrailQuery.h"
#include "demo/content/ContentStore.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/state/InteractionStore.h"

#include <QJsonArray>

namespace {

// True as soon as any field holds the keyword as a case-insensitive substring; an empty field list
// gives false.
bool mentions(const QStringList& fields, const QString& keyword)
{
    for (const QString& field : fields) {
        if (field.contains(keyword, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The keyword of a search; a first page counts as one search for the hot keywords.
QString searchedKeyword(const DemoContext& context, const ApiCall& call)
{
    // The keyword is cut to 40 characters before it is counted or matched.
    const QString keyword = call.param(QStringLiteral("keyword")).left(40);
    // Only a request for the first page is counted, so paging further through the same results
    // does not inflate the hot keywords; an empty keyword is never counted.
    if (!keyword.isEmpty() && PageWindow::from(call).start == 0)
        context.interactions.noteSearch(keyword);
    return keyword;
}

} // namespace

void SearchActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryHeatSearchKeyWords"), [context](const ApiCall& call) {
        QJsonArray page;
        // Up to 20 keywords per page by default, in the order the interaction store gives them.
        for (const KeywordRecord& keyword : PageWindow::from(call, 20).apply(context.interactions.hotKeywords())) {
            page.append(QJsonObject{ { QStringLiteral("keyId"), keyword.id }, { QStringLiteral("keyName"), keyword.name },
                { QStringLiteral("keyChannel"), keyword.channel }, { QStringLiteral("searchNum"), keyword.searchNum } });
        }
        return Envelope::ok(page);
    });

    router.add(QStringLiteral("SearchStarTrailByKeyword"), [context](const ApiCall& call) {
        const QString keyword = searchedKeyword(context, call);
        const RecordJson json(context);
        QList<TrailRecord> found;
        for (const TrailRecord& trail : context.content.trails()) {
            // The fields a trail is matched on: its title, its stars' names, city, province,
            // address and category name.
            const QStringList fields{ trail.title, json.starNames(trail.starIds), trail.cityName, trail.provinceName, trail.address,
                context.content.categoryName(trail.typeId) };
            // With an empty keyword nothing matches, so the search answers an empty list rather
            // than every trail.
            if (!keyword.isEmpty() && mentions(fields, keyword))
                found << trail;
        }
        // Matches are put in list order before paging, so pages stay stable across requests.
        TrailQuery::sortForList(found);
        QJsonArray page;
        for (const TrailRecord& trail : PageWindow::from(call).apply(found))
            page.append(json.trail(trail, call.userId));
        return Envelope::ok(page);
    });

    router.add(QStringLiteral("SearchNewsByKeyword"), [context](const ApiCall& call) {
        const QString keyword = searchedKeyword(context, call);
        const RecordJson json(context);
        QList<NewsRecord> found;
        for (const NewsRecord& item : context.content.news()) {
            // News is matched on its title, its stars' names and its summary; an empty keyword
            // again yields nothing.
            if (!keyword.isEmpty() && mentions({ item.title, json.starNames(item.starIds), item.summary }, keyword))
                found << item;
        }
        QJsonArray page;
        for (const NewsRecord& item : PageWindow::from(call).apply(found))
            page.append(json.news(item));
        return Envelope::ok(page);
    });

    router.add(QStringLiteral("SearchActByKeyword"), [context](const ApiCall& call) {
        const QString keyword = searchedKeyword(context, call);
        const RecordJson json(context);
        QList<ActivityRecord> found;
        for (const ActivityRecord& activity : context.content.activities()) {
            // Activities are matched on their title, their stars' names and their city.
            if (!keyword.isEmpty() && mentions({ activity.title, json.starNames(activity.starIds), activity.cityName }, keyword))
                found << activity;
        }
        QJsonArray page;
        for (const ActivityRecord& activity : PageWindow::from(call).apply(found))
            page.append(json.activity(activity, call.userId));
        return Envelope::ok(page);
    });
}
