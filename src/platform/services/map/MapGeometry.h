#pragma once

#include "platform/services/LocationService.h"

#include <QPointF>
#include <QRectF>

// A point of the map's flat plane: Web-Mercator map units, x growing east from the date line and
// y growing south from the top of the projection. The whole world is kWorldSize units wide and
// high; at zoom level z one screen point spans 2^(20 - z) units, so zoom 20 shows single metres
// near the equator and zoom 3 most of a continent.
struct MapPoint
{
    double x = 0;
    double y = 0;

    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

struct MapSize
{
    double width = 0;
    double height = 0;

    friend bool operator==(const MapSize&, const MapSize&) = default;
};

// A rectangle of the plane, given as its origin and its size. Sizes are as the map service's
// callers hand them over, so a height may be negative (the rectangle then runs north of its
// origin); normalized() turns it into a QRectF with positive sides.
struct MapRect
{
    MapPoint origin;
    MapSize size;

    QRectF normalized() const { return QRectF(origin.x, origin.y, size.width, size.height).normalized(); }
    friend bool operator==(const MapRect&, const MapRect&) = default;
};

// The projection between degrees and map units.
class MapProjection
{
public:
    MapProjection() = delete;

    static constexpr double kWorldSize = 268435456.0; // 2^28
    static constexpr double kMaxLatitude = 85.05112878;
    static constexpr double kMinZoomLevel = 3;
    static constexpr double kMaxZoomLevel = 21;

    static MapPoint pointForCoordinate(const LocationCoordinate& coordinate);
    static LocationCoordinate coordinateForPoint(const MapPoint& point);
    // Map units per screen point at a zoom level.
    static double unitsPerPoint(double zoomLevel);
    // The zoom level at which `units` map units fill `points` screen points.
    static double zoomLevelForUnits(double units, double points);
    // Metres between two coordinates along the earth's surface.
    static double metresBetween(const LocationCoordinate& a, const LocationCoordinate& b);
};
