#include "platform/services/NetworkReachability.h"

#include "platform/services/reachability/KernelRouteMonitor.h"
#include "platform/ui/FirstFrame.h"

#include <QCoreApplication>
#include <QPointer>

NetworkReachability::NetworkReachability(QObject* parent)
    : QObject(parent)
{
}

NetworkReachability* NetworkReachability::sharedManager()
{
    static QPointer<NetworkReachability> manager;
    if (!manager)
        manager = new NetworkReachability(QCoreApplication::instance());
    return manager;
}

void NetworkReachability::setReachabilityStatusChangeBlock(StatusBlock block) { m_block = std::move(block); }

bool NetworkReachability::hasSystemMonitor() const { return m_system && m_system->isWatching(); }

NetworkReachability::Status NetworkReachability::systemStatus() const
{
    if (!hasSystemMonitor())
        return Status::Unknown;
    // The kernel's tables do not tell a phone's mobile data from any other link.
    return m_system->isReachable() ? Status::ReachableViaWiFi : Status::NotReachable;
}

void NetworkReachability::connectSystemMonitor()
{
    if (m_system)
        return;
    m_system = new KernelRouteMonitor(this);
    if (!m_system->start())
        return;
    // Queued, as a system's report would come: never inside the call that changed something.
    connect(
        m_system, &KernelRouteMonitor::reachabilityChanged, this,
        [this] {
            if (const Status now = systemStatus(); now != m_status)
                reportStatus(now);
        },
        Qt::QueuedConnection);
}

void NetworkReachability::startMonitoring()
{
    if (m_monitoring)
        return;
    m_monitoring = true;
    // Reading the kernel's tables is work the first screen can do without: it waits until that
    // screen is out, and then reports the status it finds. Never inside this call, either way.
    FirstFrame::whenShown(this, [this] {
        if (!m_monitoring)
            return;
        connectSystemMonitor();
        if (hasSystemMonitor())
            reportStatus(systemStatus());
    });
}

void NetworkReachability::stopMonitoring() { m_monitoring = false; }

void NetworkReachability::reportStatus(Status status)
{
    if (!m_monitoring)
        return;
    m_status = status;
    if (m_block)
        m_block(status);
}
