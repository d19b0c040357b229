#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

// The login session: one object for the process holding the session token and the logged-in
// user's main fields, each mirrored in the user defaults so that a login survives restarts.
// Somebody is logged in exactly when `session` is not empty.
class LoginInfo
{
public:
    static LoginInfo& sharedInstance();

    LoginInfo(const LoginInfo&) = delete;
    LoginInfo& operator=(const LoginInfo&) = delete;

    QString session() const { return m_session; }
    QString userID() const { return m_userID; }
    QString headImgUrl() const { return m_headImgUrl; }
    QString nickName() const { return m_nickName; }
    QString focusCount() const { return m_focusCount; }
    QString fansCount() const { return m_fansCount; }
    QString birthday() const { return m_birthday; }
    QString hostcity() const { return m_hostcity; }
    QString userSetCity() const { return m_userSetCity; }
    QString sex() const { return m_sex; }
    QString userInfoId() const { return m_userInfoId; }
    QString userPhone() const { return m_userPhone; }
    QString userAllPoint() const { return m_userAllPoint; }

    // These three also write the user defaults at once (unless the value is unchanged).
    void setSession(const QString& value);
    void setUserID(const QString& value);
    void setUserAllPoint(const QString& value);

    // These keep the value in memory only; `loginSucceed` writes them to the user defaults.
    void setHeadImgUrl(const QString& value) { m_headImgUrl = value; }
    void setNickName(const QString& value) { m_nickName = value; }
    void setFocusCount(const QString& value) { m_focusCount = value; }
    void setFansCount(const QString& value) { m_fansCount = value; }
    void setBirthday(const QString& value) { m_birthday = value; }
    void setHostcity(const QString& value) { m_hostcity = value; }
    void setUserSetCity(const QString& value) { m_userSetCity = value; }
    void setSex(const QString& value) { m_sex = value; }
    void setUserInfoId(const QString& value) { m_userInfoId = value; }
    void setUserPhone(const QString& value) { m_userPhone = value; }

    // Takes over the user's details from a user-details reply; the session token is not touched.
    static void loginSucceed(const QJsonObject& userDetails);
    // Ends the session: every field empty, every key removed, and a new generation begun even
    // when nobody was logged in.
    static void exitLogin();
    // A login has been asked for: the generation moves on at once, so that a reply of a request
    // asked before (logged out) speaks of no session while the login runs or after it.
    static void loginBegins();
    static bool isLogin();
    // Whether `session`, the token a request was asked with, is still the session: a reply to a
    // request asked before a logout or another login belongs to nobody now and writes nothing.
    static bool isCurrentSession(const QString& session);
    // The generation of the current session: it moves on whenever the session changes (a login
    // asked for, a login, a logout, an expiry, logged out or not), never back. A request keeps the generation it started in, so that its
    // reply can tell whether it still belongs to the current session even when it carried no
    // token: a reply of a request asked before another login, or before a logout, belongs to
    // nobody now.
    static quint64 sessionGeneration();
    // Runs `changed` after every change of the session token (a login, a logout, an expiry,
    // another login): the API client ends there what was asked in a session that has ended.
    static void whenSessionChanges(std::function<void()> changed);
    // When nobody is logged in, presents the login screen over everything (unless it already
    // shows); answers whether somebody is logged in afterwards.
    static bool isNeedLogin();

    // Drops the shared object so that the next use loads it from the user defaults again, as at
    // a new launch.
    static void reloadForTesting();

private:
    LoginInfo();
    void load();

    QString m_session;
    QString m_userID;
    QString m_headImgUrl;
    QString m_nickName;
    QString m_focusCount;
    QString m_fansCount;
    QString m_birthday;
    QString m_hostcity;
    QString m_userSetCity;
    QString m_sex;
    QString m_userInfoId;
    QString m_userPhone;
    QString m_userAllPoint;
};
