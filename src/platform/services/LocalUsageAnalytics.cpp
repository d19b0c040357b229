/*
 * Logs usage events to the service log and times each page between its begin and end calls, using
 * one timer per page name.
 */
#include "platform/services/LocalUsageAnalytics.h"

#include "platform/services/ServiceLog.h"

namespace {
const QString kService = QStringLiteral("usage-analytics");
}

LocalUsageAnalytics::LocalUsageAnalytics(QObject* parent)
    : UsageAnalytics(parent)
{
}

void LocalUsageAnalytics::startWithAppkey(const QString& appKey, const QString& channel)
{
    m_started = true;
    ServiceLog::shared()->append(kService, QStringLiteral("start"), { { QStringLiteral("appKey"), appKey }, { QStringLiteral("channel"), channel } });
}

void LocalUsageAnalytics::beginLogPageView(const QString& pageName)
{
    QElapsedTimer shown;
    shown.start();
    // A second begin for the same page replaces its timer, so the duration counts from the latest
    // begin.
    m_openPages.insert(pageName, shown);
    ServiceLog::shared()->append(kService, QStringLiteral("page-begin"), { { QStringLiteral("page"), pageName } });
}

void LocalUsageAnalytics::endLogPageView(const QString& pageName)
{
    QVariantMap details{ { QStringLiteral("page"), pageName } };
    // A page ended without a begin still counts as an event, only without a duration.
    if (const auto it = m_openPages.constFind(pageName); it != m_openPages.constEnd())
        details.insert(QStringLiteral("seconds"), double(it->elapsed()) / 1000.0);
    m_openPages.remove(pageName);
    ServiceLog::shared()->append(kService, QStringLiteral("page-end"), details);
}
