/*
 * Registers the live list and the subscription toggle. The list takes every room from the content
 * store and orders it by rank: live today, then upcoming, then replay. It moves the first room of
 * each rank to the front and then pages the result. The toggle accepts only rooms whose start day
 * is still ahead, and flips the user's subscription in the interaction store.
 */
#include "demo/actions/LiveActions.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/RecordJson.h"
#include "demo/content/ContentStore.h"
#include "demo/content/RelativeDates.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/state/InteractionStore.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// Live now first, then upcoming rooms soonest first, then replays latest first; the first room of
// each kind leads, so that the list's first screen shows one of each.
int rank(const LiveRecord& live)
{
    // Only the start's day offset counts, so every room dated today ranks 0 whatever its hour.
    const int day = RelativeDates::dayOffset(live.start);
    return day == 0 ? 0 : (day > 0 ? 1 : 2);
}

} // namespace

void LiveActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryStarTrailLiveList"), [context](const ApiCall& call) {
        QList<LiveRecord> lives = context.content.lives();
        std::stable_sort(lives.begin(), lives.end(), [](const LiveRecord& a, const LiveRecord& b) {
            if (rank(a) != rank(b))
                return rank(a) < rank(b);
            // Ties within a rank: replays put the latest start first, the other two ranks the
            // earliest first.
            return rank(a) == 2 ? a.start > b.start : a.start < b.start;
        });
        QList<LiveRecord> leaders;
        // The list is already sorted, so each change of rank marks that rank's first room. E.g.
        // [L1, U1, U2, R1, R2] gives leaders [L1, U1, R1] and leaves [U2, R2], joined back as [L1,
        // U1, R1, U2, R2].
        for (auto live = lives.begin(); live != lives.end();) {
            if (leaders.isEmpty() || rank(leaders.last()) != rank(*live)) {
                leaders << *live;
                // erase returns the following element, so the iterator moves on without an
                // increment.
                live = lives.erase(live);
            } else {
                ++live;
            }
        }
        lives = leaders + lives;
        const RecordJson json(context);
        QJsonArray page;
        for (const LiveRecord& live : PageWindow::from(call).apply(lives)) {
            QJsonObject room = json.live(live, call.userId);
            // The list's row has room for the day alone; the room itself shows the full time.
            room.insert(QStringLiteral("startTime"), live.start.toString(QStringLiteral("MM月dd日")));
            page.append(room);
        }
        return Envelope::ok(page);
    });

    router.add(QStringLiteral("AddLiveSubOrCancel"), ApiRouter::Access::User, [context](const ApiCall& call) {
        const LiveRecord* live = context.content.live(call.param(QStringLiteral("liveInfoId")));
        if (!live)
            return Envelope::failure(QStringLiteral("直播不存在"));
        // An offset of 0 or less refuses both the room live today and replays.
        if (RelativeDates::dayOffset(live->start) <= 0)
            return Envelope::failure(QStringLiteral("直播已开始，无需订阅"));
        const bool subscribed = context.interactions.toggleLiveSubscription(call.userId, live->id);
        return Envelope::ok(QJsonObject{ { QStringLiteral("isSubscibe"), subscribed ? 1 : 0 } });
    });
}
