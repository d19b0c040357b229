/*
 * Keeps a process-wide count of scroll views tracking a touch; ended is emitted when the count
 * returns to zero, and an end without a matching begin is ignored.
 */
#include "platform/foundation/TrackingMode.h"

TrackingMode* TrackingMode::instance()
{
    static TrackingMode* mode = new TrackingMode;
    return mode;
}

bool TrackingMode::isTracking() { return instance()->m_count > 0; }

void TrackingMode::begin() { ++instance()->m_count; }

void TrackingMode::end()
{
    TrackingMode* mode = instance();
    if (mode->m_count == 0)
        return;
    if (--mode->m_count == 0)
        emit mode->ended();
}
