/*
 * Converts between latitude and longitude and the flat Web-Mercator plane, turns zoom levels into
 * map units per screen point and back, and measures distance along a sphere of the earth's
 * equatorial radius in metres.
 */
#include "platform/services/map/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kEarthRadius = 6378137.0;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
} // namespace

MapPoint MapProjection::pointForCoordinate(const LocationCoordinate& coordinate)
{
    // The clamp keeps the sine below 1 in size, so the logarithm stays finite and the world stays
    // square; for example, latitude 0 and longitude 0 give the plane's centre, 2^27 by 2^27.
    const double latitude = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude);
    const double x = (coordinate.longitude + 180.0) / 360.0;
    const double sine = std::sin(radians(latitude));
    const double y = 0.5 - std::log((1 + sine) / (1 - sine)) / (4 * std::numbers::pi);
    return MapPoint{ x * kWorldSize, y * kWorldSize };
}

LocationCoordinate MapProjection::coordinateForPoint(const MapPoint& point)
{
    const double x = point.x / kWorldSize;
    const double y = point.y / kWorldSize;
    const double longitude = x * 360.0 - 180.0;
    // The inverse of the projection above: y = 0.5 gives atan(sinh 0) = 0 degrees.
    const double latitude = degrees(std::atan(std::sinh(std::numbers::pi * (1 - 2 * y))));
    return LocationCoordinate{ latitude, longitude };
}

// At zoom 20 one unit is one point; at zoom 12 one point spans 2^8 = 256 units.
double MapProjection::unitsPerPoint(double zoomLevel) { return std::pow(2.0, 20.0 - zoomLevel); }

double MapProjection::zoomLevelForUnits(double units, double points)
{
    // Nothing to fit reads as the closest zoom; otherwise, for example, 102400 units over 400
    // points gives 20 - log2(256) = 12.
    if (units <= 0 || points <= 0)
        return kMaxZoomLevel;
    return 20.0 - std::log2(units / points);
}

double MapProjection::metresBetween(const LocationCoordinate& a, const LocationCoordinate& b)
{
    const double dLat = radians(b.latitude - a.latitude);
    const double dLon = radians(b.longitude - a.longitude);
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
                     + std::cos(radians(a.latitude)) * std::cos(radians(b.latitude)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push sqrt(h) just past 1, which asin would reject, so it is held at 1.
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}
