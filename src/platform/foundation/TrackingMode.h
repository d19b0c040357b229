#pragma once

#include <QObject>

#include <functional>

// Whether a finger is tracking a scroll view anywhere in the program: the phone's run loop then
// runs in its tracking mode, and work scheduled for the default mode waits until the touch ends.
// Scroll views report their touches here; delayed calls that must not fire under a moving finger
// ask (Dispatch::afterOutsideTracking).
class TrackingMode : public QObject
{
    Q_OBJECT
public:
    static TrackingMode* instance();
    static bool isTracking();
    // One scroll view began or ended tracking; the mode lasts while any one tracks.
    static void begin();
    static void end();

signals:
    // The last tracking scroll view let go.
    void ended();

private:
    TrackingMode() = default;
    int m_count = 0;
};

namespace Dispatch {
// Calls `block` on the main run loop after `seconds`, unless `owner` is gone by then; a call that
// falls due while a finger tracks a scroll view is held, not dropped, and made as soon as the
// touch ends, the way a run loop's default mode waits out tracking.
void afterOutsideTracking(QObject* owner, double seconds, std::function<void()> block);
} // namespace Dispatch
