/*
 * Checks which route RecommendationRoute::of gives for a recommendation record at two places: the
 * launch advertisement and the home screen. Every row fills the record with the same id, address
 * and title, so only the relevance type string decides the route. An empty optional means no route
 * at all. The rows cover the types 0 to 6, the first type past them, a negative number, a number
 * followed by letters, and a string with no number.
 */
#include <gtest/gtest.h>

#include "core/navigation/RecommendationRoute.h"
#include "core/records/RecommendModel.h"
#include "support/RoutePrinter.h"
#include "support/RowName.h"

namespace {

using Place = RecommendationRoute::Place;

// Expected routes for each place; std::nullopt expects no route.
struct RecommendationRow
{
    const char* name;
    const char* relevanceType;
    std::optional<Route> advertisement;
    std::optional<Route> home;
};

class RecommendationRouteTest : public testing::TestWithParam<RecommendationRow>
{
};

const QString kId = QStringLiteral("77");
const QString kUrl = QStringLiteral("https://www.example.com/tour.html");
const QString kTitle = QStringLiteral("Summer tour");

// Type 3 routes to the web page only at the launch advertisement. Leading digits are read as the
// number: 2abc acts as 2, the news route, and abc, with no digits, as 0, the activity route. Both
// -1 and 7 give nothing at either place.
const RecommendationRow kRows[] = {
    { "activity", "0", Route::activityDetail(kId), Route::activityDetail(kId) },
    { "trail", "1", Route::trailDetail(kId), Route::trailDetail(kId) },
    { "news", "2", Route::newsDetail(kId), Route::newsDetail(kId) },
    { "web page only in the advertisement", "3", Route::webPage(kUrl, kTitle), std::nullopt },
    { "web page", "4", Route::webPage(kUrl, kTitle), Route::webPage(kUrl, kTitle) },
    { "nothing", "5", std::nullopt, std::nullopt },
    { "live room", "6", Route::liveRoom(kId), Route::liveRoom(kId) },
    { "first type past the table", "7", std::nullopt, std::nullopt },
    { "negative", "-1", std::nullopt, std::nullopt },
    { "leading digits", "2abc", Route::newsDetail(kId), Route::newsDetail(kId) },
    { "no number reads as an activity", "abc", Route::activityDetail(kId), Route::activityDetail(kId) },
};

} // namespace

TEST_P(RecommendationRouteTest, TheRelevanceTypeNamesTheRoute)
{
    RecommendModel model;
    model.title = kTitle;
    // The row's type text is ASCII, so reading it as Latin-1 keeps it as written.
    model.relevanceType = QString::fromLatin1(GetParam().relevanceType);
    model.relevanceID = kId;
    model.relevanceURL = kUrl;
    EXPECT_EQ(RecommendationRoute::of(model, Place::LaunchAdvertisement), GetParam().advertisement);
    EXPECT_EQ(RecommendationRoute::of(model, Place::HomeScreen), GetParam().home);
}

INSTANTIATE_TEST_SUITE_P(RelevanceTypes, RecommendationRouteTest, testing::ValuesIn(kRows), rowName<RecommendationRow>);
