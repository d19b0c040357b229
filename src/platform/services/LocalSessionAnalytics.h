#pragma once

#include "platform/services/SessionAnalytics.h"

// Session analytics on this machine: each start is written to the service log
// ("session-analytics") with the version it counts for.
class LocalSessionAnalytics : public SessionAnalytics
{
    Q_OBJECT
public:
    explicit LocalSessionAnalytics(QObject* parent = nullptr);

    void setAppVersion(const QString& version) override;
    void startWithAppId(const QString& appKey, int reportPolicy, const QString& channel) override;

    QString appVersion() const { return m_appVersion; }
    int sessionCount() const { return m_sessions; }

private:
    QString m_appVersion;
    int m_sessions = 0;
};
