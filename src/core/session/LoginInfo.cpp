#include "core/session/LoginInfo.h"

#include <memory>
#include <vector>

#include "core/session/LoginPresenter.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Each field with its user-defaults key and the key of the user-details reply that fills it.
struct SessionField
{
    const char* defaultsKey;
    const char* replyKey; // null: not filled from the reply
    void (LoginInfo::*setter)(const QString&);
};

const SessionField kFields[] = {
    { "session_key", nullptr, &LoginInfo::setSession },
    { "userid_key", "userId", &LoginInfo::setUserID },
    { "headimg_url_key", "headImg", &LoginInfo::setHeadImgUrl },
    { "nick_name_key", "nickName", &LoginInfo::setNickName },
    { "focus_count_key", "attentionCount", &LoginInfo::setFocusCount },
    { "fans_count_key", "attentionedCount", &LoginInfo::setFansCount },
    { "birthday_key", "borth", &LoginInfo::setBirthday },
    { "hostcity_key", "commonAddress", &LoginInfo::setHostcity },
    { "userSet_city_key", "userSetCity", &LoginInfo::setUserSetCity },
    { "sex_key", "sex", &LoginInfo::setSex },
    { "userInfoID_key", "userInfoId", &LoginInfo::setUserInfoId },
    { "user_phone_key", "phone", &LoginInfo::setUserPhone },
    { "userAllPoint_key", "userAllPoint", &LoginInfo::setUserAllPoint },
};

std::unique_ptr<LoginInfo>& instanceSlot()
{
    static std::unique_ptr<LoginInfo> instance;
    return instance;
}

QString keyOf(const SessionField& field) { return QString::fromLatin1(field.defaultsKey); }

// Kept apart from the shared object: a generation must never come round again, not even when the
// object is loaded anew.
quint64& generationSlot()
{
    static quint64 generation = 0;
    return generation;
}

std::vector<std::function<void()>>& sessionChangeObservers()
{
    static std::vector<std::function<void()>> observers;
    return observers;
}

} // namespace

LoginInfo& LoginInfo::sharedInstance()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new LoginInfo);
    return *slot;
}

void LoginInfo::reloadForTesting()
{
    // The object loaded next holds whatever session the user defaults hold: a session of its own.
    instanceSlot().reset();
    ++generationSlot();
}

LoginInfo::LoginInfo() { load(); }

void LoginInfo::load()
{
    const UserDefaults& defaults = UserDefaults::standard();
    auto read = [&](const char* key) { return defaults.stringForKey(QString::fromLatin1(key)); };
    // A missing key loads as the empty text, and the points as "0".
    m_session = read("session_key");
    m_userID = read("userid_key");
    m_headImgUrl = read("headimg_url_key");
    m_nickName = read("nick_name_key");
    m_focusCount = read("focus_count_key");
    m_fansCount = read("fans_count_key");
    m_birthday = read("birthday_key");
    m_hostcity = read("hostcity_key");
    m_userSetCity = read("userSet_city_key");
    m_sex = read("sex_key");
    m_userInfoId = read("userInfoID_key");
    m_userPhone = read("user_phone_key");
    const QString points = read("userAllPoint_key");
    m_userAllPoint = points.isNull() ? QStringLiteral("0") : points;
    for (QString* field : { &m_session, &m_userID, &m_headImgUrl, &m_nickName, &m_focusCount, &m_fansCount, &m_birthday, &m_hostcity, &m_userSetCity,
             &m_sex, &m_userInfoId, &m_userPhone }) {
        if (field->isNull())
            *field = QLatin1String("");
    }
}

void LoginInfo::setSession(const QString& value)
{
    if (value == m_session)
        return;
    m_session = value;
    ++generationSlot();
    UserDefaults::standard().setString(value, QStringLiteral("session_key"));
    // Told once the change is in place: an observer asks whom a request belongs to now.
    for (const std::function<void()>& changed : sessionChangeObservers())
        changed();
}

void LoginInfo::setUserID(const QString& value)
{
    if (value == m_userID)
        return;
    m_userID = value;
    UserDefaults::standard().setString(value, QStringLiteral("userid_key"));
}

void LoginInfo::setUserAllPoint(const QString& value)
{
    if (value == m_userAllPoint)
        return;
    m_userAllPoint = value;
    UserDefaults::standard().setString(value, QStringLiteral("userAllPoint_key"));
}

void LoginInfo::loginSucceed(const QJsonObject& userDetails)
{
    LoginInfo& info = sharedInstance();
    UserDefaults& defaults = UserDefaults::standard();
    for (const SessionField& field : kFields) {
        if (!field.replyKey)
            continue;
        // A missing key (or a null) leaves the field absent and its stored key removed; numbers
        // are kept as their digits.
        const QString value = JsonText::asSent(userDetails, QString::fromLatin1(field.replyKey));
        (info.*field.setter)(value);
        if (value.isNull())
            defaults.removeObject(keyOf(field));
        else
            defaults.setString(value, keyOf(field));
    }
}

void LoginInfo::exitLogin()
{
    LoginInfo& info = sharedInstance();
    for (const SessionField& field : kFields)
        (info.*field.setter)(QLatin1String(""));
    UserDefaults& defaults = UserDefaults::standard();
    for (const SessionField& field : kFields)
        defaults.removeObject(keyOf(field));
    // Ended even when nobody was logged in (an expiry reported while logged out): what was asked
    // before speaks of no session now, so the other replies of that time end nothing again.
    ++generationSlot();
}

void LoginInfo::loginBegins() { ++generationSlot(); }

bool LoginInfo::isCurrentSession(const QString& session) { return !session.isEmpty() && sharedInstance().session() == session; }

quint64 LoginInfo::sessionGeneration() { return generationSlot(); }

void LoginInfo::whenSessionChanges(std::function<void()> changed) { sessionChangeObservers().push_back(std::move(changed)); }

bool LoginInfo::isLogin() { return !sharedInstance().session().isEmpty(); }

bool LoginInfo::isNeedLogin()
{
    if (!isLogin())
        LoginPresenter::presentLoginScreen();
    return isLogin();
}
