// Every destination has a factory once the application has registered its areas, and each factory
// makes its screen with the route's inputs.
#include <gtest/gtest.h>

#include <QJsonObject>

#include <memory>

#include "ScreenInputs.h"
#include "activities/records/ActDetailModel.h"
#include "app/ApplicationScreens.h"
#include "content/news/records/NewsTypeModel.h"
#include "content/stars/records/HighlightsModel.h"
#include "content/stars/records/StarModel.h"
#include "core/navigation/ScreenRegistry.h"
#include "platform/ui/ViewController.h"
#include "support/RowName.h"

namespace {

// One expectation per case: a route, the class name the made screen must have, and the inputs that
// screenInputs must read back from it.
struct FactoryRow
{
    // Label for the case, handed to rowName<FactoryRow> when the suite is instantiated.
    const char* name;
    Route route;
    // Checked against both the screen's meta-object class name and its objectName.
    const char* screen;
    // Must equal screenInputs' map exactly, so any missing or extra key fails the case; it is
    // empty for screens that screenInputs does not read.
    QVariantMap inputs;
};

// SetUp registers the application's screens before every case, so the registry is filled whatever
// order the cases run in.
class ScreenFactoryTest : public testing::TestWithParam<FactoryRow>
{
protected:
    // Runs once per case, and the registration test calls it again, so it runs many times in one
    // process.
    void SetUp() override { registerApplicationScreens(); }
};

// A viewer route whose records are stars, not highlights.
Route viewerHandedStars()
{
    // Starts as a viewer route with no highlights at position 0, which is why the expected row is
    // an empty mediaAry with position 0.
    Route route = Route::imageDetail({}, 0);
    // Replaces the records with a list of StarModel, so the viewer's factory is handed records of
    // a type other than HighlightsModel.
    route.extras.records = QVariant::fromValue(QList<StarModel>{ StarModel::instanceFromDict(QJsonObject{ { "starInfoId", 1 } }) });
    return route;
}

// The channel list handed the channels the home screen holds.
Route newsCategories()
{
    // Built with the plain Route::to, with the channels attached as records afterwards.
    Route route = Route::to(Destination::NewsCategories);
    // Two channels with ids c1 and c2; screenInputs reduces them to their ids, so the row expects
    // QStringList{"c1", "c2"} in that order.
    route.extras.records = QVariant::fromValue(QList<NewsTypeModel>{ NewsTypeModel::instanceFromDict(QJsonObject{ { "newsTypeId", "c1" } }),
        NewsTypeModel::instanceFromDict(QJsonObject{ { "newsTypeId", "c2" } }) });
    return route;
}

// Rows with no list, record or optional argument pin each factory's defaults. A nullopt list type
// gives currentSearchTypew 0, no performers gives an empty performerAry, no ActDetailModel gives a
// null actInfoID, and feedback(1) gives empty sender and nickName.
const FactoryRow kRows[] = {
    { "home", Route::to(Destination::Home), "HomeViewController", {} },
    { "search", Route::to(Destination::Search), "SearchViewController", {} },
    { "discover", Route::to(Destination::Discover), "FindViewController", {} },
    { "login", Route::to(Destination::Login), "LoginViewController", {} },
    { "activity", Route::activityDetail("a-1"), "ActivityDetailViewController", { { "activityID", "a-1" } } },
    { "trail", Route::trailDetail("1024"), "TraceDetailViewController", { { "starTrailID", "1024" }, { "isSeachIn", false } } },
    { "trail from search results", Route::trailDetail("1025", true), "TraceDetailViewController",
        { { "starTrailID", "1025" }, { "isSeachIn", true } } },
    { "all trails", Route::allStarTrails("25"), "AllStarTrailViewController", { { "typeID", "25" } } },
    { "itinerary", Route::starItinerary("42", "甲", "http://h/1.png"), "TravelViewController",
        { { "starID", "42" }, { "starName", "甲" }, { "starHeadURL", "http://h/1.png" } } },
    { "news", Route::newsDetail("n-1"), "NewsDetailViewController", { { "newsID", "n-1" } } },
    { "news channel", Route::newsList("7", "娱乐头条"), "NewsViewController", { { "newsTypeID", "7" }, { "newsTypeName", "娱乐头条" } } },
    { "search results with a list", Route::searchResults("演唱会", 1), "SearchResultViewController",
        { { "currentKeyWord", "演唱会" }, { "currentSearchTypew", 1 } } },
    { "search results without a list", Route::searchResults("演唱会", std::nullopt), "SearchResultViewController",
        { { "currentKeyWord", "演唱会" }, { "currentSearchTypew", 0 } } },
    { "web page", Route::webPage("https://www.example.com/a", "正文"), "WebViewController",
        { { "url", "https://www.example.com/a" }, { "navTitle", "正文" } } },
    { "live room", Route::liveRoom("l-3"), "UserLiveDetailViewController", { { "liveID", "l-3" } } },
    { "live list", Route::to(Destination::LiveList), "LiveViewController", {} },
    { "live chat list", Route::to(Destination::LiveBarrage, "l-4"), "BarrageViewController", { { "liveID", "l-4" } } },
    { "performers",
        Route::performers(
            { StarModel::instanceFromDict(QJsonObject{ { "starInfoId", 7 } }), StarModel::instanceFromDict(QJsonObject{ { "starInfoId", 3 } }) }),
        "PerformerViewController", { { "performerAry", QStringList{ "7", "3" } } } },
    { "no performers", Route::performers({}), "PerformerViewController", { { "performerAry", QStringList{} } } },
    { "performers without records", Route::to(Destination::Performers), "PerformerViewController", { { "performerAry", QStringList{} } } },
    { "trail media", Route::starMedia("2001", 1), "StarMediaViewController", { { "resourceID", "2001" }, { "resourceType", 1 } } },
    { "activity media", Route::starMedia("a-1", 0), "StarMediaViewController", { { "resourceID", "a-1" }, { "resourceType", 0 } } },
    { "media viewer",
        Route::imageDetail({ HighlightsModel::instanceFromDict(QJsonObject{ { "unionId", 1 } }),
                               HighlightsModel::instanceFromDict(QJsonObject{ { "unionId", 2 } }) },
            1),
        "ImageDetailViewController", { { "mediaAry", QStringList{ "1", "2" } }, { "position", 1 } } },
    { "map", Route::map("星踪地址", "北京市朝阳区", 39.9, 116.4), "MapViewController",
        { { "titleStr", "星踪地址" }, { "addressStr", "北京市朝阳区" }, { "latitude", 39.9 }, { "longitude", 116.4 } } },
    { "own page", Route::to(Destination::Mine), "MyViewController", {} },
    { "another user's page", Route::friendPage("u-9", "61-9"), "FriendViewController", { { "userId", "u-9" }, { "userInfoId", "61-9" } } },
    { "apply form", Route::infoEdit(std::make_shared<ActDetailModel>(ActDetailModel::instanceFromDict(QJsonObject{ { "actInfoId", "a-7" } }))),
        "InfoEditViewController", { { "actInfoID", "a-7" } } },
    { "order detail", Route::actOrderDetail("a-8"), "ApplyViewController", { { "actID", "a-8" } } },
    { "apply form without a record", Route::to(Destination::InfoEdit), "InfoEditViewController", { { "actInfoID", QString() } } },
    { "points tasks", Route::to(Destination::TaskList), "TaskListVC", {} },
    { "tips list", Route::to(Destination::TipsList), "BrokeListViewController", {} },
    { "tip form", Route::to(Destination::TipForm), "BrokeNewsStarTraceVC", {} },
    { "profile editor", Route::to(Destination::ProfileEditor), "EditViewController", {} },
    { "settings", Route::settings("wx-1", "", "qq-3"), "SetViewController", { { "weixinId", "wx-1" }, { "weiboId", "" }, { "qqId", "qq-3" } } },
    { "feedback", Route::feedback(1), "FeedbackViewController", { { "msgType", 1 }, { "sender", "" }, { "nickName", "" } } },
    { "private chat", Route::feedback(0, "u-4", "小明"), "FeedbackViewController",
        { { "msgType", 0 }, { "sender", "u-4" }, { "nickName", "小明" } } },
    { "follow guide", Route::to(Destination::StarGuide), "StarGuideVC", {} },
    { "comics", Route::to(Destination::Comics), "MireloCartoonVC", {} },
    { "star movie group", Route::to(Destination::StarMovieGroup, "2"), "StarMovieGroupVC", { { "type", 2 } } },
    { "star activities", Route::to(Destination::StarMovieGroup, "3"), "StarMovieGroupVC", { { "type", 3 } } },
    { "own fans", Route::focusAndFans(1, 0), "FocusAndFansVC", { { "type", 1 }, { "viewType", 0 }, { "userId", "" } } },
    { "another user's follows", Route::focusAndFans(0, 1, "u-5"), "FocusAndFansVC", { { "type", 0 }, { "viewType", 1 }, { "userId", "u-5" } } },
    { "collected trails", Route::myStarTrace(0), "MyStarTraceViewController", { { "viewType", 0 }, { "userId", "" } } },
    { "another user's activities", Route::myActivity(1, "u-6"), "MyActivityViewController", { { "viewType", 1 }, { "userId", "u-6" } } },
    { "all channels", newsCategories(), "NewsCategoryViewController", { { "newsCategoryAry", QStringList{ "c1", "c2" } } } },
    // Records of the other kind are not taken for the screen's own.
    { "media viewer handed stars", viewerHandedStars(), "ImageDetailViewController", { { "mediaAry", QStringList{} }, { "position", 0 } } },
};

} // namespace

// Gathers every destination that has no factory before asserting, so a single failure names all
// the missing ones.
TEST(ScreenRegistrationTest, EveryDestinationHasAFactoryOnceTheAreasAreRegistered)
{
    registerApplicationScreens();
    QStringList missing;
    // Converts each destination to its name so the failure message is readable.
    for (Destination destination : ScreenRegistry::destinationsWithoutFactory())
        missing << destinationName(destination);
    // On failure, prints the missing names joined by ", ".
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

TEST_P(ScreenFactoryTest, MakesTheScreenWithTheRoutesInputs)
{
    const FactoryRow& row = GetParam();
    // makeScreen hands back a raw pointer. The unique_ptr takes ownership, so each case deletes
    // the screen it made.
    std::unique_ptr<ViewController> screen(ScreenRegistry::makeScreen(row.route));
    // ASSERT stops the case here, so a destination with no factory does not reach the dereferences
    // below.
    ASSERT_NE(screen, nullptr);
    // Compares the most-derived registered class name, so a factory that returns a base class or
    // the wrong subclass fails even when objectName matches.
    EXPECT_STREQ(screen->metaObject()->className(), row.screen);
    EXPECT_EQ(screen->objectName(), QString::fromLatin1(row.screen));
    // Inputs are read back through screenInputs' typed getters. A screen class that screenInputs
    // does not handle yields an empty map, which only matches rows expecting none.
    EXPECT_EQ(screenInputs(screen.get()), row.inputs);
}

// Each entry of kRows becomes one named case of the parameterized test.
INSTANTIATE_TEST_SUITE_P(EachDestination, ScreenFactoryTest, testing::ValuesIn(kRows), rowName<FactoryRow>);
