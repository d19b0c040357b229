#pragma once

#include <QObject>
#include <QString>

// Usage analytics: a session started with the application key and a sales channel, and the
// begin and end of each page the user looks at, by fixed page names.
class UsageAnalytics : public QObject
{
    Q_OBJECT
public:
    // The installed service; the local one until another is installed.
    static UsageAnalytics* shared();
    // Takes ownership of `service` and makes it the shared one.
    static void install(UsageAnalytics* service);

    virtual void startWithAppkey(const QString& appKey, const QString& channel) = 0;
    virtual void beginLogPageView(const QString& pageName) = 0;
    virtual void endLogPageView(const QString& pageName) = 0;

protected:
    using QObject::QObject;
};
