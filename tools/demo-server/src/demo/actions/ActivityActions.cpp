/*
 * Registers the activity routes: the full activity list, an activity's join channels, and the
 * activities a user has collected or joined. Each list route builds a QList<ActivityRecord> from
 * context.content, then hands it to activityPage. activityPage cuts the requested page with
 * PageWindow and renders each item for the calling user with RecordJson.
 */
#include "demo/actions/ActivityActions.h"
#include "demo/content/ChinaTime.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/RecordJson.h"
#include "demo/content/ContentStore.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/state/InteractionStore.h"
#include "demo/state/JoinStore.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// The page is cut before any JSON is built, so only the records on the requested page are
// rendered.
QJsonArray activityPage(const DemoContext& context, const QList<ActivityRecord>& activities, const ApiCall& call)
{
    const RecordJson json(context);
    QJsonArray page;
    for (const ActivityRecord& activity : PageWindow::from(call).apply(activities))
        page.append(json.activity(activity, call.userId));
    return page;
}

// Falls back to the caller's own userId. Both can be empty when no one is logged in.
QString listOwner(const ApiCall& call)
{
    const QString other = call.param(QStringLiteral("userId"));
    return other.isEmpty() ? call.userId : other;
}

} // namespace

void ActivityActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    // Coming activities first, soonest first; then the ended ones, latest first.
    router.add(QStringLiteral("QueryActList"), [context](const ApiCall& call) {
        QList<ActivityRecord> activities = context.content.activities();
        const QDate today = context.today();
        std::stable_sort(activities.begin(), activities.end(), [&today](const ActivityRecord& a, const ActivityRecord& b) {
            // An activity that begins today is not ended, because only dates before today count.
            const bool aEnded = a.begin.date() < today;
            const bool bEnded = b.begin.date() < today;
            if (aEnded != bEnded)
                return !aEnded;
            // Example with today on the 10th and activities on the 5th, 8th, 12th and 15th: the
            // order is 12, 15, 8, 5. stable_sort keeps the content order for equal begin times.
            return aEnded ? a.begin > b.begin : a.begin < b.begin;
        });
        return Envelope::ok(activityPage(context, activities, call));
    });

    router.add(QStringLiteral("QueryActChannelList"), [context](const ApiCall& call) {
        QJsonArray channels;
        // An unknown actId gives an ok reply with an empty array, not a failure.
        if (const ActivityRecord* activity = context.content.activity(call.param(QStringLiteral("actId")))) {
            const RecordJson json(context);
            for (const QJsonValue& value : activity->channels)
                channels.append(json.joinChannel(value.toObject()));
        }
        return Envelope::ok(channels);
    });

    // Another user's lists name him by `userId`; an empty one means the logged-in user's own.
    router.add(QStringLiteral("QueryUserCollectAct"), [context](const ApiCall& call) {
        const QString owner = listOwner(call);
        if (owner.isEmpty())
            return Envelope::expired(QStringLiteral("请先登录"));
        QList<ActivityRecord> collected;
        // Ids whose activity is no longer in the content are skipped before paging, so every page
        // counts only activities that still exist. The order follows collectedIds.
        for (const QString& id : context.interactions.collectedIds(owner, QStringLiteral("0"))) {
            if (const ActivityRecord* activity = context.content.activity(id))
                collected << *activity;
        }
        return Envelope::ok(activityPage(context, collected, call));
    });

    router.add(QStringLiteral("QueryUserJoinAct"), [context](const ApiCall& call) {
        const QString owner = listOwner(call);
        if (owner.isEmpty())
            return Envelope::expired(QStringLiteral("请先登录"));
        QList<ActivityRecord> joined;
        // As with collected activities, ids of missing activities are dropped before paging. The
        // order follows joinedActIds.
        for (const QString& id : context.joins.joinedActIds(owner)) {
            if (const ActivityRecord* activity = context.content.activity(id))
                joined << *activity;
        }
        return Envelope::ok(activityPage(context, joined, call));
    });
}
