/*
 * Keeps one idle-timer setting for the application, made on first use and parented to the
 * application, and logs each real change of it.
 */
#include "platform/services/IdleTimer.h"

#include "platform/services/ServiceLog.h"

#include <QCoreApplication>
#include <QPointer>

IdleTimer* IdleTimer::shared()
{
    static QPointer<IdleTimer> timer;
    if (!timer)
        timer = new IdleTimer(QCoreApplication::instance());
    return timer;
}

void IdleTimer::setIdleTimerDisabled(bool disabled)
{
    // Setting the value it already holds writes nothing to the log.
    if (disabled == m_disabled)
        return;
    m_disabled = disabled;
    ServiceLog::shared()->append(QStringLiteral("idle-timer"), disabled ? QStringLiteral("dimming-held-off") : QStringLiteral("dimming-allowed"));
}
