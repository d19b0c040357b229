/*
 * Stands in for a phone's push notifications by writing every call to the shared service log and
 * answering registrations itself. A registration stores the requested kinds and schedules
 * answerRegistration for a later event-loop turn. That answer reports either a failure or a token,
 * chosen from the scripted state, an environment switch or a random token kept for the whole
 * process. The script setters and reset() only change member state, which the queued answer and
 * permittedTypes() read when they run. A script set after registering but before the answer runs
 * therefore still takes effect.
 */
#include "platform/services/LocalPushService.h"

#include <QRandomGenerator>
#include <QTimer>

#include "platform/services/ServiceLog.h"

namespace {

const QString kService = QStringLiteral("push");

// Names the set flags in a fixed order: alert, then badge, then sound. For example, Alert|Sound
// gives [alert, sound], and no flags give an empty list.
QStringList typeNames(PushService::NotificationTypes types)
{
    QStringList names;
    if (types.testFlag(PushService::Alert))
        names << QStringLiteral("alert");
    if (types.testFlag(PushService::Badge))
        names << QStringLiteral("badge");
    if (types.testFlag(PushService::Sound))
        names << QStringLiteral("sound");
    return names;
}

// The token of this machine for the process: what a phone keeps until it is reinstalled.
QByteArray machineToken()
{
    // The lambda runs once per process because the token is a function-local static, so every
    // registration without a scripted token reports the same bytes.
    static const QByteArray token = [] {
        const QByteArray configured = QByteArray::fromHex(qgetenv("MIRELO_PUSH_TOKEN"));
        if (!configured.isEmpty())
            return configured;
        // Without a configured hex token, the token is 32 bytes, each drawn from 0 to 255.
        QByteArray random(32, '\0');
        for (char& byte : random)
            byte = char(QRandomGenerator::global()->bounded(256));
        return random;
    }();
    return token;
}

} // namespace

LocalPushService::LocalPushService(QObject* parent)
    : PushService(parent)
{
}

void LocalPushService::startWithAppkey(const QString& appKey, const QVariantMap& launchOptions)
{
    ServiceLog::shared()->append(
        kService, QStringLiteral("start"), { { QStringLiteral("appKey"), appKey }, { QStringLiteral("launchOptions"), launchOptions.keys() } });
}

void LocalPushService::registerRemoteNotificationAndUserNotificationSettings(NotificationTypes types)
{
    ServiceLog::shared()->append(kService, QStringLiteral("register"), { { QStringLiteral("types"), typeNames(types) } });
    // Each registration replaces the earlier set, and permittedTypes() reports this set later.
    m_registeredTypes = types;
    // The phone answers a registration later, never inside the call.
    QTimer::singleShot(0, this, &LocalPushService::answerRegistration);
}

void LocalPushService::answerRegistration()
{
    // A scripted failure takes priority. The environment switch fails a registration only when
    // neither a failure nor a token is scripted.
    QString failure = m_scriptedFailure;
    if (failure.isEmpty() && !m_scriptedToken && qEnvironmentVariableIntValue("MIRELO_PUSH_REGISTRATION_FAIL") == 1)
        failure = QStringLiteral("remote notifications are not available");
    if (!failure.isEmpty()) {
        Q_EMIT registrationFailed(failure);
        return;
    }
    // A scripted token stays in force for every later registration until reset() or
    // scriptRegistrationFailure() clears it.
    Q_EMIT registered(m_scriptedToken.value_or(machineToken()));
}

void LocalPushService::registerDeviceToken(const QByteArray& deviceToken)
{
    m_deviceToken = deviceToken;
    // The token addresses this device's notices: the diary names its length, never the token.
    ServiceLog::shared()->append(kService, QStringLiteral("device-token"), { { QStringLiteral("bytes"), deviceToken.size() } });
}

void LocalPushService::didReceiveRemoteNotification(const QVariantMap& payload)
{
    ServiceLog::shared()->append(
        kService, QStringLiteral("receive"), { { QStringLiteral("payload"), payload }, { QStringLiteral("autoAlert"), m_autoAlert } });
}

void LocalPushService::setAutoAlert(bool on)
{
    m_autoAlert = on;
    ServiceLog::shared()->append(kService, QStringLiteral("auto-alert"), { { QStringLiteral("on"), on } });
}

void LocalPushService::setLogEnabled(bool on)
{
    m_logEnabled = on;
    ServiceLog::shared()->append(kService, QStringLiteral("log"), { { QStringLiteral("on"), on } });
}

void LocalPushService::scriptRegistration(const QByteArray& deviceToken)
{
    m_scriptedToken = deviceToken;
    m_scriptedFailure.clear();
}

void LocalPushService::scriptRegistrationFailure(const QString& error)
{
    m_scriptedToken.reset();
    m_scriptedFailure = error;
}

void LocalPushService::scriptNotificationsAllowed(bool allowed) { m_scriptedAllowed = allowed; }

PushService::NotificationTypes LocalPushService::permittedTypes() const
{
    // An explicit script takes priority. Otherwise only the value "0" in the environment refuses,
    // so an unset variable counts as allowed.
    const bool allowed = m_scriptedAllowed.value_or(qEnvironmentVariable("MIRELO_NOTIFICATIONS_ALLOWED") != QLatin1String("0"));
    // Before any registration the stored set is empty, so no kinds are reported even when notices
    // are allowed.
    return allowed ? m_registeredTypes : NotificationTypes();
}

void LocalPushService::reset()
{
    // Returns each member to its declared initial value. The per-process machine token is left
    // unchanged.
    m_scriptedAllowed.reset();
    m_registeredTypes = {};
    m_scriptedToken.reset();
    m_scriptedFailure.clear();
    m_autoAlert = true;
    m_logEnabled = false;
    m_deviceToken.clear();
}
