/*
 * Registers the personal centre's handlers: the points tasks and log, the message centre's
 * notices, comment rows and conversation list, private chats, and feedback. Notices and comment
 * rows are derived on every call from the interaction store's comments and collections. Chats and
 * feedback live in one Conversations object, seeded with sample lines for the sample account. That
 * object is shared by the message centre, private message and feedback handlers, so a line sent
 * through one shows in the others. Points go through one PointTasks instance held only by the
 * points handlers, and nothing here outlives the server.
 */
#include "demo/actions/MineActions.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/PointTasks.h"
#include "demo/actions/RecordJson.h"
#include "demo/content/ContentStore.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/state/AccountStore.h"
#include "demo/state/InteractionStore.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

// The full date and time used by notices, comment rows, conversation rows and feedback; private
// chat lines keep only month and day.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm");
// Counted in QString units, and applied to private messages and feedback alike.
constexpr int kMaxMessageLength = 500;

struct ChatLine
{
    QString from;
    QString to;
    QString content;
    QDateTime created;
};

// What users said to each other and to the operators; lives as long as the server.
struct Conversations
{
    QList<ChatLine> privateLines;             // oldest first
    QHash<QString, QList<ChatLine>> feedback; // per user, oldest first; `from` empty for the operator
};

// Type "0" reads an activity, "1" a trail, and any other value a news item; an unknown id gives an
// empty title.
QString itemTitle(const DemoContext& context, const QString& type, const QString& id)
{
    if (type == QLatin1String("0")) {
        if (const ActivityRecord* activity = context.content.activity(id))
            return activity->title;
    } else if (type == QLatin1String("1")) {
        if (const TrailRecord* trail = context.content.trail(id))
            return trail->title;
    } else if (const NewsRecord* item = context.content.newsItem(id)) {
        return item->title;
    }
    return QString();
}

QJsonObject notice(const QString& title, const QString& content, const QDateTime& when, const QString& unionType, const QString& unionId)
{
    // Every notice has type 1; unionType and unionId name the item it leads to.
    return { { QStringLiteral("type"), 1 }, { QStringLiteral("title"), title }, { QStringLiteral("content"), content },
        { QStringLiteral("sendTime"), when.toString(kDateFormat) }, { QStringLiteral("unionType"), unionType },
        { QStringLiteral("unionId"), unionId } };
}

// Notices made from what the user did: a comment published, an item collected.
QJsonArray noticesFor(const DemoContext& context, const QString& userId)
{
    QList<std::pair<QDateTime, QJsonObject>> all;
    for (const CommentRecord& comment : context.interactions.commentsBy(userId)) {
        all.append({ comment.created,
            notice(QStringLiteral("评论已发布"), itemTitle(context, comment.type, comment.actId), comment.created, comment.type, comment.actId) });
    }
    const QDateTime now = context.now();
    // Each collection kind is paired with the item type code that itemTitle expects.
    const std::pair<const char*, const char*> kinds[] = { { "activity", "0" }, { "trail", "1" }, { "news", "2" } };
    for (const auto& [kind, type] : kinds) {
        // Collections carry no time of their own, so they are stamped with the current time. That
        // puts them ahead of any earlier comment, and the stable sort keeps activity, trail, news
        // order among them.
        for (const QString& id : context.interactions.collectedIds(userId, QLatin1String(kind)))
            all.append({ now, notice(QStringLiteral("收藏成功"), itemTitle(context, QLatin1String(type), id), now, QLatin1String(type), id) });
    }
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QJsonArray notices;
    for (const auto& entry : all)
        notices.append(entry.second);
    return notices;
}

// type marks a row as the user's own comment (0) or as a reply to it (1).
QJsonObject commentRow(const DemoContext& context, const CommentRecord& comment, int type)
{
    const RecordJson json(context);
    const UserRecord* author = context.accounts.user(comment.userId);
    return { { QStringLiteral("headImg"), json.userHead(comment.userId) }, { QStringLiteral("nickName"), author ? author->nickName : QString() },
        { QStringLiteral("type"), type }, { QStringLiteral("content"), comment.content },
        { QStringLiteral("title"), itemTitle(context, comment.type, comment.actId) },
        { QStringLiteral("createDate"), comment.created.toString(kDateFormat) }, { QStringLiteral("unionId"), comment.actId },
        { QStringLiteral("unionType"), comment.type } };
}

// The user's own comments (type 0) and everybody's replies to them (type 1), newest first.
QJsonArray commentsFor(const DemoContext& context, const QString& userId)
{
    QList<std::pair<QDateTime, QJsonObject>> all;
    for (const CommentRecord& comment : context.interactions.commentsBy(userId)) {
        all.append({ comment.created, commentRow(context, comment, 0) });
        // Each of the user's comments rescans its item's comments for replies that others
        // addressed to the user. Two comments on one item therefore collect the same replies
        // twice.
        for (const CommentRecord& other : context.interactions.comments(comment.type, comment.actId)) {
            if (other.answerUserId == userId && other.userId != userId)
                all.append({ other.created, commentRow(context, other, 1) });
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QJsonArray rows;
    // Rows are deduplicated by their compact JSON text, so identical rows, such as a reply found
    // twice, keep only their first copy in sorted order.
    QSet<QString> seen;
    for (const auto& entry : all) {
        const QString key = QString::fromUtf8(QJsonDocument(entry.second).toJson(QJsonDocument::Compact));
        if (!seen.contains(key)) {
            seen.insert(key);
            rows.append(entry.second);
        }
    }
    return rows;
}

QJsonObject chatJson(const DemoContext& context, const ChatLine& line, const QString& viewer)
{
    const RecordJson json(context);
    // isUserIdea is 1 when the viewer wrote the line; createDate keeps month and day only.
    return { { QStringLiteral("content"), line.content }, { QStringLiteral("createDate"), line.created.toString(QStringLiteral("MM-dd")) },
        { QStringLiteral("headImg"), json.userHead(line.from) }, { QStringLiteral("sender"), line.from },
        { QStringLiteral("isUserIdea"), line.from == viewer ? 1 : 0 } };
}

bool between(const ChatLine& line, const QString& a, const QString& b)
{
    // Matches the two users' lines in either direction.
    return (line.from == a && line.to == b) || (line.from == b && line.to == a);
}

void registerPoints(ApiRouter& router, const DemoContext& context, const std::shared_ptr<PointTasks>& tasks)
{
    router.add(QStringLiteral("QueryPointTaskList"), ApiRouter::Access::User, [context, tasks](const ApiCall& call) {
        const UserRecord* user = context.accounts.user(call.userId);
        // userAllPoint goes out as a string here but as a number in the point log; a missing user
        // shows 0.
        return Envelope::ok(PointTasks::json(tasks->tasksFor(context, call.userId)),
            { { QStringLiteral("userAllPoint"), QString::number(user ? user->userAllPoint : 0) },
                { QStringLiteral("signCount"), tasks->streak(context, call.userId) } });
    });
    router.add(QStringLiteral("QueryUserPointLogList"), ApiRouter::Access::User, [context, tasks](const ApiCall& call) {
        int today = 0;
        // logFor returns the whole log and writes today's points through the pointer. The log is
        // paged, but the totals are not.
        const QJsonArray log = tasks->logFor(context, call.userId, &today);
        const UserRecord* user = context.accounts.user(call.userId);
        return Envelope::ok(QJsonArray::fromVariantList(PageWindow::from(call, 40).apply(log.toVariantList())),
            { { QStringLiteral("userAllPoint"), user ? user->userAllPoint : 0 }, { QStringLiteral("userTodayPoint"), today } });
    });
    router.add(QStringLiteral("AddPoint"), ApiRouter::Access::User, [context, tasks](const ApiCall& call) {
        const QString typeId = call.param(QStringLiteral("pointTypeId"));
        // Sign-in has its own type id and bypasses the claim path; a false result from signIn is
        // reported as already signed in today.
        if (typeId == PointTasks::signInTypeId()) {
            if (!tasks->signIn(context, call.userId))
                return Envelope::failure(QStringLiteral("今天已经签到过了"));
            return Envelope::ok(QJsonObject(), { { QStringLiteral("message"), QStringLiteral("签到成功，积分+%1").arg(PointTasks::kSignInPoints) } });
        }
        int award = 0;
        // Each claim result has its own message; Unknown leaves the switch and gets the generic
        // refusal below.
        switch (tasks->claim(context, call.userId, typeId, &award)) {
        case PointTasks::Claim::Granted:
            return Envelope::ok(QJsonObject(), { { QStringLiteral("message"), QStringLiteral("领取成功，积分+%1").arg(award) } });
        case PointTasks::Claim::NotDone:
            return Envelope::failure(QStringLiteral("任务还未完成"));
        case PointTasks::Claim::AlreadyClaimed:
            return Envelope::failure(QStringLiteral("奖励已经领取过了"));
        case PointTasks::Claim::Unknown:
            break;
        }
        return Envelope::failure(QStringLiteral("该任务暂不能领取"));
    });
}

void registerMessageCentre(ApiRouter& router, const DemoContext& context, const std::shared_ptr<Conversations>& talk)
{
    router.add(QStringLiteral("QueryNoticeList"), ApiRouter::Access::User, [context](const ApiCall& call) {
        // The whole notice list is built on every call and only then paged, passing through a
        // variant list for the window.
        const QJsonArray all = noticesFor(context, call.userId);
        return Envelope::ok(QJsonArray::fromVariantList(PageWindow::from(call, 30).apply(all.toVariantList())));
    });
    router.add(QStringLiteral("QueryUserCommentList"), ApiRouter::Access::User, [context](const ApiCall& call) {
        const QJsonArray all = commentsFor(context, call.userId);
        return Envelope::ok(QJsonArray::fromVariantList(PageWindow::from(call, 30).apply(all.toVariantList())));
    });
    router.add(QStringLiteral("QueryMessageList"), ApiRouter::Access::User, [context, talk](const ApiCall& call) {
        // One row per partner, the latest line first.
        QJsonArray rows;
        QSet<QString> partners;
        // Walking newest to oldest, the first line met with a partner is the latest one. So each
        // row shows that line, and rows come out by latest exchange; this list is not paged.
        for (auto line = talk->privateLines.crbegin(); line != talk->privateLines.crend(); ++line) {
            if (line->from != call.userId && line->to != call.userId)
                continue;
            const QString partner = line->from == call.userId ? line->to : line->from;
            if (partners.contains(partner))
                continue;
            partners.insert(partner);
            const UserRecord* other = context.accounts.user(partner);
            rows.append(QJsonObject{ { QStringLiteral("headImg"), RecordJson(context).userHead(partner) },
                { QStringLiteral("nickName"), other ? other->nickName : QString() }, { QStringLiteral("content"), line->content },
                { QStringLiteral("createDate"), line->created.toString(kDateFormat) }, { QStringLiteral("sender"), partner } });
        }
        return Envelope::ok(rows);
    });
}

void registerPrivateMessages(ApiRouter& router, const DemoContext& context, const std::shared_ptr<Conversations>& talk)
{
    router.add(QStringLiteral("QueryUserNoticeGroup"), ApiRouter::Access::User, [context, talk](const ApiCall& call) {
        const QString other = call.param(QStringLiteral("sender"));
        QList<QJsonObject> lines; // newest first, as the chat expects
        // Reverse iteration yields the pair's lines newest first before the window cuts them.
        for (auto line = talk->privateLines.crbegin(); line != talk->privateLines.crend(); ++line) {
            if (between(*line, call.userId, other))
                lines.append(chatJson(context, *line, call.userId));
        }
        QJsonArray page;
        for (const QJsonObject& line : PageWindow::from(call, 1000).apply(lines))
            page.append(line);
        return Envelope::ok(page);
    });
    router.add(QStringLiteral("UserSendEmail"), ApiRouter::Access::User, [context, talk](const ApiCall& call) {
        const QString to = call.param(QStringLiteral("userId"));
        const QString content = call.params.value(QStringLiteral("content"));
        // The recipient must be an account the store knows.
        if (to.isEmpty() || !context.accounts.user(to))
            return Envelope::failure(QStringLiteral("收信人不存在"));
        // Content that is too long gets the same empty-content message as blank content.
        if (content.trimmed().isEmpty() || content.size() > kMaxMessageLength)
            return Envelope::failure(QStringLiteral("私信内容不能为空"));
        const QDateTime now = context.now();
        // The user's line goes in first. A message to the partner then gets a reply stamped one
        // second later, so it reads after the message.
        talk->privateLines.append({ call.userId, to, content, now });
        // The demo's partner answers every message at once.
        if (to == MineActions::partnerId())
            talk->privateLines.append({ to, call.userId, QStringLiteral("收到啦，谢谢你的私信！"), now.addSecs(1) });
        return Envelope::ok(QJsonObject());
    });
}

void registerFeedback(ApiRouter& router, const DemoContext& context, const std::shared_ptr<Conversations>& talk)
{
    router.add(QStringLiteral("QueryIdeaList"), ApiRouter::Access::User, [context, talk](const ApiCall& call) {
        QList<QJsonObject> lines;
        // Feedback keeps its stored order, oldest first, unlike private chats, and createDate is
        // overwritten with the full date.
        for (const ChatLine& line : talk->feedback.value(call.userId)) {
            QJsonObject json = chatJson(context, line, call.userId);
            json.insert(QStringLiteral("createDate"), line.created.toString(kDateFormat));
            lines.append(json);
        }
        QJsonArray page;
        for (const QJsonObject& line : PageWindow::from(call, 1000).apply(lines))
            page.append(line);
        return Envelope::ok(page);
    });
    router.add(QStringLiteral("UserInsertIdea"), ApiRouter::Access::User, [context, talk](const ApiCall& call) {
        const QString content = call.params.value(QStringLiteral("content"));
        if (content.trimmed().isEmpty() || content.size() > kMaxMessageLength)
            return Envelope::failure(QStringLiteral("请描述你的问题"));
        const QDateTime now = context.now();
        QList<ChatLine>& lines = talk->feedback[call.userId];
        // The user's line has no recipient and the operator's reply has no sender, so chatJson
        // gives the reply isUserIdea 0.
        lines.append({ call.userId, QString(), content, now });
        // The operator's answer; it shows when the chat is opened again.
        lines.append({ QString(), call.userId, QStringLiteral("感谢反馈，我们会尽快处理！"), now.addSecs(60) });
        return Envelope::ok(QJsonObject());
    });
}

// The sample account's earlier exchanges, so that its message centre and chats open on something:
// a few lines with the partner over the last two days, and one piece of feedback answered.
std::shared_ptr<Conversations> sampleConversations(const DemoContext& context)
{
    auto talk = std::make_shared<Conversations>();
    const QString me = MineActions::sampleUserId();
    const QString partner = MineActions::partnerId();
    const QDateTime now = context.now();
    // A day and two hours back. The first two private lines fall then, the third half an hour ago,
    // and the feedback is answered an hour after it was sent.
    const QDateTime yesterday = now.addDays(-1).addSecs(-2 * 3600);
    talk->privateLines = {
        { partner, me, QStringLiteral("你好呀，明天的发布会你也去吗？"), yesterday },
        { me, partner, QStringLiteral("去的！我在机场接机，到时候一起～"), yesterday.addSecs(300) },
        { partner, me, QStringLiteral("好的，到了给我发消息。"), now.addSecs(-1800) },
    };
    talk->feedback[me] = {
        { me, QString(), QStringLiteral("星踪列表能按城市筛选吗？"), yesterday },
        { QString(), me, QStringLiteral("可以的，在星踪页点“城市”就能筛选啦。"), yesterday.addSecs(3600) },
    };
    return talk;
}

} // namespace

void MineActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    // Built once, with sample times taken from the moment of registration, and shared by the three
    // conversation groups below.
    const auto talk = sampleConversations(context);
    registerPoints(router, context, std::make_shared<PointTasks>());
    registerMessageCentre(router, context, talk);
    registerPrivateMessages(router, context, talk);
    registerFeedback(router, context, talk);
}
