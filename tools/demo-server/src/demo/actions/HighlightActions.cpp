/*
 * Builds paged highlight grids for trails and activities. Both handlers resolve the item in the
 * content store and pass its id, a short label and its start time to highlights(). That function
 * generates the whole list in memory and lets PageWindow cut out the requested page. An unknown
 * item answers an empty list, not a failure.
 */
#include "demo/actions/HighlightActions.h"
#include "demo/content/ChinaTime.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/RecordJson.h"
#include "demo/content/ContentStore.h"
#include "demo/media/StreamStore.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/server/PublicUrls.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace {

// Pictures of what already happened: a trail or activity of the future has none yet.
QJsonArray highlights(const QString& idKey, const QString& id, const QString& label, const QDateTime& start, const ApiCall& call)
{
    QList<QJsonObject> all;
    // An item starting after now has no highlights, so every page of it is empty.
    if (start <= ChinaTime::now()) {
        const int count = HighlightActions::hasManyHighlights(id) ? HighlightActions::kManyHighlights : HighlightActions::kHighlightsPerItem;
        for (int i = 1; i <= count; ++i) {
            // Union ids append a two-digit index: item "2043" gives "204301" up to "204340".
            const QString unionId = QStringLiteral("%1%2").arg(id).arg(i, 2, 10, QLatin1Char('0'));
            // Every third item is a video, taking the demo's clips in turn: its picture is the
            // still shown in the grid.
            const bool video = i % 3 == 0;
            // For video positions 3, 6, 9 and on this gives clips 1, 2, 3 and on, wrapping after
            // StreamStore::kHighlights; picture positions ignore it.
            const int clip = (i / 3 - 1) % StreamStore::kHighlights + 1;
            // unionType is true for a picture and false for a video.
            all << QJsonObject{ { QStringLiteral("unionId"), unionId }, { QStringLiteral("unionType"), !video }, { idKey, id },
                { QStringLiteral("video"), video ? PublicUrls::stream(StreamStore::highlight(clip)) : QString() },
                { QStringLiteral("img"), PublicUrls::picture(QStringLiteral("photo"), unionId, QStringLiteral("%1 %2").arg(label).arg(i), 800, 600) },
                { QStringLiteral("isPlay"), 0 } };
        }
    }
    QJsonArray page;
    for (const QJsonObject& object : PageWindow::from(call).apply(all))
        page.append(object);
    return page;
}

} // namespace

bool HighlightActions::hasManyHighlights(const QString& id)
{
    // The trail with every section, another trail and the first activity.
    return id == QLatin1String("2043") || id == QLatin1String("2033") || id == QLatin1String("3001");
}

void HighlightActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryStarTrailMultimediaList"), [context](const ApiCall& call) {
        const TrailRecord* trail = context.content.trail(call.param(QStringLiteral("starTrailInfo")));
        if (!trail)
            return Envelope::ok(QJsonArray());
        // The label is the first star's name, the text before the first comma of the joined names.
        return Envelope::ok(highlights(QStringLiteral("starTrailId"), trail->id,
            RecordJson(context).starNames(trail->starIds).section(QLatin1Char(','), 0, 0), trail->start, call));
    });

    router.add(QStringLiteral("QueryActMultimediaList"), [context](const ApiCall& call) {
        const ActivityRecord* activity = context.content.activity(call.param(QStringLiteral("actId")));
        if (!activity)
            return Envelope::ok(QJsonArray());
        // The label is the first six characters of the activity's title.
        return Envelope::ok(highlights(QStringLiteral("actId"), activity->id, activity->title.left(6), activity->begin, call));
    });
}
