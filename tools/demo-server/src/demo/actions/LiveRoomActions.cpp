#include "demo/actions/LiveRoomActions.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/RecordJson.h"
#include "demo/content/ContentStore.h"
#include "demo/content/RelativeDates.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/server/PublicUrls.h"

#include <QJsonArray>

#include <algorithm>
#include <memory>

namespace {

const QStringList kTexts{ QStringLiteral("嘉宾已经到场，现场座无虚席"), QStringLiteral("主持人开场，介绍今天的流程"),
    QStringLiteral("明星登场和粉丝打招呼"), QStringLiteral("现场互动环节，粉丝提问"), QStringLiteral("新品揭幕<br/>全场欢呼"),
    QStringLiteral("合影留念，感谢大家的支持"), QStringLiteral("后台花絮：化妆间的小插曲"), QStringLiteral("签售开始，队伍排到了门外") };

struct Post
{
    int id = 0;
    QString title;
    QString imgUrl;
    QDateTime created;
};

// The posts of a room, oldest first: every third has a picture, every seventh is a picture alone.
QList<Post> postsOf(const LiveRecord& live, int count, const QDateTime& firstAt, int spacingSeconds)
{
    QList<Post> posts;
    for (int i = 0; i < count; ++i) {
        Post post;
        post.id = i + 1;
        post.created = firstAt.addSecs(qint64(i) * spacingSeconds);
        post.title = i % 7 == 6 ? QString() : kTexts.at(i % kTexts.size());
        if (i % 3 == 2 || post.title.isEmpty())
            post.imgUrl = PublicUrls::picture(
                QStringLiteral("live-post"), live.id + QLatin1Char('-') + QString::number(post.id), live.title.left(4), 600, 400);
        posts << post;
    }
    return posts;
}

// How many posts a room holds: the replay of 4001 more than a page, the room live today three and
// one more for every 20 seconds since the server started, an upcoming room none.
int postCount(const LiveRecord& live, const QDateTime& serverStart, const QDateTime& now)
{
    const int day = RelativeDates::dayOffset(live.start);
    if (day > 0)
        return 0;
    if (day == 0)
        return 3 + int(qMax<qint64>(0, serverStart.secsTo(now)) / LiveRoomActions::kPostSeconds);
    return live.id == QLatin1String("4001") ? 23 : 6;
}

QJsonObject postJson(const Post& post)
{
    return { { QStringLiteral("imageTextId"), QString::number(post.id) }, { QStringLiteral("title"), post.title },
        { QStringLiteral("imgUrl"), post.imgUrl }, { QStringLiteral("createTime"), RelativeDates::minuteText(post.created) } };
}

// Newest first, as the room shows them.
QJsonArray newestFirst(QList<Post> posts)
{
    std::reverse(posts.begin(), posts.end());
    QJsonArray list;
    for (const Post& post : posts)
        list.append(postJson(post));
    return list;
}

// A post its anchor published, kept after the room's first `after` own posts, so that every post
// keeps its place (and its id) as the room goes on.
struct Published
{
    int after = 0;
    Post post;
};

using PublishedPosts = QHash<QString, QList<Published>>;

// The room's own posts with those its anchor published among them, numbered 1, 2, ... in order.
QList<Post> withPublished(const QList<Post>& own, const QList<Published>& published)
{
    QList<Post> merged;
    qsizetype next = 0;
    for (qsizetype i = 0; i <= own.size(); ++i) {
        while (next < published.size() && published.at(next).after <= i)
            merged << published.at(next++).post;
        if (i < own.size())
            merged << own.at(i);
    }
    for (qsizetype i = 0; i < merged.size(); ++i)
        merged[i].id = int(i + 1);
    return merged;
}

int pageSize(const ApiCall& call)
{
    bool ok = false;
    const int size = call.param(QStringLiteral("pageSize")).toInt(&ok);
    return ok && size > 0 && size <= 100 ? size : 10;
}

} // namespace

void LiveRoomActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    const QDateTime serverStart = context.now();
    const auto published = std::make_shared<PublishedPosts>();
    const auto ownPosts = [context, serverStart](const LiveRecord& live) {
        const QDateTime now = context.now();
        const int count = postCount(live, serverStart, now);
        const int day = RelativeDates::dayOffset(live.start);
        // A live room's newest post is the latest; a replay's posts span its first hour.
        return day == 0 ? postsOf(live, count, now.addSecs(-qint64(count - 1) * kPostSeconds), kPostSeconds) : postsOf(live, count, live.start, 150);
    };
    const auto posts = [ownPosts, published](const LiveRecord& live) { return withPublished(ownPosts(live), published->value(live.id)); };

    // Only the room's anchor publishes; the post then comes with the room's next polls.
    router.add(QStringLiteral("AddLiveImageText"), [context, ownPosts, published](const ApiCall& call) {
        const LiveRecord* live = context.content.live(call.param(QStringLiteral("liveInfoId")));
        if (!live)
            return Envelope::failure(QStringLiteral("直播不存在"));
        if (call.userId.isEmpty() || call.userId != live->anchorUserId)
            return Envelope::failure(QStringLiteral("只有主播可以发布图文"));
        Published post;
        post.after = int(ownPosts(*live).size());
        post.post.title = call.params.value(QStringLiteral("title"));
        post.post.imgUrl = call.params.value(QStringLiteral("imgUrl"));
        post.post.created = context.now();
        (*published)[live->id] << post;
        const qsizetype id = withPublished(ownPosts(*live), published->value(live->id)).size();
        return Envelope::ok(QJsonObject{ { QStringLiteral("imageTextId"), QString::number(id) } });
    });

    router.add(QStringLiteral("QueryLiveDetail"), [context](const ApiCall& call) {
        const LiveRecord* live = context.content.live(call.param(QStringLiteral("liveInfoId")));
        if (!live)
            return Envelope::failure(QStringLiteral("直播不存在"));
        return Envelope::ok(RecordJson(context).liveDetail(*live, call.userId));
    });

    // Newer than the anchor (Refresh) or older than it (Page), newest first, a page at most.
    for (const bool newer : { true, false }) {
        const QString action = newer ? QStringLiteral("QueryLiveImageTextListRefresh") : QStringLiteral("QueryLiveImageTextListPage");
        router.add(action, [context, posts, newer](const ApiCall& call) {
            const LiveRecord* live = context.content.live(call.param(QStringLiteral("liveInfoId")));
            if (!live)
                return Envelope::failure(QStringLiteral("直播不存在"));
            const int anchor = call.param(QStringLiteral("imageTextId")).toInt();
            QList<Post> chosen;
            for (const Post& post : posts(*live)) {
                if (anchor == 0 ? newer : (newer ? post.id > anchor : post.id < anchor))
                    chosen << post;
            }
            const int size = pageSize(call);
            // The newest page of what is newer, the next older page of what is older.
            chosen = chosen.mid(qMax(0, int(chosen.size()) - size));
            return Envelope::ok(newestFirst(chosen));
        });
    }

    router.add(QStringLiteral("QueryLiveImageTextList"), [context, posts](const ApiCall& call) {
        const LiveRecord* live = context.content.live(call.param(QStringLiteral("liveInfoId")));
        if (!live)
            return Envelope::failure(QStringLiteral("直播不存在"));
        QList<Post> all = posts(*live);
        std::reverse(all.begin(), all.end());
        QJsonArray page;
        for (const Post& post : PageWindow::from(call).apply(all))
            page.append(postJson(post));
        return Envelope::ok(page);
    });
}
