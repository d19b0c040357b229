// Accounts, SMS codes and sessions. A code is sent back in the reply of the code action (there
// is no SMS gateway) and must come again with every later action that carries `code`. A session
// token lives until logout, until the admin request ends all sessions, or until the session
// time-to-live runs out (0 = no limit).
#pragma once

#include "demo/state/UserRecord.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AccountStore
{
public:
    // The time that sessions and codes age by; the system's when none is given.
    using Clock = std::function<QDateTime()>;

    explicit AccountStore(int sessionTtlSeconds = 0, Clock clock = {});

    // The sample users. One who starts with points gets a log that adds up to them: a sample
    // history across the last new year before `today`, after an opening balance.
    void seed(const QJsonArray& users, const QDate& today);

    // The accounts as kept across restarts (every user with points, log and sign-ins, and the
    // open sessions, so that a restarted demo keeps its user logged in; no codes), and back.
    // A session is kept as its token's SHA-256 digest, never the token. restore() takes all or
    // nothing: on a malformed state it changes nothing and says why in `error`. A kept user
    // replaces the seeded one of its id.
    QJsonObject saved() const;
    bool restore(const QJsonObject& state, QString* error);

    // Told of each code sent (the phone and the code), so that the demo's own terminal can show
    // it: the demo sends no text messages.
    using CodeListener = std::function<void(const QString& phone, const QString& code)>;
    void setCodeListener(CodeListener listener) { m_codeListener = std::move(listener); }

    UserRecord* user(const QString& userId);
    UserRecord* userByPhone(const QString& phone);
    UserRecord* userByInfoId(const QString& userInfoId);
    UserRecord& addUser(const QString& phone, const QString& passwordMd5, const QString& nickName, const QString& headImg);
    // The account behind a social login, made on its first login.
    UserRecord& socialUser(const QString& type, const QString& uuid, const QString& nickName, const QString& headImg);
    // The user a social account ("weixin", "sina" or "qq" and its id) belongs to, or null.
    UserRecord* userBySocial(const QString& type, const QString& uuid);
    // Ties a social account to the user (a later social login with it logs that user in), or
    // unties the user's account of that type. False for an unknown type.
    bool bindSocial(const QString& userId, const QString& type, const QString& uuid);
    bool unbindSocial(const QString& userId, const QString& type);

    // A fresh six-digit code for the phone, replacing any earlier one (and its wrong tries);
    // nothing when the phone was sent one within the last minute or five within the last hour, as
    // a text-message service limits them. With five wrong tries to a code, a phone's code can then
    // be guessed at 25 tries an hour however fast codes are asked for, where a code asked again
    // after every fifth try would fall to a million tries in minutes. A refused request leaves the
    // live code as it is.
    std::optional<QString> sendCode(const QString& phone);
    static constexpr qint64 kCodeIntervalMs = 60 * 1000;
    static constexpr int kCodesPerWindow = 5;
    static constexpr qint64 kCodeWindowMs = 60 * 60 * 1000;
    // The phones the store keeps codes or sends for. Each is kept an hour after its last send
    // at most: asking for codes for ever new numbers does not grow the store without end.
    qsizetype phonesHeld() const { return std::max(m_codesSent.size(), m_codes.size()); }
    // The store looks for phones to forget once it holds this many, and again each time the
    // phones have doubled since it last looked.
    static constexpr qsizetype kPhonesBeforeForgetting = 1024;
    // True when `code` is the phone's live code. A wrong code counts against the phone's code:
    // at the fifth the code is void, and only a new one can be right. A million codes cannot
    // be tried in the code's lifetime then, one at a time or by many senders at once.
    bool codeMatches(const QString& phone, const QString& code);
    static constexpr int kMaxWrongCodes = 5;
    void consumeCode(const QString& phone);

    QString openSession(const QString& userId);
    // The user of the session opened last: the one person using the demo, for the actions the
    // application sends without a session token.
    QString lastSessionUser() const { return m_lastSessionUser; }
    // The user of a live session; an expired token is dropped on the way.
    std::optional<QString> userForSession(const QString& token);
    void closeSession(const QString& token);
    int expireAllSessions();
    int sessionTtlSeconds() const { return m_sessionTtlSeconds; }

    static QString md5Hex(const QString& text);
    // The MD5 part of a password in transfer form (6 random characters, then 32 hex digits), or
    // nothing when the text has no such form.
    static std::optional<QString> digestOfTransferForm(const QString& transfer);

private:
    struct Code
    {
        QString code;
        QDateTime issued;
        int wrongTries = 0;
    };
    struct Session
    {
        QString userId;
        QDateTime opened;
    };
    static std::optional<QHash<QString, Session>> sessionsFromJson(const QJsonValue& value, QString* error);

    // Forgets the phones whose last send is an hour old, and the codes past their lifetime.
    void forgetOldPhones(const QDateTime& now);
    QString nextUserId() const;
    QDateTime now() const;
    static QString randomHex(int bytes);
    static QString sessionKey(const QString& token);
    QJsonArray savedSessions() const;

    int m_sessionTtlSeconds;
    Clock m_clock;
    CodeListener m_codeListener;
    QList<UserRecord> m_users;
    QHash<QString, Code> m_codes;       // by phone
    QHash<QString, QList<QDateTime>> m_codesSent; // by phone: when its codes of the last hour were sent
    qsizetype m_phonesAfterForgetting = 0;
    QHash<QString, Session> m_sessions; // by sessionKey() of the token
    QString m_lastSessionUser;
    QHash<QString, QString> m_socialAccounts; // "type:uuid" -> user id
};
