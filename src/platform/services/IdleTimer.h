#pragma once

#include <QObject>

// The phone's idle timer: while it is disabled the screen does not dim or lock on its own. The
// desktop has nothing to hold off, so this keeps the setting, writes every change into the
// service log ("idle-timer") and lets tests read it back.
class IdleTimer : public QObject
{
    Q_OBJECT
public:
    static IdleTimer* shared();

    bool isIdleTimerDisabled() const { return m_disabled; }
    void setIdleTimerDisabled(bool disabled);

private:
    using QObject::QObject;

    bool m_disabled = false;
};
