// What users do with the content: comments, collects, follows of stars and users, tips, live
// subscriptions and the searches behind the hot keywords. Everything lives in memory for the
// server's lifetime, seeded from the sample content.
#pragma once

#include "demo/state/CommentRecord.h"
#include "demo/state/KeywordRecord.h"
#include "demo/state/TipRecord.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QStringList>

class InteractionStore
{
public:
    // Comments ("minutesAgo"), tips ("daysAgo"), keywords, each user's follows and collected
    // trails and activities.
    void seed(const QJsonArray& users, const QJsonArray& comments, const QJsonArray& tips, const QJsonArray& keywords);

    // Newest first.
    QList<CommentRecord> comments(const QString& type, const QString& actId) const;
    QList<CommentRecord> commentsBy(const QString& userId) const;
    // A reply names the author it answers (answerUserId), a plain comment leaves it empty.
    QString addComment(const QString& userId, const QString& type, const QString& actId, const QString& content, const QString& answerUserId = {});

    // Collects by content kind ("0" activity, "1" trail, "2" news). True when now collected.
    bool toggleCollect(const QString& userId, const QString& kind, const QString& id);
    bool isCollected(const QString& userId, const QString& kind, const QString& id) const;
    int collectorCount(const QString& kind, const QString& id) const;
    QStringList collectedIds(const QString& userId, const QString& kind) const; // newest first

    bool toggleFollowStar(const QString& userId, const QString& starId);
    void setFollowStar(const QString& userId, const QString& starId, bool follow);
    bool followsStar(const QString& userId, const QString& starId) const;
    QStringList followedStars(const QString& userId) const;
    int starFollowerCount(const QString& starId) const;

    bool toggleFollowUser(const QString& userId, const QString& otherUserId);
    bool followsUser(const QString& userId, const QString& otherUserId) const;
    QStringList followedUsers(const QString& userId) const;
    int fanCount(const QString& userId) const;
    // The users who follow userId, by id.
    QStringList fans(const QString& userId) const;

    QString addTip(TipRecord tip);
    QList<TipRecord> tips(const QString& userId) const; // newest first
    // Tips sent without a session (as the application sends them) belong to nobody until a user
    // asks for their tips: they then become that user's. The server cannot know the sender.
    void claimUnownedTips(const QString& userId);

    bool toggleLiveSubscription(const QString& userId, const QString& liveId);
    bool isSubscribedToLive(const QString& userId, const QString& liveId) const;

    void noteSearch(const QString& keyword);
    QList<KeywordRecord> hotKeywords() const; // most searched first

    // Shares by content kind ("0" activity, "1" trail, "2" news, "3" live room, "10" a star's
    // itinerary). noteShare answers the new count.
    int noteShare(const QString& kind, const QString& id) { return ++m_shares[key(kind, id)]; }
    int shareCount(const QString& kind, const QString& id) const { return m_shares.value(key(kind, id)); }
    // Shares by a logged-in user, one day's worth at a time (the points tasks count them).
    void noteShareBy(const QString& userId, const QDate& day) { ++m_userShares[userId][day]; }
    int sharesBy(const QString& userId, const QDate& day) const { return m_userShares.value(userId).value(day); }

private:
    static QString key(const QString& kind, const QString& id) { return kind + QLatin1Char(':') + id; }

    int m_nextId = 900001;
    QList<CommentRecord> m_comments;
    QHash<QString, QStringList> m_collects;    // user -> "kind:id", oldest first
    QHash<QString, QStringList> m_starFollows; // user -> star ids, oldest first
    QHash<QString, QStringList> m_userFollows; // user -> user ids, oldest first
    QHash<QString, QSet<QString>> m_liveSubscriptions;
    QList<TipRecord> m_tips;
    QList<KeywordRecord> m_keywords;
    QHash<QString, int> m_shares;
    QHash<QString, QHash<QDate, int>> m_userShares;
};
