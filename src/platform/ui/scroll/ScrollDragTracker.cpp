#include "platform/ui/scroll/ScrollDragTracker.h"

#include "platform/ui/scroll/ScrollView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>

namespace {
// Event timestamps when the platform gives them, a monotonic clock otherwise.
quint64 timestampOf(const QMouseEvent* event)
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return event->timestamp() != 0 ? event->timestamp() : quint64(clock.elapsed());
}
} // namespace

void ScrollDragTracker::ensureInstalled()
{
    static QPointer<ScrollDragTracker> tracker;
    if (tracker || !qApp)
        return;
    tracker = new ScrollDragTracker(qApp);
    qApp->installEventFilter(tracker);
}

ScrollDragTracker::ScrollDragTracker(QObject* parent)
    : QObject(parent)
{
}

bool ScrollDragTracker::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    if (m_sendingCancel || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // the second press of a quick double tap may drag too
        return mousePressed(widget, mouse);
    case QEvent::MouseMove:
        return mouseMoved(widget, mouse);
    default:
        return mouseReleased(widget, mouse);
    }
}

bool ScrollDragTracker::mousePressed(QWidget* widget, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    // A press travels up from the widget under the mouse to its parents; only its first stop
    // starts a gesture.
    if (m_active && event == m_pressEvent && timestampOf(event) == m_pressTime)
        return false;
    if (m_active) {
        // A new press while the last one never saw its release (a dialog took it): that
        // gesture is over.
        if (m_dragging)
            m_dragging->endDrag(m_pressGlobal, 0);
        for (const QPointer<ScrollView>& scrollView : std::as_const(m_candidates))
            if (scrollView && scrollView != m_dragging)
                scrollView->touchEnded();
    }
    reset();
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        auto* scrollView = qobject_cast<ScrollView*>(w);
        if (scrollView && scrollView->acceptsDragFrom(widget))
            m_candidates.append(scrollView);
        if (w->isWindow())
            break;
    }
    if (m_candidates.isEmpty())
        return false;
    m_active = true;
    m_pressEvent = event;
    m_pressed = widget;
    m_pressGlobal = event->globalPosition();
    m_pressTime = timestampOf(event);
    for (const QPointer<ScrollView>& scrollView : std::as_const(m_candidates))
        scrollView->touchBegan();
    return false;
}

bool ScrollDragTracker::isFirstStop(QWidget* widget) const
{
    // Were the pressed widget deleted, the gesture would hang; from then on any widget will do:
    // moves are idempotent and a release ends the gesture.
    return m_active && (widget == m_pressed || m_pressed.isNull());
}

bool ScrollDragTracker::mouseMoved(QWidget* widget, QMouseEvent* event)
{
    if (!isFirstStop(widget))
        return false;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went somewhere we never saw (another window took it): forget the press.
        mouseReleased(widget, event);
        return false;
    }
    if (m_dragging) {
        m_dragging->dragMoved(event->globalPosition(), timestampOf(event));
        return true;
    }
    const QPointF delta = event->globalPosition() - m_pressGlobal;
    if (qMax(qAbs(delta.x()), qAbs(delta.y())) < kDragThreshold)
        return false;
    m_dragging = scrollViewTakingDrag(delta);
    if (!m_dragging) {
        // Moved along a direction none of them scrolls: this press is no drag at all.
        for (const QPointer<ScrollView>& scrollView : std::as_const(m_candidates))
            if (scrollView)
                scrollView->touchEnded();
        reset();
        return false;
    }
    for (const QPointer<ScrollView>& scrollView : std::as_const(m_candidates))
        if (scrollView && scrollView != m_dragging)
            scrollView->touchEnded();
    m_dragging->beginDrag(m_pressGlobal, m_pressTime, delta);
    cancelPress();
    if (m_dragging)
        m_dragging->dragMoved(event->globalPosition(), timestampOf(event));
    return true;
}

bool ScrollDragTracker::mouseReleased(QWidget* widget, QMouseEvent* event)
{
    if (!isFirstStop(widget))
        return false;
    const bool dragged = m_dragging != nullptr;
    if (m_dragging)
        m_dragging->endDrag(event->globalPosition(), timestampOf(event));
    else
        for (const QPointer<ScrollView>& scrollView : std::as_const(m_candidates))
            if (scrollView)
                scrollView->touchEnded();
    reset();
    return dragged;
}

ScrollView* ScrollDragTracker::scrollViewTakingDrag(const QPointF& delta) const
{
    const Qt::Orientation along = qAbs(delta.x()) > qAbs(delta.y()) ? Qt::Horizontal : Qt::Vertical;
    for (const QPointer<ScrollView>& scrollView : m_candidates)
        if (scrollView && scrollView->canScrollAlong(along))
            return scrollView;
    return nullptr;
}

void ScrollDragTracker::cancelPress()
{
    QPointer<QWidget> pressed = m_pressed;
    if (!pressed)
        return;
    // Far outside any widget: a button that sees it lets go without a click.
    const QPointF away(-100000, -100000);
    QMouseEvent cancel(QEvent::MouseButtonRelease, away, pressed->mapToGlobal(away), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    m_sendingCancel = true;
    QCoreApplication::sendEvent(pressed, &cancel);
    m_sendingCancel = false;
}

void ScrollDragTracker::reset()
{
    m_active = false;
    m_pressed = nullptr;
    m_candidates.clear();
    m_dragging = nullptr;
}
