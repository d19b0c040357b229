#pragma once

#include "platform/services/reachability/RouteTable.h"

#include <QObject>

class QSocketNotifier;

// Watches the kernel's routing tables over an rtnetlink socket and tells when the network becomes
// reachable or stops being so (RouteTable decides which). Opening asks for the links and routes
// and waits for the kernel's answer, so the first status is known when start() returns; changes
// then arrive through the main thread's run loop.
class KernelRouteMonitor : public QObject
{
    Q_OBJECT
public:
    explicit KernelRouteMonitor(QObject* parent = nullptr);
    ~KernelRouteMonitor() override;

    // False where the socket cannot be opened or the kernel does not answer (a sandbox).
    bool start();
    bool isWatching() const { return m_socket >= 0; }
    bool isReachable() const { return m_reachable; }

signals:
    void reachabilityChanged(bool reachable);

private:
    bool openSocket();
    void closeSocket();
    // Asks for the links and then the routes, reading until each answer is complete.
    bool loadTables();
    bool dump(int type);
    // Reads what is waiting on the socket into the table; false when the socket failed or
    // messages were lost, so that the table must be asked for again.
    bool readMessages(quint32 awaitedSequence, bool* done);
    void readAvailable();
    void updateReachability();

    int m_socket = -1;
    quint32 m_sequence = 0;
    QSocketNotifier* m_notifier = nullptr;
    RouteTable m_table;
    bool m_reachable = false;
};
