/*
 * Keeps the canvas view fitted to its parent widget. It filters the current parent's events to
 * refit on every resize, refits when the margins change, and moves that filter when the parent
 * changes. Painting is handed whole to the painter function, so the view draws nothing until one
 * is set.
 */
#include "platform/barrage/BarrageCanvasView.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

BarrageCanvasView::BarrageCanvasView(QWidget* parent)
    : View(parent)
{
    setUserInteractionEnabled(false);
    setObjectName(QStringLiteral("barrageCanvas"));
    // Virtual calls from the base constructor never reach this class's event(), so a parent passed
    // here is watched explicitly.
    watchSuperview();
}

void BarrageCanvasView::setMargins(const EdgeInsets& margins)
{
    m_margins = margins;
    fitSuperview();
}

bool BarrageCanvasView::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        watchSuperview();
    return View::event(event);
}

bool BarrageCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched && event->type() == QEvent::Resize)
        fitSuperview();
    return View::eventFilter(watched, event);
}

void BarrageCanvasView::paintEvent(QPaintEvent* event)
{
    if (!m_painter)
        return;
    QPainter painter(this);
    m_painter(painter, event->rect());
}

void BarrageCanvasView::watchSuperview()
{
    // Watching the same parent again would install the filter twice.
    if (m_watched == parentWidget())
        return;
    // The old parent stops sending its resizes here.
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = parentWidget();
    if (m_watched)
        m_watched->installEventFilter(this);
    fitSuperview();
}

void BarrageCanvasView::fitSuperview()
{
    if (!parentWidget())
        return;
    // The superview's bounds in points: a View's bounds, else the widget's own size.
    const auto* superview = qobject_cast<View*>(parentWidget());
    const QSizeF size = superview ? superview->bounds().size() : QSizeF(parentWidget()->size());
    const QRectF area = m_margins.inset(QRectF(QPointF(0, 0), size));
    // Margins wider than the area can leave it with a negative size, say -20 high; expandedTo
    // turns that into 0, so the frame is never negative.
    setFrame(QRectF(area.topLeft(), area.size().expandedTo(QSizeF(0, 0))));
}
