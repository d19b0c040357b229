/*
 * Keeps the demo's accounts, the per-phone codes and the login sessions in memory, and writes them
 * to JSON and reads them back. seed() fills users from sample data, restore() then lays a saved
 * state over them, and saved() produces that state again; users sit in a list and are found by
 * linear scans. Codes are limited per phone through a list of send times and voided after repeated
 * wrong tries. Sessions are stored under the SHA-256 of their token and age by the injectable
 * clock.
 */
#include "demo/state/AccountStore.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Compared in seconds by codeMatches and forgetOldPhones: a code issued 900 seconds before now
// still matches, one issued 901 seconds before does not.
constexpr int kCodeLifetimeSeconds = 15 * 60;

// A missing key or a value that is not a string gives empty text.
QString text(const QJsonObject& object, const char* key) { return object.value(QLatin1String(key)).toString(); }

// Written by saved() and required exactly by restore(), which refuses a state with any other
// version as a whole.
constexpr int kStateVersion = 1;
// Second precision with no time zone, used both to write and to parse log and session times, so
// writing and reading must keep the same format.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss");

// A sample points history across the last new year that lies a few days before `today`, opened
// by the balance that makes it add up to `total`.
QList<PointEntry> sampleLog(const QDate& today, int total)
{
    // The last sample entry falls on the fifth of January. From the seventh day of the year on,
    // that year's new year is used; earlier, the previous one is used, so no entry lies in the
    // future.
    const int year = today.dayOfYear() > 6 ? today.year() : today.year() - 1;
    QList<PointEntry> entries{
        { QDateTime(QDate(year - 1, 12, 27), QTime(9, 12)), QStringLiteral("每日签到"), 5 },
        { QDateTime(QDate(year - 1, 12, 28), QTime(20, 5)), QStringLiteral("发表评论"), 3 },
        { QDateTime(QDate(year - 1, 12, 31), QTime(8, 30)), QStringLiteral("每日签到"), 5 },
        { QDateTime(QDate(year - 1, 12, 31), QTime(23, 40)), QStringLiteral("分享内容"), 5 },
        { QDateTime(QDate(year, 1, 1), QTime(10, 0)), QStringLiteral("兑换活动入场券"), -50 },
        { QDateTime(QDate(year, 1, 2), QTime(7, 45)), QStringLiteral("每日签到"), 5 },
        { QDateTime(QDate(year, 1, 5), QTime(12, 0)), QStringLiteral("首次收藏"), 10 },
    };
    // The seven entries sum to -17 (5+3+5+5-50+5+10), so the opening balance is total + 17: a
    // total of 120 opens with 137.
    int sum = 0;
    for (const PointEntry& entry : entries)
        sum += entry.points;
    entries.prepend({ QDateTime(QDate(year - 1, 12, 1), QTime(9, 0)), QStringLiteral("往期积分"), total - sum });
    return entries;
}

// The log times use kDateTimeFormat and the days use ISO dates. An invalid lastSignIn is written
// as empty text, which userFromJson reads back as an invalid date.
QJsonObject userJson(const UserRecord& user)
{
    QJsonArray log;
    for (const PointEntry& entry : user.pointLog) {
        log.append(QJsonObject{ { QStringLiteral("when"), entry.when.toString(kDateTimeFormat) }, { QStringLiteral("name"), entry.name },
            { QStringLiteral("points"), entry.points } });
    }
    QJsonObject claims;
    for (auto claim = user.claims.cbegin(); claim != user.claims.cend(); ++claim)
        claims.insert(claim.key(), claim.value().toString(Qt::ISODate));
    return { { QStringLiteral("userId"), user.userId }, { QStringLiteral("userInfoId"), user.userInfoId }, { QStringLiteral("phone"), user.phone },
        { QStringLiteral("passwordMd5"), user.passwordMd5 }, { QStringLiteral("nickName"), user.nickName },
        { QStringLiteral("headImg"), user.headImg }, { QStringLiteral("sex"), user.sex }, { QStringLiteral("borth"), user.borth },
        { QStringLiteral("commonAddress"), user.commonAddress }, { QStringLiteral("userSetCity"), user.userSetCity },
        { QStringLiteral("userAllPoint"), user.userAllPoint }, { QStringLiteral("weixinId"), user.weixinId },
        { QStringLiteral("weiboId"), user.weiboId }, { QStringLiteral("qqId"), user.qqId },
        { QStringLiteral("lastSignIn"), user.lastSignIn.toString(Qt::ISODate) }, { QStringLiteral("signInStreak"), user.signInStreak },
        { QStringLiteral("claims"), claims }, { QStringLiteral("pointLog"), log } };
}

// A whole number of points no larger than a demo ever gives, so that no sum can overflow.
std::optional<int> pointsOf(const QJsonValue& value)
{
    // The bound keeps values and their sums far inside int: a running total of 1e6 plus an entry
    // of 1e6 is only 2e6.
    constexpr double kMaxPoints = 1e6;
    // A non-number reads as NaN, and NaN fails the floor comparison as well as isDouble. The
    // string "5" and the number 2.5 are both refused.
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || number != std::floor(number) || std::abs(number) > kMaxPoints)
        return std::nullopt;
    return int(number);
}

// A kept user, or nothing when a field has the wrong type or the id is missing.
std::optional<UserRecord> userFromJson(const QJsonValue& value)
{
    // Every check comes before any field is taken, so one bad field refuses the whole user, and
    // through restore the whole state.
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    static const char* const kTexts[] = { "userId", "userInfoId", "phone", "passwordMd5", "nickName", "headImg", "sex", "borth", "commonAddress",
        "userSetCity", "weixinId", "weiboId", "qqId", "lastSignIn" };
    for (const char* key : kTexts) {
        if (!object.value(QLatin1String(key)).isString())
            return std::nullopt;
    }
    const std::optional<int> total = pointsOf(object.value(QStringLiteral("userAllPoint")));
    const std::optional<int> streak = pointsOf(object.value(QStringLiteral("signInStreak")));
    if (!total || !streak || !object.value(QStringLiteral("claims")).isObject() || !object.value(QStringLiteral("pointLog")).isArray())
        return std::nullopt;
    UserRecord user;
    user.userId = text(object, "userId");
    // An empty id is refused because the lookups by id never match an empty id.
    if (user.userId.isEmpty())
        return std::nullopt;
    user.userInfoId = text(object, "userInfoId");
    user.phone = text(object, "phone");
    user.passwordMd5 = text(object, "passwordMd5");
    user.nickName = text(object, "nickName");
    user.headImg = text(object, "headImg");
    user.sex = text(object, "sex");
    user.borth = text(object, "borth");
    user.commonAddress = text(object, "commonAddress");
    user.userSetCity = text(object, "userSetCity");
    user.weixinId = text(object, "weixinId");
    user.weiboId = text(object, "weiboId");
    user.qqId = text(object, "qqId");
    user.lastSignIn = QDate::fromString(text(object, "lastSignIn"), Qt::ISODate);
    user.signInStreak = *streak;
    const QJsonObject claims = object.value(QStringLiteral("claims")).toObject();
    // A claim whose value is not an ISO date refuses the user; an empty claims object is accepted.
    for (auto claim = claims.constBegin(); claim != claims.constEnd(); ++claim) {
        const QDate day = QDate::fromString(claim.value().toString(), Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        user.claims.insert(claim.key(), day);
    }
    // The total is the log's sum, so that the two cannot disagree.
    for (const QJsonValue& line : object.value(QStringLiteral("pointLog")).toArray()) {
        const QJsonObject entry = line.toObject();
        const QDateTime when = QDateTime::fromString(text(entry, "when"), kDateTimeFormat);
        const std::optional<int> points = pointsOf(entry.value(QStringLiteral("points")));
        // The second pointsOf bounds the running total after this entry: with the total at 999990,
        // an entry of 20 would reach 1000010 and refuse the user.
        if (!when.isValid() || !entry.value(QStringLiteral("name")).isString() || !points || !pointsOf(user.userAllPoint + *points))
            return std::nullopt;
        user.addPoints(when, text(entry, "name"), *points);
    }
    // The user is refused when the total rebuilt from the log differs from the saved one.
    if (user.userAllPoint != *total)
        return std::nullopt;
    return user;
}

} // namespace

// A negative time-to-live is stored as 0, which userForSession treats as no limit.
AccountStore::AccountStore(int sessionTtlSeconds, Clock clock)
    : m_sessionTtlSeconds(qMax(0, sessionTtlSeconds))
    , m_clock(std::move(clock))
{
}

// A clock passed in lets callers move time; without one, the current UTC time is used.
QDateTime AccountStore::now() const { return m_clock ? m_clock() : QDateTime::currentDateTimeUtc(); }

// Ids already present are skipped, so a repeated id keeps its first record and seeding again adds
// nothing. The password arrives in plain text and only its MD5 hex is kept; an empty password
// leaves passwordMd5 empty.
void AccountStore::seed(const QJsonArray& users, const QDate& today)
{
    for (const QJsonValue& value : users) {
        const QJsonObject object = value.toObject();
        UserRecord user;
        user.userId = text(object, "userId");
        if (user.userId.isEmpty() || this->user(user.userId))
            continue;
        user.userInfoId = text(object, "userInfoId");
        user.phone = text(object, "phone");
        const QString password = text(object, "password");
        user.passwordMd5 = password.isEmpty() ? QString() : md5Hex(password);
        user.nickName = text(object, "nickName");
        user.sex = text(object, "sex");
        user.borth = text(object, "borth");
        user.commonAddress = text(object, "commonAddress");
        user.userSetCity = text(object, "userSetCity");
        const int points = object.value(QStringLiteral("userAllPoint")).toInt();
        // The total is rebuilt through a sample log rather than stored bare, so total and log
        // agree. A missing or zero userAllPoint leaves the log empty.
        if (points != 0) {
            for (const PointEntry& entry : sampleLog(today, points))
                user.addPoints(entry.when, entry.name, entry.points);
        }
        user.weixinId = text(object, "weixinId");
        user.weiboId = text(object, "weiboId");
        user.qqId = text(object, "qqId");
        m_users << user;
    }
}

QJsonObject AccountStore::saved() const
{
    QJsonArray users;
    for (const UserRecord& user : m_users)
        users.append(userJson(user));
    return { { QStringLiteral("version"), kStateVersion }, { QStringLiteral("users"), users },
        { QStringLiteral("sessions"), savedSessions() } };
}

QJsonArray AccountStore::savedSessions() const
{
    // In the order of their keys, so that the same sessions are always written the same way.
    QStringList keys = m_sessions.keys();
    keys.sort();
    QJsonArray sessions;
    for (const QString& key : keys) {
        const Session& session = m_sessions.value(key);
        sessions.append(QJsonObject{ { QStringLiteral("digest"), key }, { QStringLiteral("userId"), session.userId },
            { QStringLiteral("opened"), session.opened.toString(kDateTimeFormat) } });
    }
    return sessions;
}

// A state written before sessions were kept has none.
std::optional<QHash<QString, AccountStore::Session>> AccountStore::sessionsFromJson(const QJsonValue& value, QString* error)
{
    QHash<QString, Session> kept;
    // An absent key means no sessions; a null or any other non-list value is refused.
    if (value.isUndefined())
        return kept;
    if (!value.isArray()) {
        *error = QStringLiteral("the sessions are not a list");
        return std::nullopt;
    }
    // A key must be the 64 lower-case hex digits that sessionKey() produces.
    static const QRegularExpression digestForm(QStringLiteral("^[0-9a-f]{64}$"));
    const QJsonArray sessions = value.toArray();
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        const QJsonObject object = sessions.at(i).toObject();
        const QString digest = text(object, "digest");
        const Session session{ text(object, "userId"), QDateTime::fromString(text(object, "opened"), kDateTimeFormat) };
        if (!digestForm.match(digest).hasMatch() || session.userId.isEmpty() || !session.opened.isValid()) {
            *error = QStringLiteral("session %1 is malformed").arg(i + 1);
            return std::nullopt;
        }
        kept.insert(digest, session);
    }
    return kept;
}

bool AccountStore::restore(const QJsonObject& state, QString* error)
{
    // A missing or non-number version reads as 0 and is refused like any other mismatch.
    if (state.value(QStringLiteral("version")).toInt() != kStateVersion || !state.value(QStringLiteral("users")).isArray()) {
        *error = QStringLiteral("not a state of this demo server");
        return false;
    }
    // All users and sessions are parsed into locals before m_users or m_sessions change, so any
    // failure leaves the store as it was.
    QList<UserRecord> kept;
    const QJsonArray users = state.value(QStringLiteral("users")).toArray();
    for (qsizetype i = 0; i < users.size(); ++i) {
        std::optional<UserRecord> user = userFromJson(users.at(i));
        if (!user) {
            *error = QStringLiteral("user %1 is malformed").arg(i + 1);
            return false;
        }
        kept << *user;
    }
    const std::optional<QHash<QString, Session>> sessions = sessionsFromJson(state.value(QStringLiteral("sessions")), error);
    if (!sessions)
        return false;
    // A kept user overwrites the seeded user of its id in place, keeping its position; other kept
    // users are appended.
    for (const UserRecord& user : kept) {
        if (UserRecord* seeded = this->user(user.userId))
            *seeded = user;
        else
            m_users << user;
    }
    // The one person using the demo is the one who logged in last.
    QDateTime latest;
    // Sessions whose user is unknown after the merge are dropped, and the rest are added to any
    // sessions already open. The one opened last sets m_lastSessionUser; with no session kept, the
    // field stays as it was.
    for (auto session = sessions->cbegin(); session != sessions->cend(); ++session) {
        if (!user(session->userId))
            continue;
        m_sessions.insert(session.key(), session.value());
        if (!latest.isValid() || session->opened > latest) {
            latest = session->opened;
            m_lastSessionUser = session->userId;
        }
    }
    return true;
}

UserRecord* AccountStore::user(const QString& userId)
{
    // The scan is linear, and an empty id never matches, not even a record with an empty id.
    for (UserRecord& user : m_users) {
        if (!userId.isEmpty() && user.userId == userId)
            return &user;
    }
    return nullptr;
}

UserRecord* AccountStore::userByPhone(const QString& phone)
{
    for (UserRecord& user : m_users) {
        if (!phone.isEmpty() && user.phone == phone)
            return &user;
    }
    return nullptr;
}

UserRecord* AccountStore::userByInfoId(const QString& userInfoId)
{
    for (UserRecord& user : m_users) {
        if (!userInfoId.isEmpty() && user.userInfoId == userInfoId)
            return &user;
    }
    return nullptr;
}

QString AccountStore::nextUserId() const
{
    // Starts from 10000, so the first new id is 10001, and a non-numeric id counts as 0. With
    // users 10003 and 10007 the next id is 10008.
    qlonglong highest = 10000;
    for (const UserRecord& user : m_users)
        highest = qMax(highest, user.userId.toLongLong());
    return QString::number(highest + 1);
}

UserRecord& AccountStore::addUser(const QString& phone, const QString& passwordMd5, const QString& nickName, const QString& headImg)
{
    UserRecord user;
    user.userId = nextUserId();
    // The info id is a fixed prefix plus the user id's last four digits: user 10008 gets
    // "6180008".
    user.userInfoId = QStringLiteral("618%1").arg(user.userId.right(4));
    user.phone = phone;
    user.passwordMd5 = passwordMd5;
    user.nickName = nickName;
    user.headImg = headImg;
    user.sex = QStringLiteral("0");
    m_users << user;
    return m_users.last();
}

UserRecord& AccountStore::socialUser(const QString& type, const QString& uuid, const QString& nickName, const QString& headImg)
{
    const QString key = type + QLatin1Char(':') + uuid;
    if (UserRecord* known = userBySocial(type, uuid))
        return *known;
    // A new social account has no phone or password, and a default nickname when none is given.
    UserRecord& created = addUser(QString(), QString(), nickName.isEmpty() ? QStringLiteral("澜叶用户") : nickName, headImg);
    // For a type other than these three, no id field is set, and the account is found again only
    // through m_socialAccounts.
    if (type == QLatin1String("weixin"))
        created.weixinId = uuid;
    else if (type == QLatin1String("sina"))
        created.weiboId = uuid;
    else if (type == QLatin1String("qq"))
        created.qqId = uuid;
    m_socialAccounts.insert(key, created.userId);
    return created;
}

UserRecord* AccountStore::userBySocial(const QString& type, const QString& uuid)
{
    // m_socialAccounts holds only accounts made or bound while running, so seeded and restored
    // users are found by the field scan below. A missing key gives empty text, which user() never
    // matches.
    if (UserRecord* known = user(m_socialAccounts.value(type + QLatin1Char(':') + uuid)))
        return known;
    for (UserRecord& candidate : m_users) {
        const QString bound = type == QLatin1String("weixin") ? candidate.weixinId
                              : type == QLatin1String("sina") ? candidate.weiboId
                              : type == QLatin1String("qq")   ? candidate.qqId
                                                              : QString();
        // An empty uuid never matches, so users with no bound account of the type are not
        // returned.
        if (!uuid.isEmpty() && bound == uuid)
            return &candidate;
    }
    return nullptr;
}

bool AccountStore::bindSocial(const QString& userId, const QString& type, const QString& uuid)
{
    UserRecord* owner = user(userId);
    if (!owner)
        return false;
    QString* slot = type == QLatin1String("weixin") ? &owner->weixinId
                    : type == QLatin1String("sina") ? &owner->weiboId
                    : type == QLatin1String("qq")   ? &owner->qqId
                                                    : nullptr;
    if (!slot)
        return false;
    // The old id's entry is removed first, so a later login with the replaced id no longer reaches
    // this user. An empty uuid unbinds, which unbindSocial relies on.
    if (!slot->isEmpty())
        m_socialAccounts.remove(type + QLatin1Char(':') + *slot);
    *slot = uuid;
    if (!uuid.isEmpty())
        m_socialAccounts.insert(type + QLatin1Char(':') + uuid, userId);
    return true;
}

bool AccountStore::unbindSocial(const QString& userId, const QString& type) { return bindSocial(userId, type, QString()); }

std::optional<QString> AccountStore::sendCode(const QString& phone)
{
    const QDateTime sentAt = now();
    // Sweeps first at 1024 held phones and then each time the count has doubled since the last
    // sweep: if a sweep leaves 700, the next comes at 1400.
    if (phonesHeld() >= std::max(kPhonesBeforeForgetting, 2 * m_phonesAfterForgetting))
        forgetOldPhones(sentAt);
    // operator[] makes an empty send list for a new phone.
    QList<QDateTime>& sent = m_codesSent[phone];
    // Sends an hour old or older leave the window. With sends at minutes 0, 10, 20, 30 and 40, a
    // request at minute 50 is refused; at minute 60 the first send drops out and the request
    // passes, its last send being twenty minutes back.
    sent.removeIf([&sentAt](const QDateTime& earlier) { return earlier.msecsTo(sentAt) >= kCodeWindowMs; });
    if (sent.size() >= kCodesPerWindow || (!sent.isEmpty() && sent.last().msecsTo(sentAt) < kCodeIntervalMs))
        return std::nullopt;
    sent.append(sentAt);
    // A uniform value below a million, padded to six digits: 4217 becomes "004217".
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    // insert replaces the phone's earlier code, and with it the wrong-try count.
    m_codes.insert(phone, Code{ code, sentAt });
    if (m_codeListener)
        m_codeListener(phone, code);
    return code;
}

void AccountStore::forgetOldPhones(const QDateTime& now)
{
    // A phone's send list goes once empty or once its last send is an hour old. A code goes once
    // past its lifetime, even while the phone's sends remain.
    m_codesSent.removeIf([&now](const auto& phone) { return phone.value().isEmpty() || phone.value().last().msecsTo(now) >= kCodeWindowMs; });
    m_codes.removeIf([&now](const auto& phone) { return phone.value().issued.secsTo(now) > kCodeLifetimeSeconds; });
    // The count after the sweep sets the next sweep at twice that count.
    m_phonesAfterForgetting = phonesHeld();
}

bool AccountStore::codeMatches(const QString& phone, const QString& code)
{
    const auto found = m_codes.find(phone);
    if (found == m_codes.end())
        return false;
    // An empty code never matches. Each miss counts, and the fifth erases the code, so even the
    // right digits fail until a new code is sent.
    if (code.isEmpty() || found->code != code) {
        if (++found->wrongTries >= kMaxWrongCodes)
            m_codes.erase(found);
        return false;
    }
    // A right code past its lifetime fails but is not erased. A match leaves the code live until
    // consumeCode removes it or a new one replaces it.
    return found->issued.secsTo(now()) <= kCodeLifetimeSeconds;
}

void AccountStore::consumeCode(const QString& phone) { m_codes.remove(phone); }

QString AccountStore::openSession(const QString& userId)
{
    // The client gets the 32 hex digits of 16 random bytes, while only their digest is stored, so
    // saved() never writes the token itself.
    const QString token = randomHex(16);
    m_sessions.insert(sessionKey(token), Session{ userId, now() });
    m_lastSessionUser = userId;
    return token;
}

std::optional<QString> AccountStore::userForSession(const QString& token)
{
    const auto found = m_sessions.find(sessionKey(token));
    if (found == m_sessions.end())
        return std::nullopt;
    // A time-to-live of 0 never expires, and the qint64 product keeps large values from
    // overflowing int. With 3600 seconds, a session opened at 10:00:00 is dropped at exactly
    // 11:00:00.
    if (m_sessionTtlSeconds > 0 && found->opened.msecsTo(now()) >= qint64(m_sessionTtlSeconds) * 1000) {
        m_sessions.erase(found);
        return std::nullopt;
    }
    return found->userId;
}

void AccountStore::closeSession(const QString& token) { m_sessions.remove(sessionKey(token)); }

QString AccountStore::sessionKey(const QString& token)
{
    // Hex SHA-256 is 64 lower-case digits, the only key form sessionsFromJson accepts.
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

int AccountStore::expireAllSessions()
{
    // The count is taken before clearing; m_lastSessionUser is left as it was.
    const int count = int(m_sessions.size());
    m_sessions.clear();
    return count;
}

QString AccountStore::md5Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

std::optional<QString> AccountStore::digestOfTransferForm(const QString& transfer)
{
    // Six digits or lower-case letters come first, then 32 hex digits in either case. The captured
    // digest is lowered so it compares equal to md5Hex output, which toHex writes in lower case.
    static const QRegularExpression form(QStringLiteral("^[0-9a-z]{6}([0-9a-fA-F]{32})$"));
    const QRegularExpressionMatch match = form.match(transfer);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLower();
}

QString AccountStore::randomHex(int bytes)
{
    // Each byte is drawn separately from the system generator.
    QByteArray random(bytes, Qt::Uninitialized);
    for (char& byte : random)
        byte = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(random.toHex());
}
