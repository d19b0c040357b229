#pragma once

#include "platform/services/map/MapSearchError.h"
#include "platform/services/map/MapSearchResults.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// What the map service on this machine answers: nothing leaves the machine, every search is
// answered from fixtures kept here. Built in are a few cities with their places (Beijing,
// Shanghai, Guangzhou, Shenzhen, Hangzhou, Chengdu): a coordinate within 100 km of one finds its
// address and its places. A driving route follows the road points scripted for its two ends, or
// runs in a straight line of steps between them.
//
// Tests script their own answers, keyed by coordinate (rounded to 1/10,000 of a degree), and any
// error code or a refusal to send for each kind of search; reset() puts the built-in content back.
class MapFixtures
{
public:
    enum class Search { ReverseGeoCode, Nearby, DrivingRoute };

    static MapFixtures& shared();

    // ---- Scripting ---------------------------------------------------------------------------
    void reset();
    void setReverseGeoCode(const LocationCoordinate& at, const ReverseGeoCodeResult& result);
    // The places a nearby search around `centre` finds for `keyword` (an empty keyword too).
    void setNearby(const LocationCoordinate& centre, const QString& keyword, const QList<PoiInfo>& places);
    // The road a route from `from` to `to` follows (its first and last points are the ends), and
    // the way points it names.
    void setRoad(const LocationCoordinate& from, const LocationCoordinate& to, const QList<LocationCoordinate>& roadPoints,
        const std::optional<QList<WayPoint>>& wayPoints = std::nullopt);
    // A whole route result for `from` to `to`, handed over as it is.
    void setDrivingRoute(const LocationCoordinate& from, const LocationCoordinate& to, const DrivingRouteResult& result);
    // From now on every search of the kind answers this code with an empty result (NoError
    // answers from the fixtures again).
    void setError(Search search, MapSearchError error);
    // From now on every search of the kind cannot be sent.
    void setSendRefused(Search search, bool refused);

    // ---- Answers -----------------------------------------------------------------------------
    bool refusesToSend(Search search) const;
    std::pair<ReverseGeoCodeResult, MapSearchError> reverseGeoCode(const LocationCoordinate& at) const;
    std::pair<PoiResult, MapSearchError> nearby(const LocationCoordinate& centre, const QString& keyword, int pageIndex, int pageCapacity) const;
    std::pair<DrivingRouteResult, MapSearchError> drivingRoute(const LocationCoordinate& from, const LocationCoordinate& to) const;

    // The straight route of `steps` steps between two coordinates, each step's course cut into
    // points, as the service plans it without a road.
    static DrivingRouteLine routeAlong(const QList<LocationCoordinate>& roadPoints);

private:
    struct City
    {
        QString city;
        QString address;
        LocationCoordinate centre;
        QList<PoiInfo> places;
    };
    struct Road
    {
        QList<LocationCoordinate> points;
        std::optional<QList<WayPoint>> wayPoints;
    };

    MapFixtures();
    static QString key(const LocationCoordinate& at);
    const City* nearestCity(const LocationCoordinate& at) const;
    std::optional<MapSearchError> scriptedError(Search search) const;

    QList<City> m_cities;
    QHash<QString, ReverseGeoCodeResult> m_reverse;
    QHash<QString, QList<PoiInfo>> m_nearby;
    QHash<QString, Road> m_roads;
    QHash<QString, DrivingRouteResult> m_routes;
    QHash<int, MapSearchError> m_errors;
    QHash<int, bool> m_refused;
};
