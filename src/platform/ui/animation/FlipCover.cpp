#include "platform/ui/animation/FlipCover.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

FlipCover::FlipCover(const QPixmap& before, const QPixmap& after, View* view)
    : View(view ? view->bounds() : QRectF(), view)
    , m_before(before)
    , m_after(after)
{
    setObjectName(QStringLiteral("flipCover"));
    // What shows behind the turning face, as the window behind a phone's turning screen.
    setBackgroundColor(Qt::black);
    setDrawsContent(true);
}

void FlipCover::setProgress(qreal progress)
{
    m_progress = qBound<qreal>(0, progress, 1);
    update();
}

void FlipCover::drawContent(QPainter& painter)
{
    const bool firstHalf = m_progress < 0.5;
    const QPixmap& face = firstHalf ? m_before : m_after;
    // The face turns about the vertical centre line: the old one from 0 to 90 degrees, the new one
    // from -90 back to 0.
    const qreal angle = firstHalf ? m_progress * 180 : (m_progress - 1) * 180;
    const QRectF area = bounds();
    QTransform turn;
    turn.translate(area.center().x(), area.center().y());
    turn.rotate(-angle, Qt::YAxis);
    turn.translate(-area.center().x(), -area.center().y());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(turn, true);
    painter.drawPixmap(area, face, QRectF(face.rect()));
    painter.restore();
}

void FlipCover::mousePressEvent(QMouseEvent* event) { event->accept(); }
void FlipCover::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void FlipCover::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void FlipCover::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void FlipCover::wheelEvent(QWheelEvent* event) { event->accept(); }
