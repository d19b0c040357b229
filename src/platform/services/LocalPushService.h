#pragma once

#include <optional>

#include "platform/services/PushService.h"

// Push notices on this machine. Registration answers on the main thread on the next turn of the
// run loop: with the scripted token, else the hex token of MIRELO_PUSH_TOKEN, else a random
// 32-byte token kept for the process; it fails when scripted to or with MIRELO_PUSH_REGISTRATION_FAIL=1.
// Payloads reach the application through the application-events channel. Every call is written
// to the service log ("push"). The user's permission for notices is a setting: on unless
// MIRELO_NOTIFICATIONS_ALLOWED=0 or scripted off; with it on, the kinds registered are enabled.
class LocalPushService : public PushService
{
    Q_OBJECT
public:
    explicit LocalPushService(QObject* parent = nullptr);

    void startWithAppkey(const QString& appKey, const QVariantMap& launchOptions) override;
    void registerRemoteNotificationAndUserNotificationSettings(NotificationTypes types) override;
    void registerDeviceToken(const QByteArray& deviceToken) override;
    void didReceiveRemoteNotification(const QVariantMap& payload) override;
    void setAutoAlert(bool on) override;
    bool autoAlert() const override { return m_autoAlert; }
    void setLogEnabled(bool on) override;
    bool isLogEnabled() const override { return m_logEnabled; }
    NotificationTypes enabledRemoteNotificationTypes() const override { return permittedTypes(); }
    NotificationTypes currentUserNotificationSettingsTypes() const override { return permittedTypes(); }

    // The token the service was told last; empty before.
    QByteArray deviceToken() const { return m_deviceToken; }

    // Scripts the outcome of the next registrations; reset() returns to the settings.
    void scriptRegistration(const QByteArray& deviceToken);
    void scriptRegistrationFailure(const QString& error);
    // The user's answer in the system's notification settings; reset() returns to the setting.
    void scriptNotificationsAllowed(bool allowed);
    void reset();

private:
    void answerRegistration();
    NotificationTypes permittedTypes() const;

    bool m_autoAlert = true;
    bool m_logEnabled = false;
    QByteArray m_deviceToken;
    std::optional<QByteArray> m_scriptedToken;
    QString m_scriptedFailure;
    NotificationTypes m_registeredTypes;
    std::optional<bool> m_scriptedAllowed;
};
