#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

// Push notices: the service is started with its application key, registers the device for
// remote notifications (the outcome arrives as registered() or registrationFailed()), is told
// the device token and every received payload, and has switches for its own alert and its log.
class PushService : public QObject
{
    Q_OBJECT
public:
    enum NotificationType { Badge = 0x1, Sound = 0x2, Alert = 0x4 };
    Q_DECLARE_FLAGS(NotificationTypes, NotificationType)

    static PushService* shared();
    static void install(PushService* service);

    virtual void startWithAppkey(const QString& appKey, const QVariantMap& launchOptions) = 0;
    // Registers for remote notifications of the given kinds together with the notification
    // settings the user is asked for.
    virtual void registerRemoteNotificationAndUserNotificationSettings(NotificationTypes types) = 0;
    virtual void registerDeviceToken(const QByteArray& deviceToken) = 0;
    virtual void didReceiveRemoteNotification(const QVariantMap& payload) = 0;
    // Whether the service shows its own alert for a received payload.
    virtual void setAutoAlert(bool on) = 0;
    virtual bool autoAlert() const = 0;
    virtual void setLogEnabled(bool on) = 0;
    virtual bool isLogEnabled() const = 0;

    // The kinds of notice the user lets the application show, as two generations of the phone
    // system report them: the remote-notification types of systems before version 8 and the
    // types of the user-notification settings from version 8 on. None until the application
    // has registered.
    virtual NotificationTypes enabledRemoteNotificationTypes() const = 0;
    virtual NotificationTypes currentUserNotificationSettingsTypes() const = 0;

    // The description text of token data as the phone writes it: "<", the lower-case hex digits
    // in groups of four bytes separated by blanks, ">".
    static QString tokenDescription(const QByteArray& deviceToken);

Q_SIGNALS:
    void registered(const QByteArray& deviceToken);
    void registrationFailed(const QString& error);

protected:
    using QObject::QObject;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PushService::NotificationTypes)
