#pragma once

#include "platform/services/map/MapOverlay.h"

#include <QList>

// A line through points of the map's plane, in order.
class Polyline : public MapOverlay
{
    Q_OBJECT
public:
    // A line through the first `count` of `points`; a null array or a count of 0 makes a line
    // without points.
    static Polyline* polylineWithPoints(const MapPoint* points, int count, QObject* parent = nullptr);
    static Polyline* polylineWithCoordinates(const QList<LocationCoordinate>& coordinates, QObject* parent = nullptr);

    const QList<MapPoint>& points() const { return m_points; }
    int pointCount() const { return int(m_points.size()); }
    MapRect boundingMapRect() const override;

private:
    explicit Polyline(QList<MapPoint> points, QObject* parent);

    QList<MapPoint> m_points;
};
