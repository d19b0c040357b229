/*
 * Registers the trail detail screen and the lists it loads after it. The detail actions give the
 * trail itself, the stars of a trail, activity or news item, and the trail's join channels. The
 * related actions give news about the trail or its stars, one recommended coming trail and one
 * activity. They match by trail id or by shared stars through sharesStar, reading only the content
 * store.
 */
#include "demo/actions/TrailDetailActions.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/RecordJson.h"
#include "demo/actions/TrailQuery.h"
#include "demo/content/ContentStore.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// True when at least one star id appears in both lists; false if either is empty.
bool sharesStar(const QStringList& a, const QStringList& b)
{
    return std::any_of(a.cbegin(), a.cend(), [&b](const QString& id) { return b.contains(id); });
}

// The stars of a trail ("0"), an activity ("1") or a news item ("2").
QStringList performerIds(const ContentStore& content, const QString& unionId, const QString& type)
{
    // An unknown type or id gives no stars, so the performer list answers empty instead of
    // failing.
    if (type == QLatin1String("0")) {
        const TrailRecord* trail = content.trail(unionId);
        return trail ? trail->starIds : QStringList();
    }
    if (type == QLatin1String("1")) {
        const ActivityRecord* activity = content.activity(unionId);
        return activity ? activity->starIds : QStringList();
    }
    if (type == QLatin1String("2")) {
        const NewsRecord* item = content.newsItem(unionId);
        return item ? item->starIds : QStringList();
    }
    return {};
}

void registerDetail(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryStarTrailDetail"), [context](const ApiCall& call) {
        const TrailRecord* trail = context.content.trail(call.param(QStringLiteral("starTrailInfoId")));
        if (!trail)
            return Envelope::failure(QStringLiteral("该星踪不存在或已下线"));
        return Envelope::ok(RecordJson(context).trailDetail(*trail, call.userId));
    });

    router.add(QStringLiteral("QueryAcessStarInfos"), [context](const ApiCall& call) {
        const RecordJson json(context);
        QJsonArray stars;
        // Star ids missing from the content are skipped.
        for (const QString& id : performerIds(context.content, call.param(QStringLiteral("unionId")), call.param(QStringLiteral("type")))) {
            if (const StarRecord* star = context.content.star(id))
                stars.append(json.star(*star, call.userId));
        }
        return Envelope::ok(stars);
    });

    router.add(QStringLiteral("QueryStarTrailChannelList"), [context](const ApiCall& call) {
        QJsonArray channels;
        // An unknown trail gives an empty channel list rather than a failure.
        if (const TrailRecord* trail = context.content.trail(call.param(QStringLiteral("starTrailInfoId")))) {
            const RecordJson json(context);
            for (const QJsonValue& value : trail->channels)
                channels.append(json.joinChannel(value.toObject()));
        }
        return Envelope::ok(channels);
    });
}

void registerRelated(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryStarTrailOfNewsById"), [context](const ApiCall& call) {
        const QString id = call.param(QStringLiteral("starTrailId"));
        const TrailRecord* trail = context.content.trail(id);
        QList<NewsRecord> related;
        for (const NewsRecord& item : context.content.news()) {
            // News counts as related when it names this trail or shares a star with it; an unknown
            // trail gives an empty list.
            if (trail && (item.starTrailId == id || sharesStar(item.starIds, trail->starIds)))
                related << item;
        }
        const RecordJson json(context);
        QJsonArray page;
        for (const NewsRecord& item : PageWindow::from(call).apply(related))
            page.append(json.news(item));
        return Envelope::ok(page);
    });

    // One trail object: the next coming trail of one of the same stars, else the next coming one.
    router.add(QStringLiteral("QueryRecStarTrailList"), [context](const ApiCall& call) {
        const TrailRecord* trail = context.content.trail(call.param(QStringLiteral("starTrailId")));
        if (!trail)
            return Envelope::ok(QJsonArray());
        QList<TrailRecord> candidates;
        for (const TrailRecord& other : context.content.trails()) {
            // The trail itself and trails that are over are left out.
            if (other.id != trail->id && !TrailQuery::isOver(other))
                candidates << other;
        }
        // Sorted first, so the same-star match and the fallback are both the earliest in list
        // order.
        TrailQuery::sortForList(candidates);
        const auto sameStar = std::find_if(
            candidates.cbegin(), candidates.cend(), [trail](const TrailRecord& other) { return sharesStar(other.starIds, trail->starIds); });
        if (candidates.isEmpty())
            return Envelope::ok(QJsonArray());
        // A trail sharing a star wins; otherwise the first coming trail. With no candidates the
        // answer is an empty array, not an object.
        return Envelope::ok(RecordJson(context).trail(sameStar != candidates.cend() ? *sameStar : candidates.first(), call.userId));
    });

    // One activity object of the trail or its stars; an empty list when there is none.
    router.add(QStringLiteral("QueryActByStarTrailId"), [context](const ApiCall& call) {
        const QString id = call.param(QStringLiteral("starTrailId"));
        const TrailRecord* trail = context.content.trail(id);
        const ActivityRecord* chosen = nullptr;
        for (const ActivityRecord& activity : context.content.activities()) {
            // An activity naming this trail wins at once and ends the search, even over an earlier
            // star match.
            if (activity.starTrailId == id && !id.isEmpty()) {
                chosen = &activity;
                break;
            }
            // Otherwise the first activity sharing a star is kept, but a later exact trail match
            // still replaces it.
            if (!chosen && trail && sharesStar(activity.starIds, trail->starIds))
                chosen = &activity;
        }
        return chosen ? Envelope::ok(RecordJson(context).activity(*chosen, call.userId)) : Envelope::ok(QJsonArray());
    });
}

} // namespace

void TrailDetailActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    registerDetail(router, context);
    registerRelated(router, context);
}
