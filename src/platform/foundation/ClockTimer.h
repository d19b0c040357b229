#pragma once

#include <QObject>
#include <QTimer>

// A timer on the Clock, with the part of QTimer's interface that the platform uses. On real time
// it is a QTimer; on manual time it fires when a test advances the clock past its due time.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    explicit ClockTimer(QObject* parent = nullptr);
    ~ClockTimer() override;

    void setInterval(int ms);
    int interval() const { return m_interval; }
    void setSingleShot(bool singleShot);
    bool isSingleShot() const { return m_singleShot; }
    // Only real time has timer types; manual time is always exact.
    void setTimerType(Qt::TimerType type);

    void start();
    void start(int ms);
    void stop();
    bool isActive() const;
    // Milliseconds until the timer fires next, -1 when it is not running.
    int remainingTime() const;

Q_SIGNALS:
    void timeout();

private:
    friend class Clock;
    // Manual time: the clock calls this when the due time is reached.
    void fireDue();
    // Moves a running timer onto the clock's current mode.
    void switchMode();
    void startFor(int firstMs);

    QTimer m_timer;
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_manualActive = false;
    qint64 m_due = 0;
    quint64 m_order = 0;
};
