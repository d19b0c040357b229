// The JSON objects of the records that replies carry, with the keys the application's records
// read. One place for each kind, so every action that lists trails, stars, news or activities
// sends them alike. `viewer` is the user of the request's session (empty when none): collect and
// follow marks are the viewer's own.
#pragma once

#include "demo/actions/DemoContext.h"

#include <QJsonObject>
#include <QString>

struct ActivityRecord;
struct CommentRecord;
struct LiveRecord;
struct NewsRecord;
struct StarRecord;
struct TipRecord;
struct TrailRecord;
struct UserRecord;

class RecordJson
{
public:
    explicit RecordJson(const DemoContext& context);

    QJsonObject trail(const TrailRecord& trail, const QString& viewer) const;
    QJsonObject trailDetail(const TrailRecord& trail, const QString& viewer) const;
    QJsonObject travel(const TrailRecord& trail) const;
    QJsonObject star(const StarRecord& star, const QString& viewer) const;
    QJsonObject news(const NewsRecord& item) const;
    QJsonObject activity(const ActivityRecord& activity, const QString& viewer) const;
    // A join channel of a trail or an activity, from its sample entry {id, name, rmb}.
    QJsonObject joinChannel(const QJsonObject& channel) const;
    QJsonObject live(const LiveRecord& live, const QString& viewer) const;
    // The room in full: the list keys and its counters and flags.
    QJsonObject liveDetail(const LiveRecord& live, const QString& viewer) const;
    QJsonObject comment(const CommentRecord& comment) const;
    QJsonObject tip(const TipRecord& tip) const;
    // The logged-in user's own details, as the login and the mine page read them.
    QJsonObject ownUser(const UserRecord& user) const;
    // Another user's page as `viewer` sees it.
    QJsonObject otherUser(const UserRecord& user, const QString& viewer) const;

    int trailCollectCount(const TrailRecord& trail) const;
    QString starNames(const QStringList& starIds) const;
    QString starHead(const QString& starId) const;
    QString userHead(const UserRecord& user) const;
    QString userHead(const QString& userId) const;
    QString userNickName(const QString& userId) const;

private:
    DemoContext m_context;
};
