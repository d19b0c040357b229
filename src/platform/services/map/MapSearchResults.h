#pragma once

#include "platform/services/map/MapGeometry.h"

#include <QList>
#include <QString>

#include <optional>

// The records the map service's searches hand back.

// A place: a point of interest found nearby, or the place at a reverse-geocoded coordinate.
struct PoiInfo
{
    QString name;
    QString address;
    QString city;
    LocationCoordinate location;
};

// The address at a coordinate and the places around it.
struct ReverseGeoCodeResult
{
    QString address;
    QString city;
    LocationCoordinate location;
    QList<PoiInfo> poiList;
};

// One page of a nearby search.
struct PoiResult
{
    int totalPoiNum = 0;
    int currPoiNum = 0;
    int pageNum = 0;
    int pageIndex = 0;
    QList<PoiInfo> poiInfoList;
};

struct RouteNode
{
    LocationCoordinate location;
    QString title;
};

// One stretch of a driving route, from its entrance to the next stretch.
struct DrivingStep
{
    LocationCoordinate entrance;
    QString entranceInstruction;
    // The heading at the entrance in twelfths of a turn, clockwise from north (0 to 11).
    int direction = 0;
    // The stretch's course in map units.
    QList<MapPoint> points;
    int pointsCount() const { return int(points.size()); }
};

struct WayPoint
{
    LocationCoordinate location;
    QString name;
};

struct DrivingRouteLine
{
    RouteNode starting;
    RouteNode terminal;
    QList<DrivingStep> steps;
    // Only for a route planned through places of its own.
    std::optional<QList<WayPoint>> wayPoints;
    int distance = 0; // metres
};

struct DrivingRouteResult
{
    QList<DrivingRouteLine> routes;
};
