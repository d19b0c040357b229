/*
 * Draws a polyline as one antialiased stroke with round caps and joins, mapping each point through
 * mapToView first. The painter's state is saved and restored around the drawing.
 */
#include "platform/services/map/PolylineView.h"

#include "platform/services/map/Polyline.h"

#include <QPainter>
#include <QPolygonF>

PolylineView::PolylineView(Polyline* polyline, QObject* parent)
    : OverlayView(polyline, parent)
{
}

void PolylineView::draw(QPainter& painter, const QTransform& mapToView) const
{
    const auto* line = qobject_cast<const Polyline*>(overlay());
    // A line of fewer than two points, or an overlay that is not a Polyline, draws nothing.
    if (!line || line->pointCount() < 2)
        return;
    QPolygonF path;
    path.reserve(line->pointCount());
    for (const MapPoint& p : line->points())
        path << mapToView.map(QPointF(p.x, p.y));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_strokeColor, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(path);
    painter.restore();
}
