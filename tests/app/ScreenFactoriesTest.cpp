// Every destination has a factory once the application has registered its areas, and each factory
// makes its screen with the route's inputs.
#include <gtest/gtest.h>

#include <memory>

#include "ScreenInputs.h"
#include "app/ApplicationScreens.h"
#include "core/navigation/ScreenRegistry.h"
#include "platform/ui/ViewController.h"
#include "support/RowName.h"

namespace {

struct FactoryRow
{
    const char* name;
    Route route;
    const char* screen;
    QVariantMap inputs;
};

class ScreenFactoryTest : public testing::TestWithParam<FactoryRow>
{
protected:
    void SetUp() override { registerApplicationScreens(); }
};

const FactoryRow kRows[] = {
    { "home", Route::to(Destination::Home), "HomeViewController", {} },
    { "search", Route::to(Destination::Search), "SearchViewController", {} },
    { "discover", Route::to(Destination::Discover), "FindViewController", {} },
    { "login", Route::to(Destination::Login), "LoginViewController", {} },
    { "activity", Route::activityDetail("a-1"), "ActivityDetailViewController", { { "activityID", "a-1" } } },
    { "trail", Route::trailDetail("1024"), "TraceDetailViewController", { { "starTrailID", "1024" }, { "isSeachIn", false } } },
    { "all trails", Route::allStarTrails("25"), "AllStarTrailViewController", { { "typeID", "25" } } },
    { "itinerary", Route::starItinerary("42", "甲", "http://h/1.png"), "TravelViewController",
        { { "starID", "42" }, { "starName", "甲" }, { "starHeadURL", "http://h/1.png" } } },
    { "news", Route::newsDetail("n-1"), "NewsDetailViewController", { { "newsID", "n-1" } } },
    { "search results with a list", Route::searchResults("演唱会", 1), "SearchResultViewController",
        { { "currentKeyWord", "演唱会" }, { "currentSearchTypew", 1 } } },
    { "search results without a list", Route::searchResults("演唱会", std::nullopt), "SearchResultViewController",
        { { "currentKeyWord", "演唱会" }, { "currentSearchTypew", 0 } } },
    { "web page", Route::webPage("https://www.example.com/a", "正文"), "WebViewController",
        { { "url", "https://www.example.com/a" }, { "navTitle", "正文" } } },
    { "live room", Route::liveRoom("l-3"), "UserLiveDetailViewController", { { "liveID", "l-3" } } },
};

} // namespace

TEST(ScreenRegistrationTest, EveryDestinationHasAFactoryOnceTheAreasAreRegistered)
{
    registerApplicationScreens();
    QStringList missing;
    for (Destination destination : ScreenRegistry::destinationsWithoutFactory())
        missing << destinationName(destination);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

TEST_P(ScreenFactoryTest, MakesTheScreenWithTheRoutesInputs)
{
    const FactoryRow& row = GetParam();
    std::unique_ptr<ViewController> screen(ScreenRegistry::makeScreen(row.route));
    ASSERT_NE(screen, nullptr);
    EXPECT_STREQ(screen->metaObject()->className(), row.screen);
    EXPECT_EQ(screen->objectName(), QString::fromLatin1(row.screen));
    EXPECT_EQ(screenInputs(screen.get()), row.inputs);
}

INSTANTIATE_TEST_SUITE_P(EachDestination, ScreenFactoryTest, testing::ValuesIn(kRows), rowName<FactoryRow>);
