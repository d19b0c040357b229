#pragma once

#include "platform/foundation/ClockTimer.h"

#include <QObject>
#include <functional>

// Run-loop timers and delayed calls that belong to an owner: when the owner is released, its
// timers stop and its pending calls are dropped. Both run on the Clock, so tests advance them.
class Timer : public QObject
{
    Q_OBJECT
public:
    // A timer that fires every `seconds` (or once), first after `seconds`, until invalidated.
    static Timer* scheduledTimer(QObject* owner, double seconds, bool repeats, std::function<void(Timer*)> block);

    void invalidate();
    bool isValid() const;
    double interval() const;

private:
    Timer(QObject* owner, double seconds, bool repeats, std::function<void(Timer*)> block);
    void fire();

    ClockTimer m_timer;
    std::function<void(Timer*)> m_block;
    bool m_repeats = false;
    bool m_valid = true;
};

namespace Dispatch {
// Calls `block` on the main run loop after `seconds`, unless `owner` is gone by then: only a
// spelling in seconds of Clock::singleShot, which is what screens call for a delayed call.
void after(QObject* owner, double seconds, std::function<void()> block);
// Calls `block` on the main run loop as soon as the current work is done.
void async(QObject* owner, std::function<void()> block);
} // namespace Dispatch
