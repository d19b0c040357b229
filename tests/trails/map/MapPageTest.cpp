// The map page on the map service's stand-in: the place's pin and its callout, the route drawn
// from the stored position (markers, turned arrows, the red line and the fit), and every way a
// route search can fail, half a stored position and a route arriving while the page leaves.
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include "core/navigation/BaseNavigationController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/map/AnnotationView.h"
#include "platform/services/map/MapBundle.h"
#include "platform/services/map/MapFixtures.h"
#include "platform/services/map/MapView.h"
#include "platform/services/map/PinAnnotationView.h"
#include "platform/services/map/PointAnnotation.h"
#include "platform/services/map/Polyline.h"
#include "platform/services/map/PolylineView.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/images/ImageRotation.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "trails/map/MapViewController.h"
#include "trails/map/RouteAnnotation.h"

#include <QCoreApplication>

namespace {

const LocationCoordinate kPlace{ 31.2400, 121.4900 };
const LocationCoordinate kHome{ 31.2304, 121.4737 };

class MapPageTest : public ApiTestFixture
{
protected:
    // Map fixtures are cleared before the frame exists, so every test starts with no scripted
    // road, route or error.
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        MapFixtures::shared().reset();
        frame = std::make_unique<AppFrame>();
    }

    // The frame goes before the fixtures are cleared, so no page is left using them.
    void TearDown() override
    {
        frame.reset();
        MapFixtures::shared().reset();
        ApiTestFixture::TearDown();
    }

    // Writes both halves as six-decimal strings. A route search needs both; HalfAPositionTest
    // stores one of them alone.
    void storePosition(const LocationCoordinate& at)
    {
        UserDefaults::standard().setString(QString::number(at.latitude, 'f', 6), QStringLiteral("LATITUDE_KEY"));
        UserDefaults::standard().setString(QString::number(at.longitude, 'f', 6), QStringLiteral("LONGITUDE_KEY"));
    }

    // Opens the page on kPlace with its title and address, and returns once the map view has been
    // given a width.
    void open()
    {
        auto* page = new MapViewController;
        page->setTitleStr(QStringLiteral("外滩"));
        page->setAddressStr(QStringLiteral("上海市黄浦区中山东一路"));
        page->setLatitude(kPlace.latitude);
        page->setLongitude(kPlace.longitude);
        page->setHidesBottomBarWhenPushed(true);
        screen = page;
        frame->stack(0)->pushViewController(page, false);
        ASSERT_TRUE(waitUntil([this] { return screen->mapView() && screen->mapView()->frameWidth() > 0; }));
    }

    // Keeps the route annotations of one type, skipping point annotations that are not route
    // annotations.
    QList<RouteAnnotation*> markers(int type) const
    {
        QList<RouteAnnotation*> found;
        for (PointAnnotation* annotation : screen->mapView()->annotations()) {
            auto* route = qobject_cast<RouteAnnotation*>(annotation);
            if (route && route->type() == type)
                found << route;
        }
        return found;
    }

    // Asks for the route and waits until the map shows its line.
    bool drawRoute()
    {
        screen->getDrivingRoute();
        // A non-empty overlay list shows that a line has arrived. Once a line is already drawn,
        // this does not tell one search from the next.
        return waitUntil([this] { return !screen->mapView()->overlays().isEmpty(); });
    }

    std::unique_ptr<AppFrame> frame;
    QPointer<MapViewController> screen;
};

TEST_F(MapPageTest, OpensOnThePlacesPurplePinWhoseCalloutOffersTheRoute)
{
    open();
    MapView* map = screen->mapView();
    // The page opens at zoom 20, centred on the place.
    EXPECT_DOUBLE_EQ(map->zoomLevel(), 20);
    EXPECT_NEAR(map->centerCoordinate().latitude, kPlace.latitude, 1e-9);
    ASSERT_EQ(map->annotations().size(), 1);
    auto* place = qobject_cast<RouteAnnotation*>(map->annotations().first());
    ASSERT_NE(place, nullptr);
    // The place's pin is an End route annotation with no title; its title and address show only in
    // the callout.
    EXPECT_EQ(place->type(), RouteAnnotation::End);
    EXPECT_TRUE(place->title().isEmpty());

    auto* pin = qobject_cast<PinAnnotationView*>(map->viewForAnnotation(place));
    ASSERT_NE(pin, nullptr);
    // The pin is tagged 301 and its callout 302.
    EXPECT_EQ(pin->tag(), 301);
    EXPECT_EQ(pin->pinColor(), PinAnnotationView::PinColor::Purple);
    EXPECT_TRUE(pin->animatesDrop());
    EXPECT_TRUE(pin->isDraggable());
    ASSERT_NE(pin->paopaoView(), nullptr);
    EXPECT_EQ(pin->paopaoView()->tag(), 302);
    EXPECT_EQ(pin->paopaoView()->findChild<Label*>(QStringLiteral("calloutTitle"))->text(), QStringLiteral("外滩"));
    EXPECT_EQ(pin->paopaoView()->findChild<Label*>(QStringLiteral("calloutAddress"))->text(), QStringLiteral("上海市黄浦区中山东一路"));

    // The page never opens the callout itself; a tap on the pin does, the close button shuts it.
    EXPECT_FALSE(pin->paopaoView()->isVisible());
    // The pin must be laid out and its drop animation over before a tap through the window can hit
    // it.
    ASSERT_TRUE(waitUntil([pin] { return pin->frame().bottom() > 0 && !Animation::isAnimating(pin); }));
    tapThroughWindow(pin);
    ASSERT_TRUE(waitUntil([pin] { return pin->paopaoView()->isVisible(); }));
    tapThroughWindow(pin->paopaoView()->findChild<Button*>(QStringLiteral("calloutClose")));
    EXPECT_FALSE(pin->paopaoView()->isVisible());
    // Opening and closing the callout adds no annotation.
    EXPECT_EQ(map->annotations().size(), 1);
}

TEST_F(MapPageTest, TheRouteGetsItsMarkersTurnedArrowsAndARedLineFittedToIt)
{
    storePosition(kHome);
    // A four-point road from the stored position to the place, with one way point along it.
    const QList<LocationCoordinate> road{ kHome, { 31.2330, 121.4790 }, { 31.2370, 121.4820 }, kPlace };
    MapFixtures::shared().setRoad(kHome, kPlace, road, QList<WayPoint>{ WayPoint{ { 31.2350, 121.4800 }, QStringLiteral("南京东路") } });
    open();
    ASSERT_TRUE(drawRoute());
    MapView* map = screen->mapView();

    const QList<RouteAnnotation*> starts = markers(RouteAnnotation::Start);
    const QList<RouteAnnotation*> ends = markers(RouteAnnotation::End);
    const QList<RouteAnnotation*> steps = markers(RouteAnnotation::Step);
    const QList<RouteAnnotation*> ways = markers(RouteAnnotation::WayPoint);
    ASSERT_EQ(starts.size(), 1);
    ASSERT_EQ(ends.size(), 1);
    // The four-point road gives three steps.
    ASSERT_EQ(steps.size(), 3);
    ASSERT_EQ(ways.size(), 1);
    // The start marker has this fixed title, not the place's title.
    EXPECT_EQ(starts.first()->title(), QStringLiteral("我的位置"));
    EXPECT_NEAR(starts.first()->coordinate().latitude, kHome.latitude, 1e-9);
    EXPECT_NEAR(ends.first()->coordinate().longitude, kPlace.longitude, 1e-9);
    EXPECT_EQ(ways.first()->title(), QStringLiteral("南京东路"));

    // Each step's arrow is the stock arrow turned by its heading; the way point's is not turned.
    const QImage arrow = MapBundle::imageAtPath(MapBundle::pathForResource(QStringLiteral("icon_direction")));
    for (RouteAnnotation* step : steps) {
        // Headings come in steps of 30 degrees.
        EXPECT_EQ(step->degree() % 30, 0);
        AnnotationView* view = map->viewForAnnotation(step);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->reuseIdentifier(), QStringLiteral("route_node"));
        // The expected image is converted to the view's pixel format, so that equal pictures in
        // different formats still compare equal.
        EXPECT_EQ(
            view->image().toImage(), ImageRotation::imageRotatedByDegrees(arrow, step->degree()).convertToFormat(view->image().toImage().format()));
    }
    // A way point has its own reuse identifier and an arrow that is not turned.
    EXPECT_EQ(map->viewForAnnotation(ways.first())->reuseIdentifier(), QStringLiteral("waypoint_node"));
    EXPECT_EQ(ways.first()->degree(), 0);
    // The end marker carries the place's callout again.
    auto* endPin = qobject_cast<PinAnnotationView*>(map->viewForAnnotation(ends.first()));
    ASSERT_NE(endPin, nullptr);
    EXPECT_EQ(endPin->paopaoView()->findChild<Label*>(QStringLiteral("calloutTitle"))->text(), QStringLiteral("外滩"));

    ASSERT_EQ(map->overlays().size(), 1);
    auto* line = qobject_cast<Polyline*>(map->overlays().first());
    ASSERT_NE(line, nullptr);
    // 3 * 10 + 1 points: ten for each of the three steps, plus one.
    EXPECT_EQ(line->pointCount(), 3 * 10 + 1);
    auto* lineView = qobject_cast<PolylineView*>(map->viewForOverlay(line));
    ASSERT_NE(lineView, nullptr);
    EXPECT_EQ(lineView->strokeColor(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(lineView->lineWidth(), 3);
    // The whole line shows, a little zoomed out from the tightest fit.
    const QRectF visible = map->visibleMapRect().normalized();
    const MapRect bounds = line->boundingMapRect();
    EXPECT_TRUE(visible.contains(bounds.normalized()));
    EXPECT_LT(map->zoomLevel(), 20);
    EXPECT_GT(map->zoomLevel(), 12);
}

TEST_F(MapPageTest, ASingleStepRouteHasNoEndMarkerAndAnotherSearchReplacesTheRoute)
{
    storePosition(kHome);
    // A two-point road gives a single step, and the test expects no End marker.
    MapFixtures::shared().setRoad(kHome, kPlace, { kHome, kPlace });
    open();
    ASSERT_TRUE(drawRoute());
    EXPECT_EQ(markers(RouteAnnotation::Start).size(), 1);
    EXPECT_EQ(markers(RouteAnnotation::Step).size(), 1);
    EXPECT_TRUE(markers(RouteAnnotation::End).isEmpty());

    // Without a scripted road the route runs straight, a step every 3 km or so (here one); it
    // replaces every marker and line.
    MapFixtures::shared().reset();
    // The overlay list never empties between the two routes, so the old line being destroyed is
    // what shows the new route has replaced it.
    QPointer<MapOverlay> before = screen->mapView()->overlays().first();
    screen->getDrivingRoute();
    ASSERT_TRUE(waitUntil([&] { return before.isNull(); }));
    EXPECT_EQ(screen->mapView()->overlays().size(), 1);
    EXPECT_EQ(markers(RouteAnnotation::Start).size(), 1);
    EXPECT_EQ(markers(RouteAnnotation::Step).size(), 1);
    // Only the start and the single step remain; the place pin from opening is gone as well.
    EXPECT_EQ(screen->mapView()->annotations().size(), 2);
}

TEST_F(MapPageTest, ARouteWithoutPointsLeavesTheRegionAsItWas)
{
    storePosition(kHome);
    DrivingRouteLine line;
    line.starting.location = kHome;
    line.terminal.location = kPlace;
    // Both steps carry empty point lists, so the route's line has no points at all.
    line.steps = { DrivingStep{ kHome, QStringLiteral("出发"), 3, {} }, DrivingStep{ kPlace, QStringLiteral("到达"), 0, {} } };
    MapFixtures::shared().setDrivingRoute(kHome, kPlace, DrivingRouteResult{ { line } });
    open();
    // The region is captured after opening, to compare once the empty line is drawn.
    const MapRect region = screen->mapView()->visibleMapRect();
    ASSERT_TRUE(drawRoute());
    EXPECT_EQ(qobject_cast<Polyline*>(screen->mapView()->overlays().first())->pointCount(), 0);
    // With no points, there is nothing to fit, and the visible region stays as it was.
    EXPECT_EQ(screen->mapView()->visibleMapRect(), region);
    // Each of the two steps still gets its marker.
    EXPECT_EQ(markers(RouteAnnotation::Step).size(), 2);
}

TEST_F(MapPageTest, WithoutAStoredPositionNoRouteIsSearchedAndTheUserIsTold)
{
    open();
    // Nothing is stored, so no search object is made and the no-position toast shows.
    screen->getDrivingRoute();
    EXPECT_EQ(screen->routeSearch(), nullptr);
    EXPECT_TRUE(frame->toastTexts().contains(MapViewController::noPositionText()));
    EXPECT_EQ(screen->mapView()->annotations().size(), 1);
}

// One failure: the error the search reports, and whether sending the search is refused.
struct RouteFailureCase
{
    const char* name;
    MapSearchError error;
    bool refused;
};

class MapRouteFailureTest : public MapPageTest, public ::testing::WithParamInterface<RouteFailureCase>
{
};

TEST_P(MapRouteFailureTest, AFailedRouteSearchKeepsThePlacesPin)
{
    const RouteFailureCase& row = GetParam();
    storePosition(kHome);
    MapFixtures::shared().setError(MapFixtures::Search::DrivingRoute, row.error);
    MapFixtures::shared().setSendRefused(MapFixtures::Search::DrivingRoute, row.refused);
    open();
    PointAnnotation* place = screen->mapView()->annotations().first();
    screen->getDrivingRoute();
    // The network must go quiet before the queued answer can be waited on.
    ASSERT_TRUE(waitForIdleNetwork());
    // The search answers on the next turn of the run loop.
    ASSERT_TRUE(waitForQueuedCalls());
    // The very same place pin object survives, and it is the only annotation.
    EXPECT_EQ(screen->mapView()->annotations(), QList<PointAnnotation*>{ place });
    EXPECT_TRUE(screen->mapView()->overlays().isEmpty());
}

// Five cases are sent and answered with an error; in the last, sending is refused and no error is
// set.
INSTANTIATE_TEST_SUITE_P(Errors, MapRouteFailureTest,
    ::testing::Values(RouteFailureCase{ "ambiguous keyword", MapSearchError::AmbiguousKeyword, false },
        RouteFailureCase{ "ambiguous route address", MapSearchError::AmbiguousRouteAddress, false },
        RouteFailureCase{ "not found", MapSearchError::ResultNotFound, false },
        RouteFailureCase{ "network error", MapSearchError::NetworkError, false },
        RouteFailureCase{ "permission unfinished", MapSearchError::PermissionUnfinished, false },
        RouteFailureCase{ "not sent", MapSearchError::NoError, true }),
    RowNamed());

TEST_F(MapPageTest, AResultAfterThePageLeftIsDropped)
{
    storePosition(kHome);
    open();
    // The search is started but not waited on.
    screen->getDrivingRoute();
    // The page leaves before the answer comes.
    frame->stack(0)->popViewControllerAnimated(false);
    // A pop without animation destroys the page.
    ASSERT_TRUE(waitUntil([this] { return screen.isNull(); }));
    // One more turn of the event loop lets any late answer run after the page is destroyed; the
    // test passes if nothing reaches it.
    QCoreApplication::processEvents();
}

// ---- Edges: half a stored position, a route arriving while the page leaves ---------------------

struct HalfRow
{
    const char* name;
    const char* key;
    QString value;
};

// The same halves as in the edges file, here built on MapPageTest and named through RowNamed.
class HalfAPositionTest : public MapPageTest, public ::testing::WithParamInterface<HalfRow>
{
};

TEST_P(HalfAPositionTest, IsNoPosition)
{
    // Only the key from this row is written; the other key keeps whatever the fixture left.
    UserDefaults::standard().setString(GetParam().value, QString::fromLatin1(GetParam().key));
    open();
    screen->getDrivingRoute();
    EXPECT_EQ(screen->routeSearch(), nullptr);
    EXPECT_TRUE(frame->toastTexts().contains(MapViewController::noPositionText()));
    EXPECT_EQ(screen->mapView()->annotations().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Halves, HalfAPositionTest,
    ::testing::Values(HalfRow{ "latitude alone", "LATITUDE_KEY", QString::number(kHome.latitude, 'f', 6) },
        HalfRow{ "longitude alone", "LONGITUDE_KEY", QString::number(kHome.longitude, 'f', 6) }),
    RowNamed());

TEST_F(MapPageTest, ARouteArrivingWhileThePageLeavesDoesNotReachIt)
{
    storePosition(kHome);
    open();
    // The pins before the search, for comparison while the page is leaving.
    const QList<PointAnnotation*> before = screen->mapView()->annotations();
    // The pop's slide holds still on the manual clock: the page is leaving while the answer comes.
    ManualClock clock;
    screen->getDrivingRoute();
    ASSERT_NE(screen->routeSearch(), nullptr);
    frame->stack(0)->popViewControllerAnimated(true);
    // Five turns of the event loop while the pop's slide is held still, long enough for a queued
    // answer to arrive.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->mapView()->overlays().isEmpty());
    EXPECT_EQ(screen->mapView()->annotations(), before);
    // A bound of 2000 on the manual clock, by which the pop must have hidden or destroyed the
    // page.
    ASSERT_TRUE(clock.advanceUntil([this] { return screen.isNull() || !screen->isVisible(); }, 2000));
}

} // namespace
