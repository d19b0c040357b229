// The joins and orders of activities: who joined what with how many places and which details, the
// orders signed for joins that cost money, and which of them were paid. Free and points joins are
// complete at once; a money join completes when its order is reported paid.
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

struct JoinRecord
{
    QString actJoinId;
    QString userId;
    QString actId;
    int ticketCount = 0;
    QString realName;
    QString phone;
    QString cardId;
    QString address;
    QString memo;
    int isFee = 0;
    qint64 priceCents = 0; // what the places cost in money
    int points = 0;        // what they cost in points
    QString orderNo;       // the order signed for it; empty until then
    bool complete = false; // free, points, or paid
};

class JoinStore
{
public:
    // Each sample user's complete free joins ("joinActivities"), one place each.
    void seed(const QJsonArray& users);
    // A new join, or the user's unfinished join of that activity again (its id sent back) with
    // the new details.
    JoinRecord& join(const JoinRecord& details, const QString& previousJoinId);
    JoinRecord* byJoinId(const QString& userId, const QString& actJoinId);
    JoinRecord* byOrderNo(const QString& userId, const QString& orderNo);
    // The user's latest join of the activity.
    const JoinRecord* latest(const QString& userId, const QString& actId) const;
    // Places taken by complete joins.
    int placesTaken(const QString& actId) const;
    bool hasJoined(const QString& userId, const QString& actId) const;
    // The activities the user joined completely, the latest join first, each once.
    QStringList joinedActIds(const QString& userId) const;
    // Gives the join an order number of its own.
    QString signOrder(JoinRecord& record);

private:
    QList<JoinRecord> m_joins;
    int m_nextJoin = 1;
    int m_nextOrder = 1;
};
