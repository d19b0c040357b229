/*
 * Animation time is counted from the clock's reading at start, and animations are stepped only
 * while running.
 */
#include "platform/foundation/ManualAnimationDriver.h"

#include "platform/foundation/Clock.h"

qint64 ManualAnimationDriver::elapsed() const { return isRunning() ? Clock::now() - m_startedAt : 0; }

void ManualAnimationDriver::step()
{
    if (isRunning())
        advance();
}

void ManualAnimationDriver::start()
{
    m_startedAt = Clock::now();
    QAnimationDriver::start();
}
