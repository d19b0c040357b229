/*
 * Narrows a pan to presses near the left edge of the view, and passes its typed handler through
 * the pan's.
 */
#include "platform/ui/gestures/ScreenEdgePanGestureRecognizer.h"

ScreenEdgePanGestureRecognizer::ScreenEdgePanGestureRecognizer(std::function<void(ScreenEdgePanGestureRecognizer*)> action, QObject* parent)
    : PanGestureRecognizer(
        [action = std::move(action)](PanGestureRecognizer* recognizer) {
            if (action)
                action(static_cast<ScreenEdgePanGestureRecognizer*>(recognizer));
        },
        parent)
{
}

// Both ends count. At the default width of 20, presses at 0 and 20 start, and presses at 20.5 and
// -1 fail.
bool ScreenEdgePanGestureRecognizer::acceptsStart(const QPointF& position) const { return position.x() >= 0 && position.x() <= m_edgeWidth; }
