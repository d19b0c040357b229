#include "platform/services/ServiceLog.h"

#include "platform/foundation/LogText.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLoggingCategory>
#include <QPointer>

namespace {

// The stand-ins' diary lines are for whoever debugs them: off unless the rules turn debug on.
Q_LOGGING_CATEGORY(lcServices, "mirelo.services", QtInfoMsg)

} // namespace

ServiceLog* ServiceLog::shared()
{
    static QPointer<ServiceLog> log;
    if (!log)
        log = new ServiceLog(QCoreApplication::instance());
    return log;
}

void ServiceLog::append(const QString& service, const QString& event, const QVariantMap& details)
{
    // A diary that grows without end would be a leak in a long session; the newest entries are
    // the ones anybody reads.
    constexpr int kMaxEntries = 2000;
    if (m_entries.size() >= kMaxEntries)
        m_entries.remove(0, m_entries.size() - kMaxEntries + 1);
    const ServiceEvent entry{ service, event, details };
    m_entries.append(entry);
    if (lcServices().isDebugEnabled()) {
        // What the stand-ins were handed (a push's payload, a shared text) is the sender's:
        // written with its control characters escaped, the details quoted as QDebug quotes them.
        const QString line = LogText::escaped(QStringLiteral("[%1] %2").arg(service, event));
        if (details.isEmpty()) {
            qCDebug(lcServices).noquote() << line;
        } else {
            QString written;
            QDebug(&written) << details;
            qCDebug(lcServices).noquote() << line << written;
        }
    }
    // A copy: a receiver may append in turn and move the list's elements.
    Q_EMIT appended(entry);
}

QList<ServiceEvent> ServiceLog::entries(const QString& service) const
{
    QList<ServiceEvent> result;
    for (const ServiceEvent& entry : m_entries) {
        if (entry.service == service)
            result.append(entry);
    }
    return result;
}

QStringList ServiceLog::timeline() const
{
    QStringList result;
    for (const ServiceEvent& entry : m_entries)
        result.append(entry.service + QLatin1Char(':') + entry.event);
    return result;
}

void ServiceLog::clear() { m_entries.clear(); }
