/*
 * Builds a line overlay from map points, either copied from an array or projected from coordinates
 * through MapProjection. Its bounds are the smallest box that holds every point.
 */
#include "platform/services/map/Polyline.h"

#include <algorithm>

Polyline::Polyline(QList<MapPoint> points, QObject* parent)
    : MapOverlay(parent)
    , m_points(std::move(points))
{
}

Polyline* Polyline::polylineWithPoints(const MapPoint* points, int count, QObject* parent)
{
    QList<MapPoint> copy;
    if (points && count > 0)
        copy = QList<MapPoint>(points, points + count);
    return new Polyline(std::move(copy), parent);
}

Polyline* Polyline::polylineWithCoordinates(const QList<LocationCoordinate>& coordinates, QObject* parent)
{
    QList<MapPoint> points;
    points.reserve(coordinates.size());
    for (const LocationCoordinate& coordinate : coordinates)
        points << MapProjection::pointForCoordinate(coordinate);
    return new Polyline(std::move(points), parent);
}

MapRect Polyline::boundingMapRect() const
{
    if (m_points.isEmpty())
        return {};
    // Seeding with the first point keeps a one-point line as a zero-size rect on that point; for
    // example, points (2,5) and (4,1) give origin (2,1) and size (2,4).
    double minX = m_points.first().x, maxX = minX, minY = m_points.first().y, maxY = minY;
    for (const MapPoint& p : m_points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return MapRect{ { minX, minY }, { maxX - minX, maxY - minY } };
}
