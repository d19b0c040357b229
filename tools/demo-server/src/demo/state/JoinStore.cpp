/*
 * Keeps every activity join in one list in the order the joins were made, so the newest is last,
 * and every lookup is a linear scan from the front or from the end. join either appends a record
 * with the next sequential id or rewrites a user's unfinished join of the same activity in place.
 * signOrder stamps an order number on a record the caller already holds. The place count,
 * hasJoined and the joined-activity list consider only complete records, while latest and the two
 * id lookups also see unfinished ones.
 */
#include "demo/state/JoinStore.h"

#include <QJsonObject>

void JoinStore::seed(const QJsonArray& users)
{
    for (const QJsonValue& value : users) {
        const QJsonObject user = value.toObject();
        // A user without a joinActivities array adds nothing. Each listed id gives its own record,
        // so an id listed twice makes two complete joins of one place each.
        for (const QJsonValue& actId : user.value(QStringLiteral("joinActivities")).toArray()) {
            JoinRecord record;
            record.userId = user.value(QStringLiteral("userId")).toString();
            record.actId = actId.toString();
            record.ticketCount = 1;
            record.realName = user.value(QStringLiteral("nickName")).toString();
            record.phone = user.value(QStringLiteral("phone")).toString();
            record.complete = true;
            // No stored id is ever empty, since every id starts with J, so the empty previous id
            // never matches and each seeded join is appended with the next id.
            join(record, {});
        }
    }
}

QStringList JoinStore::joinedActIds(const QString& userId) const
{
    QStringList ids;
    // Walking from the end puts the most recent join first. The contains check keeps only the
    // first, and so newest, sighting of each activity.
    for (auto it = m_joins.crbegin(); it != m_joins.crend(); ++it) {
        if (it->userId == userId && it->complete && !ids.contains(it->actId))
            ids << it->actId;
    }
    return ids;
}

JoinRecord& JoinStore::join(const JoinRecord& details, const QString& previousJoinId)
{
    // Only an unfinished join of the same activity by the same user is reused. A complete join,
    // another user's id or another activity falls through to a new record.
    if (JoinRecord* previous = byJoinId(details.userId, previousJoinId); previous && !previous->complete && previous->actId == details.actId) {
        // The whole record is replaced by the new details, and then its own id is put back, so the
        // caller keeps referring to the same join.
        const QString id = previous->actJoinId;
        *previous = details;
        previous->actJoinId = id;
        return *previous;
    }
    JoinRecord record = details;
    // Ids count from 1 and are zero-padded to five digits: the first join is J00001 and the
    // twelfth is J00012.
    record.actJoinId = QStringLiteral("J%1").arg(m_nextJoin++, 5, 10, QLatin1Char('0'));
    m_joins << record;
    return m_joins.last();
}

JoinRecord* JoinStore::byJoinId(const QString& userId, const QString& actJoinId)
{
    for (JoinRecord& record : m_joins) {
        if (record.userId == userId && record.actJoinId == actJoinId)
            return &record;
    }
    return nullptr;
}

JoinRecord* JoinStore::byOrderNo(const QString& userId, const QString& orderNo)
{
    for (JoinRecord& record : m_joins) {
        // An empty order number is refused first, so joins that were never signed, whose orderNo
        // is empty, are never found this way.
        if (record.userId == userId && !orderNo.isEmpty() && record.orderNo == orderNo)
            return &record;
    }
    return nullptr;
}

const JoinRecord* JoinStore::latest(const QString& userId, const QString& actId) const
{
    // Searches from the newest join, complete or not, so a pending money join hides an older
    // complete join of the same activity.
    for (auto it = m_joins.crbegin(); it != m_joins.crend(); ++it) {
        if (it->userId == userId && it->actId == actId)
            return &*it;
    }
    return nullptr;
}

int JoinStore::placesTaken(const QString& actId) const
{
    int taken = 0;
    for (const JoinRecord& record : m_joins) {
        // Only complete joins count, each with its ticketCount, so a money join holds no places
        // until its order is paid.
        if (record.actId == actId && record.complete)
            taken += record.ticketCount;
    }
    return taken;
}

bool JoinStore::hasJoined(const QString& userId, const QString& actId) const
{
    for (const JoinRecord& record : m_joins) {
        if (record.userId == userId && record.actId == actId && record.complete)
            return true;
    }
    return false;
}

QString JoinStore::signOrder(JoinRecord& record)
{
    // Each call issues a fresh number and overwrites any earlier one. The first is MO00000001,
    // zero-padded to eight digits.
    record.orderNo = QStringLiteral("MO%1").arg(m_nextOrder++, 8, 10, QLatin1Char('0'));
    return record.orderNo;
}
