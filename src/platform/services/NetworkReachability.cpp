#include "platform/services/NetworkReachability.h"

#include "platform/ui/FirstFrame.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkInformation>
#include <QPointer>

namespace {

QNetworkInformation* systemInformation()
{
    // Loaded once: a machine without a backend keeps answering null, quietly.
    static const bool loaded = [] {
        // Any backend that knows reachability: the platform's default one (NetworkManager on Linux)
        // is often missing where another (GLib's monitor) works.
        const bool ok
            = QNetworkInformation::loadDefaultBackend() || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        if (!ok)
            qInfo() << "network reachability: no system monitor on this machine";
        return ok;
    }();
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

bool NetworkReachability::hasSystemMonitor() const { return systemInformation() != nullptr; }

NetworkReachability::Status NetworkReachability::systemStatus() const
{
    QNetworkInformation* information = systemInformation();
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
    QNetworkInformation* information = systemInformation();
    if (!information || m_systemConnected)
        return;
    m_systemConnected = true;
    // Queued: the system may report from its own thread, and a report never arrives inside the
    // call that started the monitor.
    // Medium and reachability often change together; one report per new status.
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
    // Loading the system's monitor (plugins, a try at the system bus) takes longer than the whole
    // first screen: it waits until that screen is out, and then reports the status it finds.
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
