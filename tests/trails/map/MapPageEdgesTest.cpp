// The map page at its edges: a stored position with one of its two halves, and a route that
// arrives while the page is on its way out.
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/WaitUntil.h"

#include "core/navigation/BaseNavigationController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/map/MapFixtures.h"
#include "platform/services/map/MapView.h"
#include "platform/services/map/PointAnnotation.h"
#include "trails/map/MapViewController.h"

#include <QCoreApplication>

namespace {

// kPlace is the page's place. kHome is the stored position a route would start from.
const LocationCoordinate kPlace{ 31.2400, 121.4900 };
const LocationCoordinate kHome{ 31.2304, 121.4737 };

class MapPageEdgesTest : public ApiTestFixture
{
protected:
    // The map fixtures are reset before the frame is built, so no road or error scripted by
    // another test reaches the page.
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        MapFixtures::shared().reset();
        frame = std::make_unique<AppFrame>();
    }
    // The frame, and with it the page, goes first; the fixtures are reset after it.
    void TearDown() override
    {
        frame.reset();
        MapFixtures::shared().reset();
        ApiTestFixture::TearDown();
    }

    // Opens the map page on kPlace and waits until the map view has a width, since before that it
    // is not laid out.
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

    std::unique_ptr<AppFrame> frame;
    // A QPointer, so a test can see the page being destroyed after a pop.
    QPointer<MapViewController> screen;
};

// One stored key with its value; name labels the row.
struct HalfRow
{
    const char* name;
    const char* key;
    QString value;
};

class HalfAPositionTest : public MapPageEdgesTest, public ::testing::WithParamInterface<HalfRow>
{
};

// Only one of the two keys is stored, so getDrivingRoute starts no search, shows the no-position
// toast and leaves only the place pin.
TEST_P(HalfAPositionTest, IsNoPosition)
{
    UserDefaults::standard().setString(GetParam().value, QString::fromLatin1(GetParam().key));
    open();
    screen->getDrivingRoute();
    EXPECT_EQ(screen->routeSearch(), nullptr);
    EXPECT_TRUE(frame->toastTexts().contains(MapViewController::noPositionText()));
    EXPECT_EQ(screen->mapView()->annotations().size(), 1);
}

// Test names are built from the key, because the row's own name holds a space.
INSTANTIATE_TEST_SUITE_P(Halves, HalfAPositionTest,
    ::testing::Values(HalfRow{ "latitude alone", "LATITUDE_KEY", QString::number(kHome.latitude, 'f', 6) },
        HalfRow{ "longitude alone", "LONGITUDE_KEY", QString::number(kHome.longitude, 'f', 6) }),
    [](const ::testing::TestParamInfo<HalfRow>& info) { return info.param.key == std::string("LATITUDE_KEY") ? "LatitudeAlone" : "LongitudeAlone"; });

TEST_F(MapPageEdgesTest, ARouteArrivingWhileThePageLeavesDoesNotReachIt)
{
    UserDefaults::standard().setString(QString::number(kHome.latitude, 'f', 6), QStringLiteral("LATITUDE_KEY"));
    UserDefaults::standard().setString(QString::number(kHome.longitude, 'f', 6), QStringLiteral("LONGITUDE_KEY"));
    open();
    // The annotations before the route request, kept for comparison once the pop is under way.
    const QList<PointAnnotation*> before = screen->mapView()->annotations();
    // The pop's slide holds still on the manual clock: the page is leaving while the answer comes.
    ManualClock clock;
    screen->getDrivingRoute();
    ASSERT_NE(screen->routeSearch(), nullptr);
    frame->stack(0)->popViewControllerAnimated(true);
    // A few turns of the event loop let the search's answer arrive while the animated pop is held
    // on the manual clock.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    // The page must still exist here, or the checks below would be testing nothing.
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->mapView()->overlays().isEmpty());
    EXPECT_EQ(screen->mapView()->annotations(), before);
    // The manual clock is moved on by up to 2000 until the pop has finished, with the page either
    // destroyed or hidden.
    ASSERT_TRUE(clock.advanceUntil([this] { return screen.isNull() || !screen->isVisible(); }, 2000));
}

} // namespace
