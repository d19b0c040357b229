/*
 * Records each session start in the service log and counts the starts. Each entry carries the
 * version last passed to setAppVersion, so the version has to be set before the start it should
 * appear with.
 */
#include "platform/services/LocalSessionAnalytics.h"

#include "platform/services/ServiceLog.h"

LocalSessionAnalytics::LocalSessionAnalytics(QObject* parent)
    : SessionAnalytics(parent)
{
}

void LocalSessionAnalytics::setAppVersion(const QString& version) { m_appVersion = version; }

void LocalSessionAnalytics::startWithAppId(const QString& appKey, int reportPolicy, const QString& channel)
{
    ++m_sessions;
    ServiceLog::shared()->append(QStringLiteral("session-analytics"), QStringLiteral("start"),
        { { QStringLiteral("appKey"), appKey }, { QStringLiteral("appVersion"), m_appVersion }, { QStringLiteral("reportPolicy"), reportPolicy },
            { QStringLiteral("channel"), channel } });
}
