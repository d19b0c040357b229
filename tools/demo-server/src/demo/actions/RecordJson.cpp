/*
 * Turns content, account and interaction records into the JSON objects that replies carry. Each
 * builder reads through m_context: ContentStore for stars, trails, categories and news channels,
 * AccountStore for users, and InteractionStore for the viewer's collect, follow and subscribe
 * marks and for live counts. Most shown counts are a record's base figure plus what users did on
 * the server, so collecting or following raises them at once. Pictures and page addresses come
 * from PublicUrls as a kind, an id and a label; times are texts from RelativeDates. The helpers
 * from trailCollectCount to userNickName are public so actions can reuse them.
 */
#include "demo/actions/RecordJson.h"

#include "demo/content/ContentStore.h"
#include "demo/content/RelativeDates.h"
#include "demo/media/StreamStore.h"
#include "demo/server/PublicUrls.h"
#include "demo/state/AccountStore.h"
#include "demo/state/InteractionStore.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

// Collection kind codes passed to the interaction store. PointTasks checks the same three codes
// for its first-collect task.
const QString kActivity = QStringLiteral("0");
const QString kTrail = QStringLiteral("1");
const QString kNews = QStringLiteral("2");

// Some keys carry flags as the strings "1"/"0", while others (isRec, isAttention, ifMyAttention)
// send the ints 1/0.
QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

RecordJson::RecordJson(const DemoContext& context)
    : m_context(context)
{
}

// The record's base figure plus collectors on the server. For example, a base of 120 and two users
// who collected it gives 122.
int RecordJson::trailCollectCount(const TrailRecord& trail) const
{
    return trail.baseCollectCount + m_context.interactions.collectorCount(kTrail, trail.id);
}

// Ids without a star record are skipped. For example, [a, unknown, b] gives "A,B", and an empty
// list gives the empty text.
QString RecordJson::starNames(const QStringList& starIds) const
{
    QStringList names;
    for (const QString& id : starIds) {
        if (const StarRecord* star = m_context.content.star(id))
            names << star->name;
    }
    return names.join(QLatin1Char(','));
}

// An unknown or empty star id gives the empty text rather than a picture.
QString RecordJson::starHead(const QString& starId) const
{
    const StarRecord* star = m_context.content.star(starId);
    return star ? PublicUrls::picture(QStringLiteral("star"), star->id, star->name, 240, 240) : QString();
}

// A stored headImg wins; otherwise a 160x160 picture is generated and labelled with the nickname's
// first character.
QString RecordJson::userHead(const UserRecord& user) const
{
    if (!user.headImg.isEmpty())
        return user.headImg;
    return PublicUrls::picture(QStringLiteral("user"), user.userId, user.nickName.left(1), 160, 160);
}

// An unknown user gives the empty text.
QString RecordJson::userHead(const QString& userId) const
{
    const UserRecord* user = m_context.accounts.user(userId);
    return user ? userHead(*user) : QString();
}

// An unknown user gives the empty nickname.
QString RecordJson::userNickName(const QString& userId) const
{
    const UserRecord* user = m_context.accounts.user(userId);
    return user ? user->nickName : QString();
}

// The first star id is the main star. With no stars, value(0) is empty, star is null and the
// picture is labelled with the title. The "starIds" key carries the stars' names, joined by
// commas, not their ids.
QJsonObject RecordJson::trail(const TrailRecord& trail, const QString& viewer) const
{
    const QString mainStar = trail.starIds.value(0);
    const StarRecord* star = m_context.content.star(mainStar);
    return {
        { QStringLiteral("starTrailInfoId"), trail.id },
        { QStringLiteral("title"), trail.title },
        { QStringLiteral("viceTitle"), trail.viceTitle },
        { QStringLiteral("starIds"), starNames(trail.starIds) },
        { QStringLiteral("holdTime"), RelativeDates::dateTimeText(trail.start) },
        { QStringLiteral("starId"), mainStar },
        { QStringLiteral("province"), trail.provinceName },
        { QStringLiteral("city"), trail.cityName },
        { QStringLiteral("headImg"), starHead(mainStar) },
        { QStringLiteral("img"), PublicUrls::picture(QStringLiteral("trail"), trail.id, star ? star->name : trail.title, 216, 163) },
        { QStringLiteral("collectStatus"), flag(m_context.interactions.isCollected(viewer, kTrail, trail.id)) },
        { QStringLiteral("collectCount"), trailCollectCount(trail) },
        { QStringLiteral("address"), trail.address },
        { QStringLiteral("isRec"), trail.isRec ? 1 : 0 },
    };
}

// The full trail page: the list keys plus end time, coordinates, cover, synopsis, share page and
// category.
QJsonObject RecordJson::trailDetail(const TrailRecord& trail, const QString& viewer) const
{
    QJsonObject detail{
        { QStringLiteral("starTrailInfoId"), trail.id },
        { QStringLiteral("title"), trail.title },
        { QStringLiteral("holdTime"), RelativeDates::dateTimeText(trail.start) },
        { QStringLiteral("endTime"), RelativeDates::dateTimeText(trail.end) },
        { QStringLiteral("province"), trail.provinceName },
        { QStringLiteral("city"), trail.cityName },
        { QStringLiteral("address"), trail.address },
        { QStringLiteral("longitude"), trail.longitude },
        { QStringLiteral("latitude"), trail.latitude },
        { QStringLiteral("collectCount"), trailCollectCount(trail) },
        { QStringLiteral("isCollect"), flag(m_context.interactions.isCollected(viewer, kTrail, trail.id)) },
        { QStringLiteral("imgCover"), PublicUrls::picture(QStringLiteral("cover"), trail.id, trail.title, 750, 420) },
        { QStringLiteral("synopsisInfo"), trail.synopsis },
        { QStringLiteral("shareUrl"), PublicUrls::page(QStringLiteral("trail/") + trail.id, trail.title) },
        { QStringLiteral("typeId"), trail.typeId },
        { QStringLiteral("typeName"), m_context.content.categoryName(trail.typeId) },
    };
    // The finder keys appear only for trails that name a finder. An unknown finder still sends the
    // id and award, with empty head and nickname.
    if (!trail.finderUserId.isEmpty()) {
        detail.insert(QStringLiteral("finderUserId"), trail.finderUserId);
        detail.insert(QStringLiteral("finderHeadImg"), userHead(trail.finderUserId));
        detail.insert(QStringLiteral("finderNickName"), userNickName(trail.finderUserId));
        detail.insert(QStringLiteral("finderAwardPoint"), trail.finderAwardPoint);
    }
    return detail;
}

// A trail as an itinerary row. tagImg is a 60x30 picture labelled with the category name's first
// two characters.
QJsonObject RecordJson::travel(const TrailRecord& trail) const
{
    const QString mainStar = trail.starIds.value(0);
    const StarRecord* star = m_context.content.star(mainStar);
    const QString category = m_context.content.categoryName(trail.typeId);
    return {
        { QStringLiteral("starTrailInfoId"), trail.id },
        { QStringLiteral("title"), trail.title },
        { QStringLiteral("holdTime"), RelativeDates::dateTimeText(trail.start) },
        { QStringLiteral("starIds"), starNames(trail.starIds) },
        { QStringLiteral("city"), trail.cityName },
        { QStringLiteral("address"), trail.address },
        { QStringLiteral("headImg"), starHead(mainStar) },
        { QStringLiteral("tagImg"), PublicUrls::picture(QStringLiteral("tag"), trail.typeId, category.left(2), 60, 30) },
        { QStringLiteral("starName"), star ? star->name : QString() },
    };
}

// trailCount scans every trail on each call and counts trails that list the star anywhere, not
// only as the main star.
QJsonObject RecordJson::star(const StarRecord& star, const QString& viewer) const
{
    int trailCount = 0;
    for (const TrailRecord& trail : m_context.content.trails())
        trailCount += trail.starIds.contains(star.id) ? 1 : 0;
    return {
        { QStringLiteral("starInfoId"), star.id },
        { QStringLiteral("starName"), star.name },
        { QStringLiteral("headImg"), starHead(star.id) },
        { QStringLiteral("attentionedCount"), star.baseFans + m_context.interactions.starFollowerCount(star.id) },
        { QStringLiteral("isAttention"), m_context.interactions.followsStar(viewer, star.id) ? 1 : 0 },
        { QStringLiteral("trailCount"), trailCount },
        { QStringLiteral("profession"), star.profession },
        { QStringLiteral("area"), star.area },
    };
}

QJsonObject RecordJson::news(const NewsRecord& item) const
{
    const StarRecord* star = m_context.content.star(item.starIds.value(0));
    // A comic's cover is served as a thumbnail named "_224-160"; its full-size picture is the
    // address without that mark.
    const bool comic = item.typeId == QLatin1String("8");
    // section with -1 takes the text after the last full-width colon. For example, "A：B：C" gives
    // "C", and a title without one is used whole.
    const QString cover = comic ? PublicUrls::picture(
                              QStringLiteral("comic"), item.id + QStringLiteral("_224-160"), item.title.section(QStringLiteral("："), -1), 600, 320)
                                : PublicUrls::picture(QStringLiteral("news"), item.id, star ? star->name : item.title, 300, 200);
    QJsonObject object{
        { QStringLiteral("newsInfoId"), item.id },
        { QStringLiteral("title"), item.title },
        { QStringLiteral("scanCount"), item.scanCount },
        { QStringLiteral("isOriginal"), item.isOriginal ? 1 : 0 },
        { QStringLiteral("originalName"), item.originalName },
        { QStringLiteral("newsType"), item.typeId },
        { QStringLiteral("newsSource"), item.source },
        { QStringLiteral("coverImg"), cover },
        { QStringLiteral("classifyName"), m_context.content.newsChannelName(item.typeId) },
        { QStringLiteral("createTime"), RelativeDates::minuteText(item.published) },
        { QStringLiteral("summary"), item.summary },
    };
    // The two optional keys are sent only when the record fills them.
    if (!item.actBeginTime.isEmpty())
        object.insert(QStringLiteral("actBeginTime"), item.actBeginTime);
    if (!item.town.isEmpty())
        object.insert(QStringLiteral("town"), item.town);
    return object;
}

QJsonObject RecordJson::activity(const ActivityRecord& activity, const QString& viewer) const
{
    // Compares dates only, so an activity that begins today is not ended even after its start
    // time.
    const bool ended = activity.begin.date() < m_context.today();
    return {
        { QStringLiteral("actInfoId"), activity.id },
        { QStringLiteral("title"), activity.title },
        { QStringLiteral("city"), activity.cityName },
        { QStringLiteral("province"), activity.provinceName },
        { QStringLiteral("imgCover"), PublicUrls::picture(QStringLiteral("act"), activity.id, activity.title, 750, 400) },
        { QStringLiteral("actInfoType"), activity.actInfoType },
        { QStringLiteral("isCollect"), flag(m_context.interactions.isCollected(viewer, kActivity, activity.id)) },
        { QStringLiteral("isFee"), activity.isFee },
        { QStringLiteral("rmb"), activity.rmb },
        { QStringLiteral("collectCount"), activity.baseCollectCount + m_context.interactions.collectorCount(kActivity, activity.id) },
        { QStringLiteral("isEnd"), ended ? 1 : 0 },
        { QStringLiteral("actBeginTime"), RelativeDates::minuteText(activity.begin) },
    };
}

// Missing keys read as empty texts. rmb is read with toString, so the sample entry must store it
// as a JSON string; a number reads as empty.
QJsonObject RecordJson::joinChannel(const QJsonObject& channel) const
{
    const QString id = channel.value(QStringLiteral("id")).toString();
    const QString name = channel.value(QStringLiteral("name")).toString();
    return {
        { QStringLiteral("id"), id },
        { QStringLiteral("name"), name },
        { QStringLiteral("logoUrl"), PublicUrls::picture(QStringLiteral("channel"), id, name.left(1), 50, 50) },
        { QStringLiteral("rmb"), channel.value(QStringLiteral("rmb")).toString() },
        { QStringLiteral("channelUrl"), PublicUrls::page(QStringLiteral("channel/") + id, name) },
    };
}

QJsonObject RecordJson::live(const LiveRecord& live, const QString& viewer) const
{
    // state follows the start's day offset: a past day gives 2, today gives 1, and a later day
    // gives 0. For example, a room that started yesterday has offset -1 and state 2.
    const int day = RelativeDates::dayOffset(live.start);
    const int state = day < 0 ? 2 : (day == 0 ? 1 : 0);
    const StarRecord* star = m_context.content.star(live.starIds.value(0));
    return {
        { QStringLiteral("liveInfoId"), live.id },
        { QStringLiteral("title"), live.title },
        { QStringLiteral("img"), PublicUrls::picture(QStringLiteral("live"), live.id, star ? star->name : live.title, 750, 420) },
        { QStringLiteral("imgSmall"), PublicUrls::picture(QStringLiteral("live"), live.id, star ? star->name : live.title, 200, 112) },
        { QStringLiteral("type"), live.type },
        { QStringLiteral("city"), live.cityName },
        { QStringLiteral("startTime"), RelativeDates::minuteText(live.start) },
        { QStringLiteral("state"), state },
        { QStringLiteral("isSubscibe"), flag(m_context.interactions.isSubscribedToLive(viewer, live.id)) },
        { QStringLiteral("starTrailInfoId"), live.starTrailId },
        { QStringLiteral("countFlower"), QString::number(live.baseFlowers) },
        { QStringLiteral("shareUrl"), PublicUrls::page(QStringLiteral("live/") + live.id, live.title) },
        // Every room plays the server's one live stream while live and its one replay afterwards.
        { QStringLiteral("vedioUrlHls"), PublicUrls::stream(StreamStore::kLive) },
        { QStringLiteral("vedioPlaybackUrl"), PublicUrls::stream(StreamStore::kReplay) },
        { QStringLiteral("isOverdueTime"), flag(live.overdue) },
    };
}

// Extends the list object from live() with the room's counters and flags.
QJsonObject RecordJson::liveDetail(const LiveRecord& live, const QString& viewer) const
{
    QJsonObject room = this->live(live, viewer);
    room.insert(QStringLiteral("vedioQukliveId"), QStringLiteral("demo-") + live.id);
    // isVest is set only for a non-empty viewer equal to the anchor, so an anonymous viewer never
    // matches even an empty anchor id.
    room.insert(QStringLiteral("isVest"), flag(!viewer.isEmpty() && viewer == live.anchorUserId));
    // The flower mark and comment count are fixed at "0".
    room.insert(QStringLiteral("isFlowered"), QStringLiteral("0"));
    room.insert(QStringLiteral("countComment"), QStringLiteral("0"));
    return room;
}

// The nickname and head come from the account store and are empty when the commenter is unknown.
QJsonObject RecordJson::comment(const CommentRecord& comment) const
{
    return {
        { QStringLiteral("userQueId"), comment.id },
        { QStringLiteral("userId"), comment.userId },
        { QStringLiteral("actId"), comment.actId },
        { QStringLiteral("content"), comment.content },
        { QStringLiteral("type"), comment.type },
        { QStringLiteral("createDate"), RelativeDates::minuteText(comment.created) },
        { QStringLiteral("nickName"), userNickName(comment.userId) },
        { QStringLiteral("headImg"), userHead(comment.userId) },
        { QStringLiteral("userQueAnswerId"), comment.answerUserId },
    };
}

// Like comments, an unknown author gives an empty nickname and head.
QJsonObject RecordJson::tip(const TipRecord& tip) const
{
    return {
        { QStringLiteral("id"), tip.id },
        { QStringLiteral("content"), tip.content },
        { QStringLiteral("imgUrl"), tip.imgUrl },
        { QStringLiteral("address"), tip.address },
        { QStringLiteral("createTime"), RelativeDates::minuteText(tip.created) },
        { QStringLiteral("nickName"), userNickName(tip.userId) },
        { QStringLiteral("headImg"), userHead(tip.userId) },
    };
}

// The follow counts come from the interaction store, so they change at once when follows are added
// or removed. isSignIn is 1 only when lastSignIn is today.
QJsonObject RecordJson::ownUser(const UserRecord& user) const
{
    return {
        { QStringLiteral("userId"), user.userId },
        { QStringLiteral("userInfoId"), user.userInfoId },
        { QStringLiteral("headImg"), userHead(user) },
        { QStringLiteral("nickName"), user.nickName },
        { QStringLiteral("attentionCount"), int(m_context.interactions.followedUsers(user.userId).size()) },
        { QStringLiteral("attentionedCount"), m_context.interactions.fanCount(user.userId) },
        { QStringLiteral("attentionStarCount"), int(m_context.interactions.followedStars(user.userId).size()) },
        { QStringLiteral("borth"), user.borth },
        { QStringLiteral("commonAddress"), user.commonAddress },
        { QStringLiteral("userSetCity"), user.userSetCity },
        { QStringLiteral("sex"), user.sex },
        { QStringLiteral("phone"), user.phone },
        { QStringLiteral("userAllPoint"), user.userAllPoint },
        { QStringLiteral("isSignIn"), user.lastSignIn == m_context.today() ? 1 : 0 },
        { QStringLiteral("weixinId"), user.weixinId },
        { QStringLiteral("weiboId"), user.weiboId },
        { QStringLiteral("qqId"), user.qqId },
    };
}

// ifMyAttention reports whether viewer follows this user; this object carries none of the
// account's private fields.
QJsonObject RecordJson::otherUser(const UserRecord& user, const QString& viewer) const
{
    return {
        { QStringLiteral("userId"), user.userId },
        { QStringLiteral("userInfoId"), user.userInfoId },
        { QStringLiteral("headImg"), userHead(user) },
        { QStringLiteral("nickName"), user.nickName },
        { QStringLiteral("attentionCount"), int(m_context.interactions.followedUsers(user.userId).size()) },
        { QStringLiteral("attentionedCount"), m_context.interactions.fanCount(user.userId) },
        { QStringLiteral("ifMyAttention"), m_context.interactions.followsUser(viewer, user.userId) ? 1 : 0 },
        { QStringLiteral("sex"), user.sex },
    };
}
