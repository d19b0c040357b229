/*
 * Holds the demo's social state in memory: comments, collections, follows of stars and users,
 * tips, live subscriptions and search keywords, each kept in a list or in a hash by user id.
 * seed() fills it from sample JSON, with times counted back from the current China time, and the
 * other methods read and change it. One counter hands out ids to new comments, tips and keywords
 * alike. Lists read back are sorted newest first or by count with a stable sort, so equal entries
 * keep their insertion order.
 */
#include "demo/state/InteractionStore.h"
#include "demo/content/ChinaTime.h"

#include "demo/server/PublicUrls.h"

#include <QDateTime>
#include <QJsonObject>

#include <algorithm>

namespace {

QString text(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // Ids may come as JSON numbers or strings, so 7 and "7" both give "7"; other types give empty
    // text.
    return value.isDouble() ? QString::number(value.toInt()) : value.toString();
}

QStringList texts(const QJsonValue& value)
{
    QStringList list;
    // An element that is not a string becomes empty text.
    for (const QJsonValue& element : value.toArray())
        list << element.toString();
    return list;
}

} // namespace

void InteractionStore::seed(const QJsonArray& users, const QJsonArray& comments, const QJsonArray& tips, const QJsonArray& keywords)
{
    const QDateTime now = ChinaTime::now();
    for (const QJsonValue& value : users) {
        const QJsonObject object = value.toObject();
        const QString userId = text(object, "userId");
        // Follow lists replace any earlier lists for the user, while collections are appended to.
        m_starFollows[userId] = texts(object.value(QStringLiteral("followStars")));
        m_userFollows[userId] = texts(object.value(QStringLiteral("followUsers")));
        for (const QString& trail : texts(object.value(QStringLiteral("collectTrails"))))
            m_collects[userId] << key(QStringLiteral("1"), trail);
        for (const QString& activity : texts(object.value(QStringLiteral("collectActivities"))))
            m_collects[userId] << key(QStringLiteral("0"), activity);
    }
    for (const QJsonValue& value : comments) {
        const QJsonObject object = value.toObject();
        // minutesAgo is multiplied as a long long so a large value cannot overflow int: 90 places
        // the comment 5400 seconds before now.
        m_comments << CommentRecord{ text(object, "userQueId"), text(object, "userId"), text(object, "type"), text(object, "actId"),
            text(object, "content"), now.addSecs(-60LL * object.value(QStringLiteral("minutesAgo")).toInt()), text(object, "userQueAnswerId") };
    }
    for (const QJsonValue& value : tips) {
        const QJsonObject object = value.toObject();
        TipRecord tip;
        tip.id = text(object, "id");
        tip.userId = text(object, "userId");
        tip.content = text(object, "content");
        tip.address = text(object, "address");
        tip.created = now.addDays(-object.value(QStringLiteral("daysAgo")).toInt());
        if (object.value(QStringLiteral("picture")).toBool())
            tip.imgUrl = PublicUrls::picture(QStringLiteral("tip"), tip.id, tip.address.left(8), 640, 480);
        m_tips << tip;
    }
    for (const QJsonValue& value : keywords) {
        const QJsonObject object = value.toObject();
        m_keywords << KeywordRecord{ text(object, "keyId"), text(object, "keyName"), text(object, "keyChannel"),
            object.value(QStringLiteral("searchNum")).toInt() };
    }
}

QList<CommentRecord> InteractionStore::comments(const QString& type, const QString& actId) const
{
    QList<CommentRecord> found;
    for (const CommentRecord& comment : m_comments) {
        if (comment.type == type && comment.actId == actId)
            found << comment;
    }
    // Newest first; comments with equal times stay in insertion order.
    std::stable_sort(found.begin(), found.end(), [](const CommentRecord& a, const CommentRecord& b) { return a.created > b.created; });
    return found;
}

QList<CommentRecord> InteractionStore::commentsBy(const QString& userId) const
{
    QList<CommentRecord> found;
    for (const CommentRecord& comment : m_comments) {
        if (comment.userId == userId)
            found << comment;
    }
    std::stable_sort(found.begin(), found.end(), [](const CommentRecord& a, const CommentRecord& b) { return a.created > b.created; });
    return found;
}

QString InteractionStore::addComment(
    const QString& userId, const QString& type, const QString& actId, const QString& content, const QString& answerUserId)
{
    // The counter is shared with addTip and noteSearch, so no two comments, tips or keywords made
    // at runtime share an id.
    const QString id = QString::number(m_nextId++);
    m_comments << CommentRecord{ id, userId, type, actId, content, ChinaTime::now(), answerUserId };
    return id;
}

bool InteractionStore::toggleCollect(const QString& userId, const QString& kind, const QString& id)
{
    QStringList& collected = m_collects[userId];
    const QString entry = key(kind, id);
    // removeAll returns how many entries it dropped. The result is false when the item is no
    // longer collected and true when it now is.
    if (collected.removeAll(entry) > 0)
        return false;
    collected << entry;
    return true;
}

bool InteractionStore::isCollected(const QString& userId, const QString& kind, const QString& id) const
{
    return m_collects.value(userId).contains(key(kind, id));
}

int InteractionStore::collectorCount(const QString& kind, const QString& id) const
{
    const QString entry = key(kind, id);
    // Counts users rather than entries, since each user's list is checked once.
    return int(std::count_if(m_collects.cbegin(), m_collects.cend(), [&](const QStringList& list) { return list.contains(entry); }));
}

QStringList InteractionStore::collectedIds(const QString& userId, const QString& kind) const
{
    QStringList ids;
    const QString prefix = kind + QLatin1Char(':');
    const QStringList collected = m_collects.value(userId);
    // Walked back to front so the latest collected comes first; entries of other kinds are skipped
    // by their "kind:" prefix.
    for (auto it = collected.crbegin(); it != collected.crend(); ++it) {
        if (it->startsWith(prefix))
            ids << it->mid(prefix.size());
    }
    return ids;
}

bool InteractionStore::toggleFollowStar(const QString& userId, const QString& starId)
{
    const bool follow = !followsStar(userId, starId);
    setFollowStar(userId, starId, follow);
    return follow;
}

void InteractionStore::setFollowStar(const QString& userId, const QString& starId, bool follow)
{
    QStringList& stars = m_starFollows[userId];
    // Removing before appending keeps each star at most once and moves a star followed again to
    // the end.
    stars.removeAll(starId);
    if (follow)
        stars << starId;
}

bool InteractionStore::followsStar(const QString& userId, const QString& starId) const { return m_starFollows.value(userId).contains(starId); }

QStringList InteractionStore::followedStars(const QString& userId) const { return m_starFollows.value(userId); }

int InteractionStore::starFollowerCount(const QString& starId) const
{
    return int(std::count_if(m_starFollows.cbegin(), m_starFollows.cend(), [&](const QStringList& list) { return list.contains(starId); }));
}

bool InteractionStore::toggleFollowUser(const QString& userId, const QString& otherUserId)
{
    QStringList& users = m_userFollows[userId];
    if (users.removeAll(otherUserId) > 0)
        return false;
    users << otherUserId;
    return true;
}

bool InteractionStore::followsUser(const QString& userId, const QString& otherUserId) const
{
    return m_userFollows.value(userId).contains(otherUserId);
}

QStringList InteractionStore::followedUsers(const QString& userId) const { return m_userFollows.value(userId); }

int InteractionStore::fanCount(const QString& userId) const
{
    return int(std::count_if(m_userFollows.cbegin(), m_userFollows.cend(), [&](const QStringList& list) { return list.contains(userId); }));
}

QStringList InteractionStore::fans(const QString& userId) const
{
    QStringList found;
    for (auto it = m_userFollows.cbegin(); it != m_userFollows.cend(); ++it) {
        if (it.value().contains(userId))
            found << it.key();
    }
    // Sorted because QHash iteration order is arbitrary; this way the same fans always come back
    // in the same order.
    found.sort();
    return found;
}

QString InteractionStore::addTip(TipRecord tip)
{
    // The caller's id and time are overwritten by the shared counter and the current China time.
    tip.id = QString::number(m_nextId++);
    tip.created = ChinaTime::now();
    m_tips << tip;
    return tip.id;
}

QList<TipRecord> InteractionStore::tips(const QString& userId) const
{
    QList<TipRecord> found;
    for (const TipRecord& tip : m_tips) {
        if (tip.userId == userId)
            found << tip;
    }
    std::stable_sort(found.begin(), found.end(), [](const TipRecord& a, const TipRecord& b) { return a.created > b.created; });
    return found;
}

void InteractionStore::claimUnownedTips(const QString& userId)
{
    for (TipRecord& tip : m_tips) {
        // Only tips with no owner pass to the given user; tips that have an owner keep it.
        if (tip.userId.isEmpty())
            tip.userId = userId;
    }
}

bool InteractionStore::toggleLiveSubscription(const QString& userId, const QString& liveId)
{
    QSet<QString>& subscriptions = m_liveSubscriptions[userId];
    // QSet::remove says whether the id was present, and that decides the toggle's result.
    if (subscriptions.remove(liveId))
        return false;
    subscriptions.insert(liveId);
    return true;
}

bool InteractionStore::isSubscribedToLive(const QString& userId, const QString& liveId) const
{
    return m_liveSubscriptions.value(userId).contains(liveId);
}

void InteractionStore::noteSearch(const QString& keyword)
{
    // The keyword is trimmed and cut to 20 characters before matching, so "  hiking  " counts
    // toward "hiking".
    const QString name = keyword.trimmed().left(20);
    if (name.isEmpty())
        return;
    for (KeywordRecord& known : m_keywords) {
        if (known.name == name) {
            ++known.searchNum;
            return;
        }
    }
    // An unknown name starts with one search and channel "0".
    m_keywords << KeywordRecord{ QString::number(m_nextId++), name, QStringLiteral("0"), 1 };
}

QList<KeywordRecord> InteractionStore::hotKeywords() const
{
    QList<KeywordRecord> sorted = m_keywords;
    // Most searched first; ties keep insertion order, so seeded keywords come before newly noted
    // ones.
    std::stable_sort(sorted.begin(), sorted.end(), [](const KeywordRecord& a, const KeywordRecord& b) { return a.searchNum > b.searchNum; });
    return sorted;
}
