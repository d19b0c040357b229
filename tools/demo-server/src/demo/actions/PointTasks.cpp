/*
 * Works out the points tasks for a user and applies sign-ins and reward claims to the user's
 * account. progress rebuilds the six tasks on each call from the account store and the interaction
 * store, so done counts are never stored. tasksFor adds the claim flags, doneCount counts finished
 * tasks, and json shapes tasks for replies. signIn and claim write to the UserRecord: the sign-in
 * date and streak, the per-task claim dates, and points through addPoints. logFor reads those
 * points back, newest first.
 */
#include "demo/actions/PointTasks.h"

#include "demo/server/PublicUrls.h"
#include "demo/state/AccountStore.h"
#include "demo/state/InteractionStore.h"

#include <QJsonObject>

#include <algorithm>

QList<PointTask> PointTasks::progress(const DemoContext& context, const QString& userId)
{
    // The user may be unknown; progress still builds every task, with sign-in and login left
    // undone.
    const UserRecord* user = context.accounts.user(userId);
    const QDate today = context.today();
    int commentsToday = 0;
    // Only comments whose creation date is today count, so yesterday's comments reset to zero at
    // midnight.
    for (const CommentRecord& comment : context.interactions.commentsBy(userId))
        commentsToday += comment.created.date() == today ? 1 : 0;
    bool collected = false;
    // These are the same collection kind codes RecordJson uses for activities, trails and news.
    // The loop stops asking once one kind has an entry.
    for (const char* kind : { "0", "1", "2" })
        collected = collected || !context.interactions.collectedIds(userId, QLatin1String(kind)).isEmpty();
    const bool signedIn = user && user->lastSignIn == today;
    // Field order is typeId, name, describe, type, award, daily, done, got. The sign-in's got is
    // true once signed in today, because signing in is its own reward. Login counts as done
    // whenever the user record exists. The collect and follow tasks are type 1 (once).
    QList<PointTask> tasks{
        { signInTypeId(), QStringLiteral("签到"), QStringLiteral("每日签到，连续签到不断"), 3, kSignInPoints, 1, signedIn ? 1 : 0, signedIn },
        { QStringLiteral("2"), QStringLiteral("登录"), QStringLiteral("每天登录一次，可得2积分"), 0, 2, 1, user ? 1 : 0, false },
        { QStringLiteral("3"), QStringLiteral("发表评论"), QStringLiteral("每天评论3次，可得3积分"), 0, 3, 3, commentsToday, false },
        { QStringLiteral("4"), QStringLiteral("分享内容"), QStringLiteral("每天分享2次，可得5积分"), 0, 5, 2,
            context.interactions.sharesBy(userId, today), false },
        { QStringLiteral("5"), QStringLiteral("首次收藏"), QStringLiteral("收藏一条星踪、资讯或活动，可得10积分"), 1, 10, 1, collected ? 1 : 0,
            false },
        { QStringLiteral("6"), QStringLiteral("关注好友"), QStringLiteral("关注一位澜叶用户，可得10积分"), 1, 10, 1,
            context.interactions.followedUsers(userId).isEmpty() ? 0 : 1, false },
    };
    // Clamps progress to the daily goal. For example, 5 comments today with daily 3 gives done 3,
    // so done >= daily tests completion.
    for (PointTask& task : tasks)
        task.done = std::min(task.done, task.daily);
    return tasks;
}

QList<PointTask> PointTasks::tasksFor(const DemoContext& context, const QString& userId) const
{
    QList<PointTask> tasks = progress(context, userId);
    for (PointTask& task : tasks) {
        // The sign-in keeps the got set in progress, because signIn writes lastSignIn and not the
        // claims map that claimed reads.
        if (task.type != 3)
            task.got = claimed(context, userId, task);
    }
    return tasks;
}

int PointTasks::doneCount(const DemoContext& context, const QString& userId)
{
    // An empty id returns 0 without a lookup. For any other id, progress runs even when the user
    // is unknown.
    if (userId.isEmpty())
        return 0;
    const QList<PointTask> tasks = progress(context, userId);
    return int(std::count_if(tasks.begin(), tasks.end(), [](const PointTask& task) { return task.done >= task.daily; }));
}

QJsonArray PointTasks::json(const QList<PointTask>& tasks)
{
    QJsonArray rows;
    for (const PointTask& task : tasks) {
        // The icon is a generated 44x44 picture keyed by the typeId and labelled with the task
        // name's first character.
        rows.append(QJsonObject{ { QStringLiteral("icon"), PublicUrls::picture(QStringLiteral("task"), task.typeId, task.name.left(1), 44, 44) },
            { QStringLiteral("pointName"), task.name }, { QStringLiteral("pointDescribe"), task.describe },
            { QStringLiteral("doneTimes"), task.done }, { QStringLiteral("pointDailyTimes"), task.daily },
            { QStringLiteral("isGot"), task.got ? 1 : 0 }, { QStringLiteral("pointAward"), task.award },
            { QStringLiteral("pointTypeId"), task.typeId }, { QStringLiteral("type"), task.type } });
    }
    return rows;
}

bool PointTasks::signIn(const DemoContext& context, const QString& userId)
{
    UserRecord* user = context.accounts.user(userId);
    const QDate today = context.today();
    // An unknown user or a second sign-in on the same day changes nothing and awards no points.
    if (!user || user->lastSignIn == today)
        return false;
    // The streak continues only when the last sign-in was yesterday. For example, last sign-in on
    // the 3rd and today the 4th gives streak + 1. Last on the 2nd, or no sign-in ever, restarts it
    // at 1.
    const bool inARow = user->lastSignIn.isValid() && user->lastSignIn.addDays(1) == today;
    user->signInStreak = inARow ? user->signInStreak + 1 : 1;
    user->lastSignIn = today;
    user->addPoints(context.now(), QStringLiteral("每日签到"), kSignInPoints);
    return true;
}

int PointTasks::streak(const DemoContext& context, const QString& userId) const
{
    const UserRecord* user = context.accounts.user(userId);
    // A day without a sign-in breaks the streak.
    if (!user || !user->lastSignIn.isValid() || user->lastSignIn.addDays(1) < context.today())
        return 0;
    return user->signInStreak;
}

bool PointTasks::claimed(const DemoContext& context, const QString& userId, const PointTask& task) const
{
    const UserRecord* user = context.accounts.user(userId);
    // claims maps typeId to the date of the last claim; a missing entry gives an invalid date and
    // counts as unclaimed.
    const QDate day = user ? user->claims.value(task.typeId) : QDate();
    if (!day.isValid())
        return false;
    // A once task stays claimed forever, while a daily task counts as claimed only when its claim
    // date is today.
    return task.type == 1 || day == context.today();
}

PointTasks::Claim PointTasks::claim(const DemoContext& context, const QString& userId, const QString& typeId, int* award)
{
    // Looks the task up in freshly computed progress. The sign-in is skipped, so claiming its
    // typeId ends as Unknown.
    for (const PointTask& task : progress(context, userId)) {
        if (task.typeId != typeId || task.type == 3)
            continue;
        // Completion is checked before the earlier claim, so an unfinished task reports NotDone
        // even if it was claimed on another day.
        if (task.done < task.daily)
            return Claim::NotDone;
        if (claimed(context, userId, task))
            return Claim::AlreadyClaimed;
        UserRecord* user = context.accounts.user(userId);
        // progress builds tasks even for an unknown user, so the record must be checked before
        // writing to it.
        if (!user)
            return Claim::Unknown;
        // The claim date is recorded with the points. award is written only on Granted and must
        // then be non-null.
        user->claims[typeId] = context.today();
        user->addPoints(context.now(), task.name, task.award);
        *award = task.award;
        return Claim::Granted;
    }
    // Reached for a typeId that matches no task, or for the sign-in's typeId.
    return Claim::Unknown;
}

QJsonArray PointTasks::logFor(const DemoContext& context, const QString& userId, int* todayPoints) const
{
    const QDate today = context.today();
    const UserRecord* user = context.accounts.user(userId);
    // Sorts a copy, so the account's stored log keeps its order.
    QList<PointEntry> entries = user ? user->pointLog : QList<PointEntry>();
    // stable_sort keeps entries with the same time in their stored order.
    std::stable_sort(entries.begin(), entries.end(), [](const PointEntry& a, const PointEntry& b) { return a.when > b.when; });
    QJsonArray rows;
    *todayPoints = 0;
    for (const PointEntry& entry : entries) {
        if (entry.when.date() == today)
            *todayPoints += entry.points;
        rows.append(QJsonObject{ { QStringLiteral("createTime"), entry.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) },
            { QStringLiteral("pointName"), entry.name }, { QStringLiteral("awardPoint"), entry.points } });
    }
    return rows;
}
