#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QWidget;
class ScrollView;

// Turns mouse drags into finger drags for scroll views. One tracker watches the application's
// mouse events: a press anywhere inside a scroll view is left to the widget under it (a button,
// a row), and only once the mouse has moved far enough does the innermost scroll view that can
// move along that direction take the drag over. The pressed widget is then sent a release far
// outside itself, so that it cancels its press without acting, and the rest of the drag goes to
// the scroll view alone.
class ScrollDragTracker : public QObject
{
    Q_OBJECT
public:
    // Installs the tracker on the application the first time a scroll view asks for it.
    static void ensureInstalled();

    // Distance the mouse must travel before a press becomes a drag, in points.
    static constexpr double kDragThreshold = 8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScrollDragTracker(QObject* parent);

    bool mousePressed(QWidget* widget, QMouseEvent* event);
    bool mouseMoved(QWidget* widget, QMouseEvent* event);
    bool mouseReleased(QWidget* widget, QMouseEvent* event);
    bool isFirstStop(QWidget* widget) const;
    ScrollView* scrollViewTakingDrag(const QPointF& delta) const;
    void cancelPress();
    void reset();

    QPointer<QWidget> m_pressed;
    const QEvent* m_pressEvent = nullptr;     // tells the press's own way up from a new press
    QList<QPointer<ScrollView>> m_candidates; // innermost first
    QPointer<ScrollView> m_dragging;
    QPointF m_pressGlobal;
    quint64 m_pressTime = 0;
    bool m_active = false;
    bool m_sendingCancel = false;
};
