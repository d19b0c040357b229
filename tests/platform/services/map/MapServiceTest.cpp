// The map service on this machine: the base map read from its compact file and drawn, the
// projection, and the searches answering from the fixtures with every error code scriptable.
#include "support/RowName.h"
#include "support/WaitUntil.h"

#include "platform/services/map/BaseMap.h"
#include "platform/services/map/GeoCodeSearch.h"
#include "platform/services/map/MapFixtures.h"
#include "platform/services/map/MapView.h"
#include "platform/services/map/MapViewDelegate.h"
#include "platform/services/map/PinAnnotationView.h"
#include "platform/services/map/PoiSearch.h"
#include "platform/services/map/PointAnnotation.h"
#include "platform/services/map/RouteSearch.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

const LocationCoordinate kBeijing{ 39.9087, 116.3975 };
const LocationCoordinate kShanghai{ 31.2304, 121.4737 };

TEST(BaseMapTest, TheCompiledMapHoldsCoastlinesBordersAndRiversWhereTheyAre)
{
    const BaseMap& map = BaseMap::shared();
    ASSERT_GT(map.pointCount(), 100000);
    QSet<int> kinds;
    for (const BaseMap::Line& line : map.lines())
        kinds << int(line.kind);
    // Each line's kind is cast to int and collected, so the set must equal exactly these three
    // values: a missing kind or an extra one fails.
    EXPECT_EQ(kinds, (QSet<int>{ 0, 1, 2 }));

    // The coast passes within 60 km of Shanghai, and none within 200 km of Chengdu, far inland.
    const auto coastNear = [&map](const LocationCoordinate& at, double km) {
        const MapPoint centre = MapProjection::pointForCoordinate(at);
        // Half the square's side in map units: km*1000 divided by the metres in one degree of
        // longitude at that latitude gives degrees, and kWorldSize/360 turns degrees into map
        // units. For 60 km at Shanghai, where one degree east is about 95 km, that is about 0.63
        // degrees.
        const double half = km * 1000 / MapProjection::metresBetween(at, { at.latitude, at.longitude + 1 }) * MapProjection::kWorldSize / 360;
        const QRectF around(centre.x - half, centre.y - half, 2 * half, 2 * half);
        for (const BaseMap::Line& line : map.lines()) {
            // The bounds test skips a line before its points are walked. Only points are tested,
            // so a coastline that crosses the square with no point inside it does not count.
            if (line.kind != BaseMap::Kind::Coastline || !line.bounds.intersects(around))
                continue;
            for (const QPointF& p : line.points) {
                if (around.contains(p))
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(coastNear(kShanghai, 60));
    EXPECT_FALSE(coastNear({ 30.5728, 104.0668 }, 200));
}

// One row of the damage table: bytes go whole to BaseMap::fromData, and name tells the rows apart.
struct DamagedCase
{
    const char* name;
    QByteArray bytes;
};

class BaseMapDamageTest : public ::testing::TestWithParam<DamagedCase>
{
};

// fromData must return an empty optional for every row, so a damaged file yields no partial map.
TEST_P(BaseMapDamageTest, ADamagedFileGivesNoMap) { EXPECT_FALSE(BaseMap::fromData(GetParam().bytes).has_value()); }

// Reads the compiled-in map file. When it cannot be opened the result is empty, and the two rows
// built from it then hold no bytes and a single 'x'.
QByteArray realFile()
{
    QFile file(QStringLiteral(":/maps/gshhg-low.mbm"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hand-made rows pass their length to the QByteArray constructor so that the zero bytes inside the
// literals are kept; without it the array would end at the first zero.
INSTANTIATE_TEST_SUITE_P(Files, BaseMapDamageTest,
    ::testing::Values(DamagedCase{ "empty", QByteArray() }, DamagedCase{ "another magic", QByteArray("MBM2\0\0\0\0", 8) },
        DamagedCase{ "a count larger than the file", QByteArray("MBM1\xff\xff\xff\x7f", 8) }, DamagedCase{ "truncated", realFile().left(1000) },
        DamagedCase{ "trailing bytes", realFile() + "x" },
        DamagedCase{ "an unknown kind", QByteArray("MBM1\x01\0\0\0\x07\x01\x02\x02\x04\x02\x02", 15) },
        DamagedCase{ "a line of one point", QByteArray("MBM1\x01\0\0\0\0\x01\x01\x02\x04", 13) },
        DamagedCase{ "a point beyond a full turn", QByteArray("MBM1\x01\0\0\0\0\x01\x02\x02\xc0\xc9\x2c\x02\x02", 17) },
        DamagedCase{ "a delta at the 64-bit edge", QByteArray::fromHex("4d424d31010000000000020200feffffffffffffffff0100") },
        DamagedCase{ "a delta of the 64-bit minimum", QByteArray::fromHex("4d424d310100000000000002ffffffffffffffffff01000200") }),
    RowNamed());

TEST(BaseMapTest, AWellFormedLineIsReadAndProjected)
{
    // One coastline from (0.001, 0.002) to (0.002, 0.003) degrees.
    const std::optional<BaseMap> map = BaseMap::fromData(QByteArray("MBM1\x01\0\0\0\0\x01\x02\x02\x04\x02\x02", 15));
    ASSERT_TRUE(map.has_value());
    ASSERT_EQ(map->lines().size(), 1);
    // The comment's pairs are longitude then latitude, so the last point, (0.002, 0.003), is
    // latitude 0.003 and longitude 0.002 here.
    const MapPoint expected = MapProjection::pointForCoordinate({ 0.003, 0.002 });
    EXPECT_NEAR(map->lines().first().points.last().x(), expected.x, 1e-3);
    EXPECT_NEAR(map->lines().first().points.last().y(), expected.y, 1e-3);
}

TEST(MapViewTest, ACityViewDrawsTheBaseMapOverTheGround)
{
    // A phone-sized view centred on Shanghai at zoom 9 is grabbed with and without the base map,
    // so only the base map differs between the two images.
    MapView map(QRectF(0, 0, 375, 603));
    map.setCenterCoordinate(kShanghai);
    map.setZoomLevel(9);
    const QImage with = map.grab().toImage();
    map.setShowsBaseMap(false);
    const QImage without = map.grab().toImage();
    int changed = 0;
    // Every second pixel in each direction is compared, 188 by 302 samples, and more than 100 of
    // them must change.
    for (int y = 0; y < with.height(); y += 2) {
        for (int x = 0; x < with.width(); x += 2)
            changed += with.pixel(x, y) != without.pixel(x, y);
    }
    EXPECT_GT(changed, 100);
    // With the base map off, a pixel near the corner shows the ground colour, so the ground is
    // painted beneath the base map rather than left blank.
    EXPECT_EQ(without.pixelColor(10, 10), MapView::groundColor());
}

TEST(MapViewTest, AVisibleRectangleNorthOfItsOriginIsShownWhole)
{
    MapView map(QRectF(0, 0, 300, 600));
    const MapPoint a = MapProjection::pointForCoordinate(kShanghai);
    const MapPoint b = MapProjection::pointForCoordinate({ 31.30, 121.55 });
    // b lies north and east of a, so this rectangle's height, b.y - a.y, is negative if map y
    // grows southward; the view must still show the whole area.
    map.setVisibleMapRect(MapRect{ { a.x, a.y }, { b.x - a.x, b.y - a.y } });
    // The view may widen the rectangle to its own 300 by 600 shape, so the check is containment of
    // the normalised area, with a one-unit margin, not equality.
    EXPECT_TRUE(map.visibleMapRect().normalized().adjusted(-1, -1, 1, 1).contains(QRectF(QPointF(a.x, b.y), QPointF(b.x, a.y))));
    const LocationCoordinate back = MapProjection::coordinateForPoint(MapProjection::pointForCoordinate(kBeijing));
    EXPECT_NEAR(back.latitude, kBeijing.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, kBeijing.longitude, 1e-9);
}

// A marker view that tells how many receivers its signals have.
class CountedPin : public PinAnnotationView
{
public:
    using PinAnnotationView::PinAnnotationView;
    // receivers is protected in QObject, hence this subclass; each method counts the connections
    // made to one of the view's signals.
    int placementReceivers() const { return receivers(SIGNAL(geometryNeedsUpdate(AnnotationView*))); }
    int tapReceivers() const { return receivers(SIGNAL(tapped(AnnotationView*))); }
};

// Dequeues a view by the same identifier it gives new pins, and creates a pin only when none is
// queued; made keeps every pin it creates.
class ReusingDelegate : public MapViewDelegate
{
public:
    AnnotationView* viewForAnnotation(MapView* mapView, PointAnnotation* annotation) override
    {
        AnnotationView* view = mapView->dequeueReusableAnnotationViewWithIdentifier(QStringLiteral("counted"));
        if (!view)
            made << new CountedPin(annotation, QStringLiteral("counted"));
        return view ? view : made.last();
    }
    QList<CountedPin*> made;
};

TEST(MapViewTest, AMarkerViewReusedForAnotherMarkerIsConnectedOnce)
{
    MapView map(QRectF(0, 0, 375, 603));
    ReusingDelegate delegate;
    map.setDelegate(&delegate);
    for (const LocationCoordinate& where : { kBeijing, kShanghai, kBeijing }) {
        auto* annotation = new PointAnnotation;
        annotation->setCoordinate(where);
        map.addAnnotation(annotation);
        map.removeAnnotation(annotation);
    }
    auto* last = new PointAnnotation;
    last->setCoordinate(kShanghai);
    map.addAnnotation(last);
    // One pin made for four adds means the view was reused each time. One receiver per signal
    // means the map did not connect it again on each reuse.
    ASSERT_EQ(delegate.made.size(), 1);
    EXPECT_EQ(delegate.made.first()->placementReceivers(), 1);
    EXPECT_EQ(delegate.made.first()->tapReceivers(), 1);
}

// ---- Searches -----------------------------------------------------------------------------------

class Listener : public QObject, public GeoCodeSearchDelegate, public PoiSearchDelegate, public RouteSearchDelegate
{
public:
    // Each callback keeps only the latest result of its kind and appends the error code, so
    // errors.size() counts the answers heard so far, which the tests wait on.
    void onGetReverseGeoCodeResult(GeoCodeSearch*, const ReverseGeoCodeResult& result, MapSearchError error) override
    {
        reverse = result;
        errors << error;
    }
    void onGetPoiResult(PoiSearch*, const PoiResult& result, MapSearchError error) override
    {
        places = result;
        errors << error;
    }
    void onGetDrivingRouteResult(RouteSearch*, const DrivingRouteResult& result, MapSearchError error) override
    {
        route = result;
        errors << error;
    }
    ReverseGeoCodeResult reverse;
    PoiResult places;
    DrivingRouteResult route;
    QList<MapSearchError> errors;
};

class MapSearchTest : public ::testing::Test
{
protected:
    // MapFixtures is shared by every test, so scripted answers, errors and refusals are cleared
    // before and after each one.
    void SetUp() override { MapFixtures::shared().reset(); }
    void TearDown() override { MapFixtures::shared().reset(); }

    // Sends one search of the kind around Beijing; whether it was sent.
    bool send(MapFixtures::Search kind, const QString& keyword = {})
    {
        switch (kind) {
        case MapFixtures::Search::ReverseGeoCode:
            geo.setDelegate(&listener);
            return geo.reverseGeoCode(kBeijing);
        case MapFixtures::Search::Nearby:
            poi.setDelegate(&listener);
            return poi.poiSearchNearBy(NearbySearchOption{ 0, 50, kBeijing, keyword, std::nullopt });
        case MapFixtures::Search::DrivingRoute:
            route.setDelegate(&listener);
            // The route runs about 9 km due north: 39.99 - 39.9087 is 0.0813 degrees of latitude,
            // at roughly 111 km each.
            return route.drivingSearch(DrivingRoutePlanOption{ { kBeijing, {} }, { { 39.99, 116.40 }, {} } });
        }
        return false;
    }

    Listener listener;
    GeoCodeSearch geo;
    PoiSearch poi;
    RouteSearch route;
};

TEST_F(MapSearchTest, TheAnswersComeLaterFromTheBuiltInCities)
{
    ASSERT_TRUE(send(MapFixtures::Search::ReverseGeoCode));
    // Never inside the call that sent the search.
    EXPECT_TRUE(listener.errors.isEmpty());
    ASSERT_TRUE(waitUntil([this] { return listener.errors.size() == 1; }));
    EXPECT_EQ(listener.errors.first(), MapSearchError::NoError);
    EXPECT_EQ(listener.reverse.city, QStringLiteral("北京市"));
    ASSERT_FALSE(listener.reverse.poiList.isEmpty());
    EXPECT_EQ(listener.reverse.poiList.first().city, QStringLiteral("北京市"));

    // The address found lists every place; another keyword only those it names.
    ASSERT_TRUE(send(MapFixtures::Search::Nearby, listener.reverse.poiList.first().address));
    ASSERT_TRUE(waitUntil([this] { return listener.errors.size() == 2; }));
    EXPECT_GE(listener.places.poiInfoList.size(), 5);
    ASSERT_TRUE(send(MapFixtures::Search::Nearby, QStringLiteral("王府井")));
    ASSERT_TRUE(waitUntil([this] { return listener.errors.size() == 3; }));
    ASSERT_EQ(listener.places.poiInfoList.size(), 1);
    EXPECT_EQ(listener.places.poiInfoList.first().name, QStringLiteral("王府井大街"));

    // A route without a scripted road runs straight, in steps of about 3 km.
    ASSERT_TRUE(send(MapFixtures::Search::DrivingRoute));
    ASSERT_TRUE(waitUntil([this] { return listener.errors.size() == 4; }));
    ASSERT_EQ(listener.route.routes.size(), 1);
    const DrivingRouteLine& line = listener.route.routes.first();
    // About 9 km in steps of about 3 km gives the three steps expected.
    EXPECT_EQ(line.steps.size(), 3);
    EXPECT_EQ(line.steps.first().direction, 0);
    EXPECT_FALSE(line.wayPoints.has_value());
}

TEST_F(MapSearchTest, FarFromEveryCityNothingIsFound)
{
    geo.setDelegate(&listener);
    ASSERT_TRUE(geo.reverseGeoCode({ 0, 0 }));
    ASSERT_TRUE(waitUntil([this] { return !listener.errors.isEmpty(); }));
    EXPECT_EQ(listener.errors.first(), MapSearchError::ResultNotFound);
    EXPECT_TRUE(listener.reverse.poiList.isEmpty());
}

TEST_F(MapSearchTest, ScriptedAnswersAreKeyedByCoordinate)
{
    const QList<PoiInfo> places{ PoiInfo{ QStringLiteral("甲"), QStringLiteral("甲路"), QStringLiteral("乙市"), kBeijing } };
    // The scripted key is about a metre from kBeijing, 0.00001 degrees off in each coordinate, yet
    // the search at kBeijing finds it. Lookups therefore match a nearby coordinate, not only an
    // equal one.
    MapFixtures::shared().setNearby({ 39.90871, 116.39749 }, QStringLiteral("k"), places);
    ASSERT_TRUE(send(MapFixtures::Search::Nearby, QStringLiteral("k")));
    ASSERT_TRUE(waitUntil([this] { return !listener.errors.isEmpty(); }));
    ASSERT_EQ(listener.places.poiInfoList.size(), 1);
    EXPECT_EQ(listener.places.poiInfoList.first().name, QStringLiteral("甲"));
}

TEST_F(MapSearchTest, AClearedDelegateHearsNothing)
{
    ASSERT_TRUE(send(MapFixtures::Search::ReverseGeoCode));
    geo.setDelegate(nullptr);
    // Two turns of the event loop let a queued answer arrive; none may reach the listener.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(listener.errors.isEmpty());
}

struct ErrorCase
{
    const char* name;
    MapFixtures::Search search;
    MapSearchError error;
};

class MapSearchErrorTest : public MapSearchTest, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(MapSearchErrorTest, AScriptedCodeComesWithAnEmptyResultAndARefusalSendsNothing)
{
    const ErrorCase& row = GetParam();
    // The scripted code comes back with no results. The listener's three results start empty, and
    // whichever callback runs must overwrite its own with an empty one.
    MapFixtures::shared().setError(row.search, row.error);
    ASSERT_TRUE(send(row.search));
    ASSERT_TRUE(waitUntil([this] { return !listener.errors.isEmpty(); }));
    EXPECT_EQ(listener.errors.first(), row.error);
    EXPECT_TRUE(listener.reverse.poiList.isEmpty());
    EXPECT_TRUE(listener.places.poiInfoList.isEmpty());
    EXPECT_TRUE(listener.route.routes.isEmpty());

    // With the send refused, the call returns false, and a turn of the event loop brings no second
    // answer.
    MapFixtures::shared().setSendRefused(row.search, true);
    EXPECT_FALSE(send(row.search));
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.errors.size(), 1);
}

std::vector<ErrorCase> errorCases()
{
    std::vector<ErrorCase> cases;
    const std::pair<const char*, MapFixtures::Search> searches[] = { { "reverse geocoding", MapFixtures::Search::ReverseGeoCode },
        { "nearby", MapFixtures::Search::Nearby }, { "driving route", MapFixtures::Search::DrivingRoute } };
    const std::pair<const char*, MapSearchError> errors[] = { { "ambiguous keyword", MapSearchError::AmbiguousKeyword },
        { "ambiguous route address", MapSearchError::AmbiguousRouteAddress }, { "not found", MapSearchError::ResultNotFound },
        { "network error", MapSearchError::NetworkError }, { "permission unfinished", MapSearchError::PermissionUnfinished } };
    // ErrorCase holds a bare const char*, so the names live in a static vector. Reserving all 15
    // up front keeps push_back from moving the strings whose c_str pointers the rows already hold.
    static std::vector<std::string> names;
    names.reserve(15);
    for (const auto& [searchName, search] : searches) {
        for (const auto& [errorName, error] : errors) {
            names.push_back(std::string(searchName) + " " + errorName);
            cases.push_back(ErrorCase{ names.back().c_str(), search, error });
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Codes, MapSearchErrorTest, ::testing::ValuesIn(errorCases()), RowNamed());

} // namespace
