#pragma once

#include <QObject>
#include <functional>

// The process's network-reachability monitor. Once started it reports the current status and
// then every change, on the main thread, to the one status callback. It listens to Qt's network
// information through its NetworkManager backend; where that backend does not load it reports
// nothing (a lost network shows as a failed request), and tests report statuses through
// reportStatus().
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
    // Whether the system's network information is being listened to.
    bool hasSystemMonitor() const;

    // Reports a status as the system's monitor would; ignored while not monitoring.
    void reportStatus(Status status);

private:
    explicit NetworkReachability(QObject* parent);
    // The system's view mapped to the monitor's statuses.
    Status systemStatus() const;
    void connectSystemMonitor();

    StatusBlock m_block;
    Status m_status = Status::Unknown;
    bool m_monitoring = false;
    bool m_systemConnected = false;
};
