/*
 * Answers the activity detail page and its prize winners list. Both handlers look up the activity
 * in the content store by "actId". The detail starts from RecordJson's shared activity object and
 * adds the fields only this page shows, with times derived from the activity's start and the demo
 * clock, and places and join state taken from the join store. The winners list turns the
 * activity's winner ids into numbered prize entries with nicknames.
 */
#include "demo/actions/ActivityDetailActions.h"
#include "demo/content/ChinaTime.h"

#include "demo/actions/RecordJson.h"
#include "demo/content/ContentStore.h"
#include "demo/content/RelativeDates.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/state/JoinStore.h"

#include <QJsonArray>

namespace {

// The viewer's application state: 0 not started, 1 ended, 2 joined, 3 open.
int joinStatus(const DemoContext& context, const ActivityRecord& activity, const QString& viewer)
{
    // Joining outranks every other state, so a viewer who joined an activity that has since ended
    // still gets 2. A join counts whether it comes from the sample content or from the join store;
    // a guest, with an empty viewer, never gets 2.
    if (!viewer.isEmpty() && (activity.joinedUserIds.contains(viewer) || context.joins.hasJoined(viewer, activity.id)))
        return 2;
    // Only the day is compared, so an activity that began earlier today is not yet ended.
    if (activity.begin.date() < context.today())
        return 1;
    if (activity.joinOpensInDays > 0)
        return 0;
    return 3;
}

QJsonObject detail(const DemoContext& context, const ActivityRecord& activity, const QString& viewer)
{
    QJsonObject object = RecordJson(context).activity(activity, viewer);
    // Applications open at 10:00 China time, joinOpensInDays days after today: with 2 days, on the
    // 10th they open on the 12th at 10:00.
    const QDateTime joinBegin = QDateTime(context.today().addDays(activity.joinOpensInDays), QTime(10, 0), ChinaTime::zone());
    // Applications close the day before the activity.
    const QDateTime joinEnd = activity.begin.addDays(-1);
    // Every activity is taken to last three hours from its start.
    const QDateTime end = activity.begin.addSecs(3 * 3600);
    const JoinRecord* join = viewer.isEmpty() ? nullptr : context.joins.latest(viewer, activity.id);
    // Without a join of the viewer the key is left out, as the live server leaves it out.
    if (join)
        object.insert(QStringLiteral("actJoinId"), join->actJoinId);
    object.insert(QStringLiteral("town"), activity.town);
    object.insert(QStringLiteral("address"), activity.address);
    object.insert(QStringLiteral("longitude"), activity.longitude);
    object.insert(QStringLiteral("latitude"), activity.latitude);
    object.insert(QStringLiteral("nickName"), activity.sponsor);
    // The creation date is placed twenty days before the start.
    object.insert(QStringLiteral("createDate"), RelativeDates::minuteText(activity.begin.addDays(-20)));
    object.insert(QStringLiteral("actEndTime"), RelativeDates::minuteText(end));
    object.insert(QStringLiteral("joinBeginTime"), RelativeDates::minuteText(joinBegin));
    object.insert(QStringLiteral("joinEndTime"), RelativeDates::minuteText(joinEnd));
    object.insert(QStringLiteral("shareUrl"), QStringLiteral("https://www.mirelo.example/act/%1").arg(activity.id));
    object.insert(QStringLiteral("joinTypeDescribe"), activity.joinTypeDescribe);
    object.insert(QStringLiteral("memo"), activity.memo);
    object.insert(QStringLiteral("point"), activity.point);
    object.insert(QStringLiteral("joinStatus"), joinStatus(context, activity, viewer));
    object.insert(QStringLiteral("salesStatus"), activity.salesStatus);
    // Remaining places are the sample stock less the places the join store has handed out, never
    // below zero: 10 in stock and 12 taken shows 0.
    object.insert(QStringLiteral("goodsNum"), qMax(0, activity.goodsNum - context.joins.placesTaken(activity.id)));
    object.insert(QStringLiteral("goodsLimit"), activity.goodsLimit);
    object.insert(QStringLiteral("goods"), activity.goods);
    return object;
}

} // namespace

void ActivityDetailActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryActDetail"), [context](const ApiCall& call) {
        const ActivityRecord* activity = context.content.activity(call.param(QStringLiteral("actId")));
        // An unknown or empty id fails here, while the winners list below answers an empty list.
        if (!activity)
            return Envelope::failure(QStringLiteral("该活动不存在或已下线"));
        return Envelope::ok(detail(context, *activity, call.userId));
    });

    router.add(QStringLiteral("QueryActPrizeList"), [context](const ApiCall& call) {
        QJsonArray winners;
        if (const ActivityRecord* activity = context.content.activity(call.param(QStringLiteral("actId")))) {
            const RecordJson json(context);
            for (int i = 0; i < activity->winnerIds.size(); ++i) {
                const QString& userId = activity->winnerIds.at(i);
                // Prize ids join the activity id with the 1-based position: activity "3001" gives
                // "30011", "30012" and so on.
                winners.append(QJsonObject{ { QStringLiteral("prizeId"), QStringLiteral("%1%2").arg(activity->id).arg(i + 1) },
                    { QStringLiteral("userId"), userId }, { QStringLiteral("nickName"), json.userNickName(userId) } });
            }
        }
        return Envelope::ok(winners);
    });
}
