/*
 * Stands in for the system application. Addresses with a valid, non-empty scheme are logged and
 * reported as handled without being opened, and the badge number is kept and logged, with negative
 * numbers stored as 0.
 */
#include "platform/services/LocalSystemApplication.h"

#include "platform/services/ServiceLog.h"

LocalSystemApplication::LocalSystemApplication(QObject* parent)
    : SystemApplication(parent)
{
}

bool LocalSystemApplication::openURL(const QUrl& url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    ServiceLog::shared()->append(QStringLiteral("system"), QStringLiteral("open-url"), { { QStringLiteral("url"), url.toString() } });
    return true;
}

void LocalSystemApplication::setApplicationIconBadgeNumber(int number)
{
    m_badge = qMax(0, number);
    ServiceLog::shared()->append(QStringLiteral("system"), QStringLiteral("badge"), { { QStringLiteral("number"), m_badge } });
}
