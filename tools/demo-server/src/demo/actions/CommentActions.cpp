/*
 * Handles comments, collecting and share counting for activities, trails and news. Each handler
 * first checks through contentExists or shareableExists that the named content is in the content
 * store, then reads or changes the interaction store; publishing also checks the reply target in
 * the account store. Kinds arrive as text codes, so an unrecognised code counts as missing
 * content.
 */
#include "demo/actions/CommentActions.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/RecordJson.h"
#include "demo/content/ContentStore.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/state/AccountStore.h"
#include "demo/state/InteractionStore.h"

#include <QJsonArray>

namespace {

// Whether content that can be commented on and collected exists: "0" activity, "1" trail,
// "2" news.
bool contentExists(const ContentStore& content, const QString& kind, const QString& id)
{
    if (kind == QLatin1String("0"))
        return content.activity(id) != nullptr;
    if (kind == QLatin1String("1"))
        return content.trail(id) != nullptr;
    if (kind == QLatin1String("2"))
        return content.newsItem(id) != nullptr;
    return false;
}

// Whether content that can be shared exists: the commented kinds, "3" a live room and "10" a
// star's itinerary (named by the star).
bool shareableExists(const ContentStore& content, const QString& kind, const QString& id)
{
    // Share-only kinds are checked first; any other code falls through to the commentable kinds.
    if (kind == QLatin1String("3"))
        return content.live(id) != nullptr;
    if (kind == QLatin1String("10"))
        return content.star(id) != nullptr;
    return contentExists(content, kind, id);
}

} // namespace

void CommentActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryUserQueByActId"), [context](const ApiCall& call) {
        const RecordJson json(context);
        QJsonArray page;
        // Comments are filtered by kind and content id with no existence check, so unknown content
        // gives an empty page; the request's paging picks the window.
        const auto comments = context.interactions.comments(call.param(QStringLiteral("type")), call.param(QStringLiteral("actId")));
        for (const CommentRecord& comment : PageWindow::from(call).apply(comments))
            page.append(json.comment(comment));
        return Envelope::ok(page);
    });

    // Needs a signed-in user. Checks run in order: empty after trimming, longer than
    // kMaxCommentLength as QString counts UTF-16 units, missing content, then unknown reply
    // target. The first to fail is reported and nothing is stored.
    router.add(QStringLiteral("InsertUserQueNew"), ApiRouter::Access::User, [context](const ApiCall& call) {
        const QString content = call.params.value(QStringLiteral("content")).trimmed();
        const QString type = call.param(QStringLiteral("type"));
        const QString actId = call.param(QStringLiteral("actId"));
        const QString answerUserId = call.param(QStringLiteral("userQueAnswerId"));
        if (content.isEmpty())
            return Envelope::failure(QStringLiteral("评论内容不能为空"));
        if (content.size() > kMaxCommentLength)
            return Envelope::failure(QStringLiteral("评论内容太长了"));
        if (!contentExists(context.content, type, actId))
            return Envelope::failure(QStringLiteral("评论的内容不存在"));
        // An empty reply id makes a top-level comment; only a non-empty id must name an existing
        // account.
        if (!answerUserId.isEmpty() && !context.accounts.user(answerUserId))
            return Envelope::failure(QStringLiteral("回复的用户不存在"));
        const QString id = context.interactions.addComment(call.userId, type, actId, content, answerUserId);
        return Envelope::ok(QJsonObject{ { QStringLiteral("userQueId"), id } }, { { QStringLiteral("message"), QStringLiteral("评论成功") } });
    });

    // The collect action names its user by id rather than by session token.
    router.add(QStringLiteral("AddOrCancelCollect"), [context](const ApiCall& call) {
        // The session's user wins; the "userId" parameter is used only when the call carries no
        // session user.
        const QString userId = call.userId.isEmpty() ? call.param(QStringLiteral("userId")) : call.userId;
        // An absent or unknown user gets the expired envelope rather than a plain failure.
        if (userId.isEmpty() || !context.accounts.user(userId))
            return Envelope::expired(QStringLiteral("请先登录"));
        const QString kind = call.param(QStringLiteral("destType"));
        const QString id = call.param(QStringLiteral("destId"));
        if (!contentExists(context.content, kind, id))
            return Envelope::failure(QStringLiteral("收藏的内容不存在"));
        // Each call flips the state, so collecting twice leaves the content uncollected; the reply
        // gives the new state as "1" or "0".
        const bool collected = context.interactions.toggleCollect(userId, kind, id);
        return Envelope::ok(QJsonObject{ { QStringLiteral("isCollect"), collected ? QStringLiteral("1") : QStringLiteral("0") } });
    });

    // Counts the share; the application does not read the reply.
    router.add(QStringLiteral("UserShare"), [context](const ApiCall& call) {
        const QString kind = call.param(QStringLiteral("type"));
        const QString id = call.param(QStringLiteral("contentId"));
        if (!shareableExists(context.content, kind, id))
            return Envelope::failure(QStringLiteral("分享的内容不存在"));
        // The count is kept per kind and content, shared by all users, and guests bump it too;
        // only signed-in users also have a dated share noted.
        const int count = context.interactions.noteShare(kind, id);
        if (!call.userId.isEmpty())
            context.interactions.noteShareBy(call.userId, context.today());
        return Envelope::ok(QJsonObject{ { QStringLiteral("shareCount"), QString::number(count) } });
    });
}
