#pragma once

#include <QObject>
#include <QString>

// The second analytics service: it counts sessions per application version.
class SessionAnalytics : public QObject
{
    Q_OBJECT
public:
    static SessionAnalytics* shared();
    static void install(SessionAnalytics* service);

    // The version reported with every session; given before the start.
    virtual void setAppVersion(const QString& version) = 0;
    // `reportPolicy` 1 sends the figures at each start; an empty channel is the default one.
    virtual void startWithAppId(const QString& appKey, int reportPolicy, const QString& channel) = 0;

protected:
    using QObject::QObject;
};
