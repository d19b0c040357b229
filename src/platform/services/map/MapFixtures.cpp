/*
 * Serves canned answers for the map searches: reverse geocoding, nearby places and driving routes.
 * Tests can script answers per coordinate, errors per search and refused sends. A coordinate with
 * no scripted answer falls back to a small built-in table of cities and their places, matched
 * within 100 km of a city's centre. Every lookup keys on coordinates rounded to four decimals. A
 * route with no scripted answer is built from straight legs, each turned into a step with a
 * compass direction, a distance text and interpolated map points.
 */
#include "platform/services/map/MapFixtures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A coordinate this far from a city's centre still lies in it.
constexpr double kCityRadiusMetres = 100000;
// A planned road without fixture gets a step every this many metres, at most kMaxSteps.
constexpr double kStepMetres = 3000;
// Caps a straight-line route at twelve legs, however far apart its ends are.
constexpr int kMaxSteps = 12;
// Each step's path is cut into this many equal segments.
constexpr int kPointsPerStep = 10;

PoiInfo place(const char16_t* name, const char16_t* address, const QString& city, double latitude, double longitude)
{
    // Takes UTF-16 literals, so the non-Latin names and addresses need no encoding conversion.
    return PoiInfo{ QString::fromUtf16(name), QString::fromUtf16(address), city, { latitude, longitude } };
}

// Degrees clockwise from north, from a to b.
double bearing(const LocationCoordinate& a, const LocationCoordinate& b)
{
    const MapPoint p = MapProjection::pointForCoordinate(a);
    const MapPoint q = MapProjection::pointForCoordinate(b);
    // atan2 of the east and north differences gives degrees from north, with north taken as
    // decreasing map y; negative results are moved into 0 to 360.
    const double degrees = std::atan2(q.x - p.x, p.y - q.y) * 180.0 / std::numbers::pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

QString compassName(int direction)
{
    // Twelve names, one for each 30-degree sector clockwise from north; the index is taken modulo
    // 12, so 12 wraps to the first entry.
    static const char16_t* const names[] = { u"北", u"北", u"东北", u"东", u"东", u"东南", u"南", u"南", u"西南", u"西", u"西", u"西北" };
    return QString::fromUtf16(names[direction % 12]);
}

QString distanceText(double metres)
{
    // Under a kilometre the text gives whole metres; otherwise it gives kilometres with one
    // decimal, so 850 gives 850 and 12340 gives 12.3, each followed by its unit.
    if (metres < 1000)
        return QStringLiteral("%1米").arg(qRound(metres));
    return QStringLiteral("%1公里").arg(metres / 1000.0, 0, 'f', 1);
}

} // namespace

MapFixtures& MapFixtures::shared()
{
    // A function-local static: built on first use and shared by every search and every test.
    static MapFixtures fixtures;
    return fixtures;
}

MapFixtures::MapFixtures() { reset(); }

void MapFixtures::reset()
{
    // Every scripted answer, error and refusal is cleared before the built-in cities are laid down
    // again.
    m_reverse.clear();
    m_nearby.clear();
    m_roads.clear();
    m_routes.clear();
    m_errors.clear();
    m_refused.clear();

    const QString beijing = QStringLiteral("北京市");
    const QString shanghai = QStringLiteral("上海市");
    const QString guangzhou = QStringLiteral("广州市");
    const QString shenzhen = QStringLiteral("深圳市");
    const QString hangzhou = QStringLiteral("杭州市");
    const QString chengdu = QStringLiteral("成都市");
    // Each city is its name, the address reported for any point in it, its centre and its places;
    // the first place also names the result at the queried point.
    m_cities = {
        { beijing, QStringLiteral("北京市东城区东长安街"), { 39.9087, 116.3975 },
            { place(u"天安门广场", u"北京市东城区东长安街", beijing, 39.9055, 116.3976),
                place(u"王府井大街", u"北京市东城区王府井大街", beijing, 39.9149, 116.4109),
                place(u"国家大剧院", u"北京市西城区西长安街2号", beijing, 39.9034, 116.3893),
                place(u"北京站", u"北京市东城区毛家湾胡同甲13号", beijing, 39.9029, 116.4270),
                place(u"三里屯太古里", u"北京市朝阳区三里屯路19号", beijing, 39.9336, 116.4548),
                place(u"国家体育场", u"北京市朝阳区国家体育场南路1号", beijing, 39.9929, 116.3965),
                place(u"首都国际机场", u"北京市顺义区首都机场路", beijing, 40.0799, 116.6031) } },
        { shanghai, QStringLiteral("上海市黄浦区人民大道"), { 31.2304, 121.4737 },
            { place(u"人民广场", u"上海市黄浦区人民大道", shanghai, 31.2317, 121.4751),
                place(u"外滩", u"上海市黄浦区中山东一路", shanghai, 31.2400, 121.4900),
                place(u"东方明珠", u"上海市浦东新区世纪大道1号", shanghai, 31.2397, 121.4998),
                place(u"虹桥火车站", u"上海市闵行区申贵路1500号", shanghai, 31.1946, 121.3202) } },
        { guangzhou, QStringLiteral("广州市天河区天河路"), { 23.1291, 113.2644 },
            { place(u"天河体育中心", u"广州市天河区天河路299号", guangzhou, 23.1375, 113.3235),
                place(u"广州塔", u"广州市海珠区阅江西路222号", guangzhou, 23.1066, 113.3245),
                place(u"白云国际机场", u"广州市白云区机场路", guangzhou, 23.3924, 113.2988) } },
        { shenzhen, QStringLiteral("深圳市福田区深南大道"), { 22.5431, 114.0579 },
            { place(u"深圳湾体育中心", u"深圳市南山区滨海大道3001号", shenzhen, 22.5186, 113.9437),
                place(u"市民中心", u"深圳市福田区福中三路", shenzhen, 22.5430, 114.0595) } },
        { hangzhou, QStringLiteral("杭州市西湖区北山街"), { 30.2741, 120.1551 },
            { place(u"西湖", u"杭州市西湖区龙井路1号", hangzhou, 30.2426, 120.1487),
                place(u"杭州东站", u"杭州市上城区天城路1号", hangzhou, 30.2905, 120.2126) } },
        { chengdu, QStringLiteral("成都市锦江区红星路"), { 30.5728, 104.0668 },
            { place(u"春熙路", u"成都市锦江区春熙路", chengdu, 30.6574, 104.0805),
                place(u"双流国际机场", u"成都市双流区机场路", chengdu, 30.5785, 103.9471) } },
    };
}

// Four decimals keep a coordinate matched to its scripted answer despite tiny floating-point
// differences: 39.90871, 116.39749 gives "39.9087,116.3975".
QString MapFixtures::key(const LocationCoordinate& at) { return QStringLiteral("%1,%2").arg(at.latitude, 0, 'f', 4).arg(at.longitude, 0, 'f', 4); }

void MapFixtures::setReverseGeoCode(const LocationCoordinate& at, const ReverseGeoCodeResult& result) { m_reverse.insert(key(at), result); }

void MapFixtures::setNearby(const LocationCoordinate& centre, const QString& keyword, const QList<PoiInfo>& places)
{
    // The keyword is part of the key, so the same centre can give different places for different
    // keywords.
    m_nearby.insert(key(centre) + QLatin1Char('|') + keyword, places);
}

void MapFixtures::setRoad(const LocationCoordinate& from, const LocationCoordinate& to, const QList<LocationCoordinate>& roadPoints,
    const std::optional<QList<WayPoint>>& wayPoints)
{
    // Roads and full routes share the "from>to" key; drivingRoute prefers a route scripted with
    // setDrivingRoute over a road.
    m_roads.insert(key(from) + QLatin1Char('>') + key(to), Road{ roadPoints, wayPoints });
}

void MapFixtures::setDrivingRoute(const LocationCoordinate& from, const LocationCoordinate& to, const DrivingRouteResult& result)
{
    m_routes.insert(key(from) + QLatin1Char('>') + key(to), result);
}

void MapFixtures::setError(Search search, MapSearchError error)
{
    // NoError clears the scripted error rather than storing it, so scriptedError then reports
    // nothing.
    if (error == MapSearchError::NoError)
        m_errors.remove(int(search));
    else
        m_errors.insert(int(search), error);
}

void MapFixtures::setSendRefused(Search search, bool refused) { m_refused.insert(int(search), refused); }

bool MapFixtures::refusesToSend(Search search) const { return m_refused.value(int(search), false); }

std::optional<MapSearchError> MapFixtures::scriptedError(Search search) const
{
    const auto it = m_errors.constFind(int(search));
    return it == m_errors.cend() ? std::nullopt : std::optional<MapSearchError>(*it);
}

const MapFixtures::City* MapFixtures::nearestCity(const LocationCoordinate& at) const
{
    const City* nearest = nullptr;
    // Starting best at the radius leaves cities farther than 100 km unmatched; with <=, a tie goes
    // to the later city.
    double best = kCityRadiusMetres;
    for (const City& city : m_cities) {
        const double metres = MapProjection::metresBetween(at, city.centre);
        if (metres <= best) {
            best = metres;
            nearest = &city;
        }
    }
    return nearest;
}

std::pair<ReverseGeoCodeResult, MapSearchError> MapFixtures::reverseGeoCode(const LocationCoordinate& at) const
{
    // A scripted error overrides every other answer, and the result still carries the queried
    // location.
    if (const std::optional<MapSearchError> error = scriptedError(Search::ReverseGeoCode))
        return { ReverseGeoCodeResult{ {}, {}, at, {} }, *error };
    if (const auto it = m_reverse.constFind(key(at)); it != m_reverse.cend())
        return { *it, MapSearchError::NoError };
    const City* city = nearestCity(at);
    if (!city)
        return { ReverseGeoCodeResult{ {}, {}, at, {} }, MapSearchError::ResultNotFound };
    ReverseGeoCodeResult result{ city->address, city->city, at, {} };
    // The first entry takes the first place's name but the city's address and the queried point,
    // so the top result sits where the user asked.
    result.poiList << PoiInfo{ city->places.first().name, city->address, city->city, at };
    result.poiList << city->places.mid(1);
    return { result, MapSearchError::NoError };
}

std::pair<PoiResult, MapSearchError> MapFixtures::nearby(
    const LocationCoordinate& centre, const QString& keyword, int pageIndex, int pageCapacity) const
{
    if (const std::optional<MapSearchError> error = scriptedError(Search::Nearby))
        return { PoiResult{}, *error };
    QList<PoiInfo> found;
    if (const auto it = m_nearby.constFind(key(centre) + QLatin1Char('|') + keyword); it != m_nearby.cend()) {
        found = *it;
    } else if (const City* city = nearestCity(centre)) {
        // The city's own address as keyword lists all its places, as a search for the address
        // at the user's position does.
        for (const PoiInfo& poi : city->places) {
            if (keyword.isEmpty() || keyword == city->address || poi.name.contains(keyword) || poi.address.contains(keyword))
                found << poi;
        }
    }
    if (found.isEmpty())
        return { PoiResult{}, MapSearchError::ResultNotFound };
    // A capacity under one counts as one, which keeps the page division from dividing by zero.
    const int capacity = std::max(1, pageCapacity);
    PoiResult result;
    result.totalPoiNum = int(found.size());
    result.pageIndex = std::max(0, pageIndex);
    // Ceiling division: 7 places at capacity 3 give 3 pages, and page 2 then holds only the
    // seventh place.
    result.pageNum = int((found.size() + capacity - 1) / capacity);
    // A page past the end gives an empty list with currPoiNum 0 and still no error.
    result.poiInfoList = found.mid(qsizetype(result.pageIndex) * capacity, capacity);
    result.currPoiNum = int(result.poiInfoList.size());
    return { result, MapSearchError::NoError };
}

std::pair<DrivingRouteResult, MapSearchError> MapFixtures::drivingRoute(const LocationCoordinate& from, const LocationCoordinate& to) const
{
    if (const std::optional<MapSearchError> error = scriptedError(Search::DrivingRoute))
        return { DrivingRouteResult{}, *error };
    const QString ends = key(from) + QLatin1Char('>') + key(to);
    if (const auto it = m_routes.constFind(ends); it != m_routes.cend())
        return { *it, MapSearchError::NoError };
    QList<LocationCoordinate> road;
    std::optional<QList<WayPoint>> wayPoints;
    // A scripted road needs at least two points; otherwise the ends are joined by a straight line.
    if (const auto it = m_roads.constFind(ends); it != m_roads.cend() && it->points.size() >= 2) {
        road = it->points;
        wayPoints = it->wayPoints;
    } else {
        // One leg per 3 km, at least 1 and at most 12: 10 km gives round(3.33) = 3 legs, which is
        // 4 points.
        const int steps = std::clamp(int(std::lround(MapProjection::metresBetween(from, to) / kStepMetres)), 1, kMaxSteps);
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            road << LocationCoordinate{ from.latitude + (to.latitude - from.latitude) * t, from.longitude + (to.longitude - from.longitude) * t };
        }
    }
    DrivingRouteLine line = routeAlong(road);
    // The route's ends are set to the requested coordinates even when a scripted road starts or
    // ends elsewhere.
    line.starting.location = from;
    line.terminal.location = to;
    line.wayPoints = wayPoints;
    return { DrivingRouteResult{ { line } }, MapSearchError::NoError };
}

DrivingRouteLine MapFixtures::routeAlong(const QList<LocationCoordinate>& roadPoints)
{
    DrivingRouteLine line;
    // Fewer than two points give an empty line with no steps and distance 0.
    if (roadPoints.size() < 2)
        return line;
    line.starting.location = roadPoints.first();
    line.terminal.location = roadPoints.last();
    double total = 0;
    for (qsizetype i = 0; i + 1 < roadPoints.size(); ++i) {
        const LocationCoordinate& a = roadPoints.at(i);
        const LocationCoordinate& b = roadPoints.at(i + 1);
        const double metres = MapProjection::metresBetween(a, b);
        total += metres;
        DrivingStep step;
        step.entrance = a;
        // The bearing is rounded to the nearest 30 degrees: 100 degrees gives round(3.33) = 3, and
        // 350 gives 12, which wraps to 0.
        step.direction = int(std::lround(bearing(a, b) / 30.0)) % 12;
        const QString leg = QStringLiteral("向%1行驶%2").arg(compassName(step.direction), distanceText(metres));
        // The first leg gets a departure phrase in front and the last leg an arrival phrase at the
        // end; a one-leg road gets both.
        step.entranceInstruction = i == 0 ? QStringLiteral("从起点出发，") + leg : leg;
        if (i + 2 == roadPoints.size())
            step.entranceInstruction += QStringLiteral("，到达终点");
        const MapPoint p = MapProjection::pointForCoordinate(a);
        const MapPoint q = MapProjection::pointForCoordinate(b);
        const bool last = i + 2 == roadPoints.size();
        // Each step holds kPointsPerStep points from its start up to, but not including, its end;
        // only the last step adds the end point, so neighbouring steps repeat no point and the
        // path ends at the terminal.
        for (int k = 0; k < kPointsPerStep + (last ? 1 : 0); ++k) {
            const double t = double(k) / kPointsPerStep;
            step.points << MapPoint{ p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t };
        }
        line.steps << step;
    }
    // The distance is the sum of the legs' straight-line metres, rounded to a whole number.
    line.distance = int(std::lround(total));
    return line;
}
