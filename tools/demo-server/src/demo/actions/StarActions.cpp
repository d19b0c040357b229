/*
 * Registers the star-following actions and a star's itinerary on the router. Following covers the
 * guide list of stars, the stars a user follows, toggling a follow on one or many stars, a user's
 * followed users or fans, and following another user. These read and change the follow state in
 * the interaction store. The itinerary actions build on trailsOf, which gathers one star's trails
 * in start order, and derive from it the months that have trips and the trips of one month.
 */
#include "demo/actions/StarActions.h"
#include "demo/content/ChinaTime.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/RecordJson.h"
#include "demo/content/ContentStore.h"
#include "demo/content/RelativeDates.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/server/PublicUrls.h"
#include "demo/state/AccountStore.h"
#include "demo/state/InteractionStore.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// Renders one page of stars as JSON, marked for the asking user, with the default page size used
// when the call names none.
QJsonArray starPage(const DemoContext& context, const QList<StarRecord>& stars, const ApiCall& call, int defaultSize)
{
    const RecordJson json(context);
    QJsonArray page;
    for (const StarRecord& star : PageWindow::from(call, defaultSize).apply(stars))
        page.append(json.star(star, call.userId));
    return page;
}

// Collects the trails that list the star and orders them by start time; the stable sort keeps the
// content order for trails with the same start. An unknown star id gives an empty list.
QList<TrailRecord> trailsOf(const ContentStore& content, const QString& starId)
{
    QList<TrailRecord> trails;
    for (const TrailRecord& trail : content.trails()) {
        if (trail.starIds.contains(starId))
            trails << trail;
    }
    std::stable_sort(trails.begin(), trails.end(), [](const TrailRecord& a, const TrailRecord& b) { return a.start < b.start; });
    return trails;
}

void registerFollowing(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryGuideStarList"), [context](const ApiCall& call) {
        QList<StarRecord> stars = context.content.stars();
        // Stars with the most base fans come first, 30 to a page by default.
        std::stable_sort(stars.begin(), stars.end(), [](const StarRecord& a, const StarRecord& b) { return a.baseFans > b.baseFans; });
        return Envelope::ok(starPage(context, stars, call, 30));
    });

    router.add(QStringLiteral("QueryUserFocusStarList"), [context](const ApiCall& call) {
        QString owner = call.userId;
        // A request naming another user by public number shows that user's stars; otherwise the
        // asker's own, which needs a session.
        if (const QString other = call.param(QStringLiteral("otherUserInfoId")); !other.isEmpty()) {
            const UserRecord* user = context.accounts.userByInfoId(other);
            if (!user)
                return Envelope::failure(QStringLiteral("用户不存在"));
            owner = user->userId;
        } else if (owner.isEmpty()) {
            return Envelope::expired(QStringLiteral("请先登录"));
        }
        QList<StarRecord> stars;
        const QStringList followed = context.interactions.followedStars(owner);
        // Walks the followed ids from the end, so the list comes out in reverse of the stored
        // order; ids of stars no longer in the content are skipped.
        for (auto it = followed.crbegin(); it != followed.crend(); ++it) {
            if (const StarRecord* star = context.content.star(*it))
                stars << *star;
        }
        return Envelope::ok(starPage(context, stars, call, 40));
    });

    router.add(QStringLiteral("PayOrCancelAttentionStar"), ApiRouter::Access::User, [context](const ApiCall& call) {
        const QString starId = call.param(QStringLiteral("starInfoId"));
        if (!context.content.star(starId))
            return Envelope::failure(QStringLiteral("明星不存在"));
        // The toggle's result is the new state: 1 when the user now follows the star, 0 when the
        // follow was removed.
        const bool following = context.interactions.toggleFollowStar(call.userId, starId);
        return Envelope::ok(QJsonObject{ { QStringLiteral("isAttention"), following ? 1 : 0 } });
    });

    router.add(QStringLiteral("BatchPayOrCancelAttentionStar"), ApiRouter::Access::User, [context](const ApiCall& call) {
        int changed = 0;
        // Ids are comma-separated and trimmed; unknown ids are skipped and not counted. An id
        // listed twice is toggled twice and ends where it began.
        for (const QString& id : call.param(QStringLiteral("starInfoIds")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (context.content.star(id.trimmed())) {
                context.interactions.toggleFollowStar(call.userId, id.trimmed());
                ++changed;
            }
        }
        if (changed == 0)
            return Envelope::failure(QStringLiteral("请选择要关注的明星"));
        // Answers the user's total number of followed stars after all the toggles, not the number
        // changed.
        return Envelope::ok(QJsonObject{ { QStringLiteral("attentionStarCount"), int(context.interactions.followedStars(call.userId).size()) } });
    });

    // The users a user follows (type "0") or his fans (type "1"), each with whether the asker
    // follows him.
    router.add(QStringLiteral("QueryUserAttentionList"), ApiRouter::Access::User, [context](const ApiCall& call) {
        // Without a userId parameter the list is the asker's own.
        const QString ownerId = call.param(QStringLiteral("userId")).isEmpty() ? call.userId : call.param(QStringLiteral("userId"));
        if (!context.accounts.user(ownerId))
            return Envelope::failure(QStringLiteral("用户不存在"));
        // Any type other than "1" lists the followed users.
        const bool fans = call.param(QStringLiteral("type")) == QLatin1String("1");
        const QStringList ids = fans ? context.interactions.fans(ownerId) : context.interactions.followedUsers(ownerId);
        const RecordJson json(context);
        QJsonArray rows;
        for (const QString& id : ids) {
            // Ids of users no longer in the account store are left out; the list is not paged.
            if (const UserRecord* user = context.accounts.user(id))
                rows.append(json.otherUser(*user, call.userId));
        }
        return Envelope::ok(rows);
    });

    router.add(QStringLiteral("PayOrCancelAttentionUser"), ApiRouter::Access::User, [context](const ApiCall& call) {
        // A star's page names a fan by the public number (userInfoId) under `userId`.
        QString other = call.param(QStringLiteral("userId"));
        // The parameter is tried first as an internal user id, then as a public number.
        if (!context.accounts.user(other)) {
            const UserRecord* byNumber = context.accounts.userByInfoId(other);
            if (!byNumber)
                return Envelope::failure(QStringLiteral("用户不存在"));
            other = byNumber->userId;
        }
        // Checked after resolving the public number, so following oneself by number is refused as
        // well.
        if (other == call.userId)
            return Envelope::failure(QStringLiteral("不能关注自己"));
        const bool following = context.interactions.toggleFollowUser(call.userId, other);
        return Envelope::ok(QJsonObject{ { QStringLiteral("ifMyAttention"), following ? 1 : 0 } });
    });
}

void registerItinerary(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryStarJourneyCalendar"), [context](const ApiCall& call) {
        QStringList months;
        for (const TrailRecord& trail : trailsOf(context.content, call.param(QStringLiteral("starInfoId")))) {
            // Trails arrive in start order, so the months come out in time order, each once, as
            // first seen.
            const QString month = RelativeDates::monthText(trail.start.date());
            if (!months.contains(month))
                months << month;
        }
        QJsonArray calendar;
        for (const QString& month : PageWindow::from(call).apply(months))
            calendar.append(QJsonObject{ { QStringLiteral("holdTime"), month } });
        // The current month is sent beside the list so the client can mark it.
        return Envelope::ok(calendar, { { QStringLiteral("nowTime"), RelativeDates::monthText(context.today()) } });
    });

    router.add(QStringLiteral("QueryStarJourney"), [context](const ApiCall& call) {
        // Only the first seven characters are kept and compared with the month text of each trip's
        // start; an empty month keeps every trip.
        const QString month = call.param(QStringLiteral("holdTime")).left(7);
        QList<TrailRecord> trips;
        for (const TrailRecord& trail : trailsOf(context.content, call.param(QStringLiteral("starInfoId")))) {
            if (month.isEmpty() || RelativeDates::monthText(trail.start.date()) == month)
                trips << trail;
        }
        const RecordJson json(context);
        QJsonArray page;
        for (const TrailRecord& trail : PageWindow::from(call).apply(trips))
            page.append(json.travel(trail));
        return Envelope::ok(page);
    });

    router.add(QStringLiteral("QueryIsFocusedStar"), [context](const ApiCall& call) {
        const StarRecord* star = context.content.star(call.param(QStringLiteral("starInfoId")));
        if (!star)
            return Envelope::failure(QStringLiteral("明星不存在"));
        // The follow flag is for the asker; the share link points at the star's itinerary page.
        return Envelope::ok(QJsonObject{ { QStringLiteral("isFocused"), context.interactions.followsStar(call.userId, star->id) },
            { QStringLiteral("shareUrl"), PublicUrls::page(QStringLiteral("itinerary/") + star->id, star->name + QStringLiteral("的行程")) } });
    });
}

} // namespace

void StarActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    registerFollowing(router, context);
    registerItinerary(router, context);
}
