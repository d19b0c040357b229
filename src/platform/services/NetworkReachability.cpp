#include "platform/services/NetworkReachability.h"

#include "platform/ui/FirstFrame.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QPointer>

namespace {

QNetworkInformation* systemInformation()
{
    // Loaded once, by name, after the first frame: finding a backend by its name makes Qt's
    // loader map every network-information plugin (the GLib one too, a few megabytes), but only
    // NetworkManager's is used. A machine without it keeps answering null, quietly, and the app
    // hears of a lost network only from a request that fails.
    static const bool loaded = QNetworkInformation::loadBackendByName(u"networkmanager");
    return loaded ? QNetworkInformation::instance() : nullptr;
}

} // namespace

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

bool NetworkReachability::hasSystemMonitor() const { return m_systemConnected; }

NetworkReachability::Status NetworkReachability::systemStatus() const
{
    QNetworkInformation* information = m_systemConnected ? QNetworkInformation::instance() : nullptr;
    if (!information)
        return Status::Unknown;
    switch (information->reachability()) {
    case QNetworkInformation::Reachability::Unknown:
        return Status::Unknown;
    case QNetworkInformation::Reachability::Disconnected:
        return Status::NotReachable;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        break;
    }
    return information->transportMedium() == QNetworkInformation::TransportMedium::Cellular ? Status::ReachableViaWWAN : Status::ReachableViaWiFi;
}

void NetworkReachability::connectSystemMonitor()
{
    if (m_systemConnected)
        return;
    QNetworkInformation* information = systemInformation();
    if (!information)
        return;
    m_systemConnected = true;
    // Queued: the system may report from its own thread, and a report never arrives inside the
    // call that changed something. Medium and reachability often change together; one report per
    // new status.
    const auto changed = [this] {
        if (const Status now = systemStatus(); now != m_status)
            reportStatus(now);
    };
    connect(information, &QNetworkInformation::reachabilityChanged, this, changed, Qt::QueuedConnection);
    connect(information, &QNetworkInformation::transportMediumChanged, this, changed, Qt::QueuedConnection);
}

void NetworkReachability::startMonitoring()
{
    if (m_monitoring)
        return;
    m_monitoring = true;
    // Loading the system's monitor (a plugin, a call on the system bus) is work the first screen
    // can do without: it waits until that screen is out, and then reports the status it finds.
    // Never inside this call, either way.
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
