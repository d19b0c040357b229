// The screens other areas open, each opened as a destination with the inputs its openers give, and
// what arrives: the screen's class, its title, and the first request it sends with those inputs.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QLabel>
#include <QPointer>

#include "activities/records/ActDetailModel.h"
#include "app/ApplicationScreens.h"
#include "content/news/records/NewsTypeModel.h"
#include "core/navigation/Router.h"
#include "core/navigation/ScreenRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "support/ApiTestFixture.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

struct ContractRow
{
    const char* name;
    Route (*route)();
    const char* screen;
    QString title;
    QString action;
    QVariantMap parameters;
};

QString titleOf(ViewController* screen)
{
    if (auto* label = qobject_cast<QLabel*>(screen->navigationItem()->titleView()))
        return label->text();
    return screen->navigationItem()->title();
}

class ContractTableTest : public ApiTestFixture, public testing::WithParamInterface<ContractRow>
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        registerApplicationScreens();
        frame = std::make_unique<AppFrame>();
        logIn(QStringLiteral("SESSION-TOKEN"), QStringLiteral("u1"));
    }
    void TearDown() override
    {
        frame.reset();
        ApiTestFixture::TearDown();
    }
    std::unique_ptr<AppFrame> frame;
};

const ContractRow kRows[] = {
    { "trail detail", [] { return Route::trailDetail("t-1"); }, "TraceDetailViewController", "星踪详情", "QueryStarTrailDetail",
        { { "starTrailInfoId", "t-1" }, { "isSeachIn", "0" }, { "se", "SESSION-TOKEN" } } },
    { "trail detail from search results", [] { return Route::trailDetail("t-2", true); }, "TraceDetailViewController", "星踪详情",
        "QueryStarTrailDetail", { { "starTrailInfoId", "t-2" }, { "isSeachIn", "1" } } },
    { "itinerary", [] { return Route::starItinerary("s-1", "林知夏", "http://h/1.png"); }, "TravelViewController", "林知夏的行程",
        "QueryStarJourneyCalendar", { { "starInfoId", "s-1" } } },
    { "all trails today s picks", [] { return Route::allStarTrails("24"); }, "AllStarTrailViewController", "所有星踪", "QueryStarTrailList",
        { { "typeId", "24" }, { "startRow", "0" } } },
    { "all trails hot", [] { return Route::allStarTrails("25"); }, "AllStarTrailViewController", "所有星踪", "QueryStarTrailList",
        { { "typeId", "25" } } },
    { "all trails unfiltered", [] { return Route::allStarTrails(""); }, "AllStarTrailViewController", "所有星踪", "QueryStarTrailList",
        { { "typeId", "" } } },
    { "tip form", [] { return Route::to(Destination::TipForm); }, "BrokeNewsStarTraceVC", "爆料星踪", {}, {} },
    { "tips list", [] { return Route::to(Destination::TipsList); }, "BrokeListViewController", "星踪爆料", "QueryUserAddStarTrailList",
        { { "se", "SESSION-TOKEN" }, { "startRow", "0" } } },
    { "star directory", [] { return Route::to(Destination::StarDirectory); }, "AllStarViewController", "星星", "QueryAllStarList", {} },
    { "own followed stars", [] { return Route::to(Destination::FollowedStars); }, "MyStarViewController", "我的星星", "QueryUserFocusStarList",
        { { "otherUserInfoId", "" }, { "se", "SESSION-TOKEN" } } },
    { "another user s followed stars", [] { return Route::to(Destination::FollowedStars, "n-9"); }, "MyStarViewController", "TA关注的明星",
        "QueryUserFocusStarList", { { "otherUserInfoId", "n-9" } } },
    { "news detail", [] { return Route::newsDetail("n-1"); }, "NewsDetailViewController", "星闻正文", "QueryNewsDetail",
        { { "newsInfoId", "n-1" } } },
    { "news channel", [] { return Route::newsList("c-3", "娱乐"); }, "NewsViewController", "娱乐", "QueryNewsListByType",
        { { "newsTypeId", "c-3" }, { "startRow", "0" } } },
    { "news channels",
        [] {
            Route route = Route::to(Destination::NewsCategories);
            route.extras.records
                = QVariant::fromValue(QList<NewsTypeModel>{ NewsTypeModel::instanceFromDict(QJsonObject{ { "newsTypeId", "c1" } }) });
            return route;
        },
        "NewsCategoryViewController", "更多频道", {}, {} },
    { "comics", [] { return Route::to(Destination::Comics); }, "MireloCartoonVC", "澜叶漫画", "QueryNewsListByType", { { "newsTypeId", "8" } } },
    { "star movie group", [] { return Route::to(Destination::StarMovieGroup, "2"); }, "StarMovieGroupVC", "星影团", "QueryNewsListByType",
        { { "newsTypeId", "5" } } },
    { "star activities", [] { return Route::to(Destination::StarMovieGroup, "3"); }, "StarMovieGroupVC", "明星活动", "QueryNewsListByType",
        { { "newsTypeId", "4" } } },
    { "another kind reads as star activities", [] { return Route::to(Destination::StarMovieGroup, "0"); }, "StarMovieGroupVC", "明星活动",
        "QueryNewsListByType", { { "newsTypeId", "4" } } },
    { "activity detail", [] { return Route::activityDetail("a-1"); }, "ActivityDetailViewController", "活动详情", "QueryActDetail",
        { { "actId", "a-1" } } },
    { "order detail", [] { return Route::actOrderDetail("a-2"); }, "ApplyViewController", "订单详情", "QueryUserJoinActDetail",
        { { "actId", "a-2" }, { "se", "SESSION-TOKEN" } } },
    { "apply form",
        [] {
            return Route::infoEdit(std::make_shared<ActDetailModel>(ActDetailModel::instanceFromDict(QJsonObject{ { "actInfoId", "a-3" } })));
        },
        "InfoEditViewController", "报名信息", "JoinWriteInfo", { { "actInfoId", "a-3" } } },
    { "settings", [] { return Route::settings("wx", "", "qq"); }, "SetViewController", "设置", {}, {} },
    { "profile editor", [] { return Route::to(Destination::ProfileEditor); }, "EditViewController", "个人资料", {}, {} },
};

class ContractWebPageTest : public ContractTableTest
{
};

} // namespace

TEST_P(ContractTableTest, OpensWithTheInputsItIsGiven)
{
    const ContractRow& row = GetParam();
    QPointer<ViewController> screen = Router::open(row.route());
    ASSERT_FALSE(screen.isNull());
    EXPECT_STREQ(screen->metaObject()->className(), row.screen);
    EXPECT_EQ(titleOf(screen), row.title);
    ASSERT_TRUE(waitForIdleNetwork());
    QStringList actions;
    for (const RecordedRequest& request : server.requests()) {
        if (request.path.startsWith(QLatin1String("/mirelo-war-2.0.0/")))
            actions << request.action;
    }
    if (row.action.isEmpty()) {
        EXPECT_EQ(actions, QStringList()) << "a screen that loads nothing on opening";
        return;
    }
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions.first(), row.action);
    const RecordedRequest sent = server.lastRequest(row.action);
    for (auto it = row.parameters.cbegin(); it != row.parameters.cend(); ++it)
        EXPECT_EQ(sent.params.value(it.key()), it.value().toString()) << it.key().toStdString();
}

// The shared web page loads the address it is opened with and keeps its title to itself: it hides
// the navigation bar and offers its own buttons.
TEST_F(ContractWebPageTest, LoadsItsAddressUnderNoBar)
{
    server.setReply(QStringLiteral("contract.html"), ScriptedReply{ .body = "<html><head><title>t</title></head><body>正文</body></html>",
                                                         .contentType = "text/html; charset=utf-8",
                                                         .status = 200,
                                                         .delayMs = 0,
                                                         .drop = ScriptedReply::Drop::None,
                                                         .extraHeaders = {} });
    QPointer<ViewController> screen = Router::open(Route::webPage(server.baseUrl() + QStringLiteral("contract.html"), QStringLiteral("正文")));
    ASSERT_FALSE(screen.isNull());
    EXPECT_STREQ(screen->metaObject()->className(), "WebViewController");
    // The engine starts on first use, which takes a while under the sanitizers.
    EXPECT_TRUE(server.waitForRequests(QStringLiteral("contract.html"), 1, 60000));
    ASSERT_NE(screen->navigationController(), nullptr);
    EXPECT_TRUE(screen->navigationController()->isNavigationBarHidden());
}

INSTANTIATE_TEST_SUITE_P(EachOpener, ContractTableTest, testing::ValuesIn(kRows), rowName<ContractRow>);
