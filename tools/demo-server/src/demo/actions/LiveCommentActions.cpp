/*
 * Serves a room's comment list and takes the comments and flowers sent to it. The list is rebuilt
 * on every call from two parts. First come sample comments made from fixed texts and users, their
 * count set by the room's day offset and the time since registration. Then come the comments users
 * sent, and a page window cuts the result. Sent comments and flower counts live in one
 * LiveCommentState, which the three handlers share through a captured pointer. They persist across
 * calls but are lost when the server stops.
 */
#include "demo/actions/LiveCommentActions.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/RecordJson.h"
#include "demo/content/ContentStore.h"
#include "demo/content/RelativeDates.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"

#include <QHash>
#include <QJsonArray>

#include <memory>

namespace {

// Sample comment i takes text i % 10 and user i % 5, so texts and users repeat in fixed cycles.
const QStringList kTexts{ QStringLiteral("来了来了！"), QStringLiteral("好期待今天的新品"), QStringLiteral("现场好热闹"),
    QStringLiteral("主持人好可爱哈哈"), QStringLiteral("求合影<br/>求签名"), QStringLiteral("画面好清楚"), QStringLiteral("加油加油"),
    QStringLiteral("第一次看直播，好激动"), QStringLiteral("什么时候来北京呀"), QStringLiteral("鸡腿送上") };
const QStringList kUsers{ QStringLiteral("10002"), QStringLiteral("10003"), QStringLiteral("10004"), QStringLiteral("10005"),
    QStringLiteral("10006") };

struct SentComment
{
    QString userId;
    QString content;
    QDateTime created;
};

// What users sent and the flowers they gave, per room, for as long as the server runs.
struct LiveCommentState
{
    QHash<QString, QList<SentComment>> sent;
    QHash<QString, int> flowers;
};

// How many sample comments a room holds now: the room live today five and one more every few
// seconds since the server started, a replay twelve, an upcoming room none.
int sampleCount(const LiveRecord& live, const QDateTime& serverStart, const QDateTime& now)
{
    const int day = RelativeDates::dayOffset(live.start);
    if (day > 0)
        return 0;
    if (day == 0)
        return 5 + int(qMax<qint64>(0, serverStart.secsTo(now)) / LiveCommentActions::kCommentSeconds);
    return 12;
}

QJsonObject commentJson(const RecordJson& json, const QString& id, const QString& userId, const QString& content, const QDateTime& created)
{
    return { { QStringLiteral("liveCommentId"), id }, { QStringLiteral("content"), content }, { QStringLiteral("reminderUserId"), QString() },
        { QStringLiteral("parentId"), QString() }, { QStringLiteral("createTime"), RelativeDates::minuteText(created) },
        { QStringLiteral("userId"), userId }, { QStringLiteral("nickName"), json.userNickName(userId) },
        { QStringLiteral("headImg"), json.userHead(userId) } };
}

} // namespace

void LiveCommentActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    // Taken once at registration, so today's room counts its samples from here for the whole run.
    const QDateTime serverStart = context.now();
    const auto state = std::make_shared<LiveCommentState>();

    router.add(QStringLiteral("QueryLiveCommentList"), [context, serverStart, state](const ApiCall& call) {
        const LiveRecord* live = context.content.live(call.param(QStringLiteral("liveInfoId")));
        if (!live)
            return Envelope::failure(QStringLiteral("直播不存在"));
        const RecordJson json(context);
        const QDateTime now = context.now();
        const int samples = sampleCount(*live, serverStart, now);
        QList<QJsonObject> all;
        for (int i = 0; i < samples; ++i) {
            // Today's samples are spaced kCommentSeconds apart from the server start; all of a
            // replay's samples carry the room's start time.
            const QDateTime created = RelativeDates::dayOffset(live->start) == 0 ? serverStart.addSecs(qint64(i) * kCommentSeconds) : live->start;
            all << commentJson(json, QString::number(i + 1), kUsers.at(i % kUsers.size()), kTexts.at(i % kTexts.size()), created);
        }
        const QList<SentComment> sent = state->sent.value(live->id);
        for (int i = 0; i < sent.size(); ++i)
            all << commentJson(json, QStringLiteral("s") + QString::number(i + 1), sent.at(i).userId, sent.at(i).content, sent.at(i).created);
        QJsonArray page;
        for (const QJsonObject& comment : PageWindow::from(call).apply(all))
            page.append(comment);
        return Envelope::ok(page);
    });

    router.add(QStringLiteral("AddLiveComment"), ApiRouter::Access::User, [context, state](const ApiCall& call) {
        const LiveRecord* live = context.content.live(call.param(QStringLiteral("liveInfoId")));
        if (!live)
            return Envelope::failure(QStringLiteral("直播不存在"));
        const QString content = call.param(QStringLiteral("content"));
        // Whitespace-only text is refused, but accepted text is stored untrimmed.
        if (content.trimmed().isEmpty())
            return Envelope::failure(QStringLiteral("还没输入弹幕哦~"));
        QList<SentComment>& sent = state->sent[live->id];
        sent.append({ call.userId, content, context.now() });
        // The new id is the list's size, which is the same s-number the list handler gives this
        // comment.
        return Envelope::ok(QJsonObject{ { QStringLiteral("liveCommentId"), QStringLiteral("s") + QString::number(sent.size()) } });
    });

    router.add(QStringLiteral("AddLiveFlower"), ApiRouter::Access::User, [context, state](const ApiCall& call) {
        const LiveRecord* live = context.content.live(call.param(QStringLiteral("liveInfoId")));
        if (!live)
            return Envelope::failure(QStringLiteral("直播不存在"));
        // operator[] starts a room at 0, so the first flower returns baseFlowers + 1; nothing
        // limits how many one user gives.
        const int given = ++state->flowers[live->id];
        return Envelope::ok(QJsonObject{ { QStringLiteral("countFlower"), QString::number(live->baseFlowers + given) } });
    });
}
