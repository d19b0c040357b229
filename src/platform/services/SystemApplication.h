#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// What the phone's application object does outside the application: opening an address in
// another application (the store's review page, the system's settings) and the icon's badge.
class SystemApplication : public QObject
{
    Q_OBJECT
public:
    static SystemApplication* shared();
    static void install(SystemApplication* service);

    // The address that opens the application's page of the system's settings.
    static QUrl openSettingsURL() { return QUrl(QStringLiteral("app-settings:")); }

    // Hands the address to the application that serves it; false when nothing can.
    virtual bool openURL(const QUrl& url) = 0;
    virtual void setApplicationIconBadgeNumber(int number) = 0;
    virtual int applicationIconBadgeNumber() const = 0;

protected:
    using QObject::QObject;
};
