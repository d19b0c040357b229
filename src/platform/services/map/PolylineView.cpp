#include "platform/services/map/PolylineView.h"

#include "platform/services/map/Polyline.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

PolylineView::PolylineView(Polyline* polyline, QObject* parent)
    : OverlayView(polyline, parent)
{
}

void PolylineView::draw(QPainter& painter, const QTransform& mapToView) const
{
    const auto* line = qobject_cast<const Polyline*>(overlay());
    if (!line || line->pointCount() < 2)
        return;
    // Points within half a screen point of the last one drawn add nothing at this zoom but joins
    // for the stroker to round, which is most of a long route's cost when zoomed out.
    QPolygonF path;
    path.reserve(line->pointCount());
    const QList<MapPoint>& points = line->points();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF at = mapToView.map(QPointF(points.at(i).x, points.at(i).y));
        if (!path.isEmpty() && i + 1 < points.size() && std::abs(at.x() - path.last().x()) < 0.5 && std::abs(at.y() - path.last().y()) < 0.5)
            continue;
        path << at;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_strokeColor, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(path);
    painter.restore();
}
