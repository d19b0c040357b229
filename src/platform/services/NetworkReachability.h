#pragma once

#include <QObject>
#include <functional>

// The process's network-reachability monitor. Once started it reports statuses, on the main
// thread, to the one status callback. It listens to the system's network information where this
// machine offers it; where it does not, it reports nothing, and tests report statuses through
// reportStatus().
//
// The system's monitor is loaded when the network first lets a request down (requestFailed()),
// not at the start: where the platform's own monitor is missing, the fallback one brings a
// whole desktop library stack (GIO, GObject, the mount and selinux libraries: over 2 MB
// resident), which an application whose requests go through never needs. From then on it
// reports the status it finds and every change.
class NetworkReachability : public QObject
{
    Q_OBJECT
public:
    enum class Status { Unknown = -1, NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };
    Q_ENUM(Status)
    using StatusBlock = std::function<void(Status status)>;

    static NetworkReachability* sharedManager();

    void setReachabilityStatusChangeBlock(StatusBlock block);
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return m_monitoring; }
    // The status last reported.
    Status status() const { return m_status; }
    // Whether the system's network information is available here (loads it when not yet).
    bool hasSystemMonitor() const;
    // Whether the system's monitor has been asked for since monitoring started.
    bool isSystemMonitorWanted() const { return m_systemWanted; }

    // A request could not reach its server (no connection, no answer in time): the first one
    // while monitoring loads the system's monitor, which then reports the status it finds,
    // never inside this call. The connection refused by a server that is down counts as well:
    // the monitor then reports the network reachable, which shows nothing.
    void requestFailed();

    // Reports a status as the system's monitor would; ignored while not monitoring.
    void reportStatus(Status status);

private:
    explicit NetworkReachability(QObject* parent);
    // The system's view mapped to the monitor's statuses.
    Status systemStatus() const;
    void connectSystemMonitor();
    void reportSystemStatusSoon();

    StatusBlock m_block;
    Status m_status = Status::Unknown;
    bool m_monitoring = false;
    bool m_systemConnected = false;
    bool m_systemWanted = false;
};
