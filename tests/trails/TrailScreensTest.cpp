// The trail screens other areas open, made by their factories with the route's inputs.
#include "trails/TrailScreens.h"
#include "core/navigation/ScreenRegistry.h"
#include "platform/ui/ViewController.h"
#include "support/RowName.h"
#include "trails/detail/TraceDetailViewController.h"
#include "trails/itinerary/TravelViewController.h"
#include "trails/list/AllStarTrailViewController.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each row has a name for the instance, the route given to the registry, and a check run on the
// screen it makes.
struct TrailScreenRow
{
    const char* name;
    Route route;
    std::function<void(ViewController*)> check;
};

class TrailScreensTest : public testing::TestWithParam<TrailScreenRow>
{
protected:
    // Registers the trail factories before each row so that makeScreen can find them for these
    // routes.
    void SetUp() override { registerTrailScreens(); }
};

const TrailScreenRow kRows[] = {
    { "trail detail", Route::trailDetail("1024"),
        [](ViewController* screen) {
            // qobject_cast gives null when the factory made another type, and ASSERT_NE then stops
            // the check before the getters are called.
            auto* detail = qobject_cast<TraceDetailViewController*>(screen);
            ASSERT_NE(detail, nullptr);
            EXPECT_EQ(detail->starTrailID(), QStringLiteral("1024"));
            // A detail opened through this route is not marked as reached from search.
            EXPECT_FALSE(detail->isSeachIn());
        } },
    { "itinerary", Route::starItinerary("42", "甲", "http://h/1.png"),
        [](ViewController* screen) {
            auto* itinerary = qobject_cast<TravelViewController*>(screen);
            ASSERT_NE(itinerary, nullptr);
            EXPECT_EQ(itinerary->starID(), QStringLiteral("42"));
            EXPECT_EQ(itinerary->starName(), QStringLiteral("甲"));
            EXPECT_EQ(itinerary->starHeadURL(), QStringLiteral("http://h/1.png"));
        } },
    { "all trails of a category", Route::allStarTrails("25"),
        [](ViewController* screen) {
            auto* list = qobject_cast<AllStarTrailViewController*>(screen);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->typeID(), QStringLiteral("25"));
        } },
};

} // namespace

TEST_P(TrailScreensTest, TheFactoryMakesTheScreenWithTheRoutesInputs)
{
    // The test owns the screen through unique_ptr and deletes it when the test ends.
    std::unique_ptr<ViewController> screen(ScreenRegistry::makeScreen(GetParam().route));
    ASSERT_NE(screen, nullptr);
    GetParam().check(screen.get());
}

// rowName names each instance after its row.
INSTANTIATE_TEST_SUITE_P(EachScreen, TrailScreensTest, testing::ValuesIn(kRows), rowName<TrailScreenRow>);
