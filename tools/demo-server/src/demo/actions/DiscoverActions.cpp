/*
 * Serves the discover hub: the recommended trail together with the user's point-task progress, and
 * a paged merchandise grid built from the content store's merchandise entries with generated
 * pictures and shop pages.
 */
#include "demo/actions/DiscoverActions.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/PointTasks.h"
#include "demo/actions/RecordJson.h"
#include "demo/actions/TrailQuery.h"
#include "demo/content/ContentStore.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/server/PublicUrls.h"

#include <QJsonArray>

void DiscoverActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryAnLiStarTrail"), [context](const ApiCall& call) {
        // The first trail still to come is the one recommended.
        QJsonObject recommended;
        // Trails are scanned in the content store's order, so the first one in that order not yet
        // over wins, which need not be the soonest.
        for (const TrailRecord& trail : context.content.trails()) {
            if (!TrailQuery::isOver(trail, context.now())) {
                recommended = RecordJson(context).trail(trail, call.userId);
                break;
            }
        }
        // The user's tasks done in full; guests have none.
        const int done = PointTasks::doneCount(context, call.userId);
        // Progress is "done/total": 2 tasks done shows "2/" followed by PointTasks::kTaskCount.
        const QJsonObject extras{ { QStringLiteral("pointTaks"), QStringLiteral("%1/%2").arg(done).arg(PointTasks::kTaskCount) } };
        // When every trail is over the data is null, while the progress still arrives in the
        // extras.
        return Envelope::ok(recommended.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(recommended), extras);
    });

    router.add(QStringLiteral("QueryHobbyList"), [context](const ApiCall& call) {
        QList<QJsonObject> items;
        for (const QJsonValue& value : context.content.merchandise()) {
            const QJsonObject item = value.toObject();
            const QString id = item.value(QStringLiteral("id")).toString();
            const QString title = item.value(QStringLiteral("title")).toString();
            items << QJsonObject{ { QStringLiteral("imgUrl"), PublicUrls::picture(QStringLiteral("goods"), id, title, 400, 400) },
                { QStringLiteral("title"), title }, { QStringLiteral("price"), item.value(QStringLiteral("price")) },
                { QStringLiteral("linkUrl"), PublicUrls::page(QStringLiteral("shop-") + id, QStringLiteral("澜叶商城 · ") + title) } };
        }
        QJsonArray page;
        // Here 20 is passed to PageWindow::from, while the other lists call it with the request
        // alone.
        for (const QJsonObject& item : PageWindow::from(call, 20).apply(items))
            page.append(item);
        return Envelope::ok(page);
    });
}
