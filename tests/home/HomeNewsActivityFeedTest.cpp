// The news and activity feeds: the channel grid and its "更多频道" entry, the banner row, paging
// by offset with replies in either order, the activity feed's failures and placeholder.
#include "HomeScreen.h"

#include "core/navigation/BaseNavigationController.h"

#include "core/chrome/NoNetworkView.h"
#include "home/HomeViewController.h"
#include "home/cards/NewsListCategoryCell.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/RoutePrinter.h"
#include "support/WaitUntil.h"

#include <QJsonObject>

namespace {

class HomeNewsActivityFeedTest : public HomeScreen
{
protected:
    // Opens home, selects news, waits for its list request, then for either the news table or a
    // visible placeholder, so a test can reach either outcome.
    void openNews()
    {
        open();
        tapTitle(HomeViewController::kNewsTag);
        ASSERT_TRUE(waitUntil([&] { return server.requestCount("QueryAllNewsList") >= 1; }));
        ASSERT_TRUE(settle());
        ASSERT_TRUE(
            waitUntil([&] { return home->newsTabViewIfMade() != nullptr || (home->noNetViewIfMade() && home->noNetViewIfMade()->isVisible()); }));
    }
    // Opens the activities without waiting for a table, since a failed activity load makes none.
    void openActivities()
    {
        open();
        tapTitle(HomeViewController::kActivityTag);
        ASSERT_TRUE(waitUntil([&] { return server.requestCount("QueryActList") >= 1; }));
        ASSERT_TRUE(settle());
    }
    // The grid's channel names in order, including 更多频道 when that entry is added.
    QStringList gridNames() const
    {
        QStringList names;
        for (const NewsTypeModel& channel : home->newsTypeAry())
            names << channel.newsTypeName;
        return names;
    }
};

TEST_F(HomeNewsActivityFeedTest, ThreeChannelsGetNoMoreEntryAndTheLastOpensItsList)
{
    // Three channels, all recommended, give no more entry; two per row they fill two rows of the
    // second section.
    scriptNewsFeed(3, 3);
    openNews();
    EXPECT_EQ(gridNames(), (QStringList{ "频道0", "频道1", "频道2" }));
    EXPECT_EQ(home->newsTabViewIfMade()->numberOfRowsInSection(1), 2);
    Button last;
    last.setTag(1002);
    // A button tagged 1002 opens the list of the third channel, c2, under its name.
    home->newsCategoryBtnClick(&last);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), Route::newsList("c2", "频道2"));
}

// The recommendation is a truth value, read as every flag of a reply is.
TEST_F(HomeNewsActivityFeedTest, AChannelIsOnTheGridWhenItsRecommendationReadsTrue)
{
    scriptNewsFeed(3, 0);
    QJsonArray list;
    // "true", true and "Y" read as true; "0", "no" and null read as false, so channels 0 to 2 make
    // the grid and 更多频道 follows them.
    const QList<QJsonValue> flags{ QStringLiteral("true"), true, QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("no"), QJsonValue::Null };
    for (int i = 0; i < flags.size(); ++i)
        list.append(QJsonObject{ { "imageUrl", "" }, { "newsTypeId", QStringLiteral("c%1").arg(i) },
            { "newsTypeName", QStringLiteral("频道%1").arg(i) }, { "isRecommend", flags.at(i) } });
    server.setReply(QStringLiteral("QueryNewsTypeList"), envelope(list));
    openNews();
    EXPECT_EQ(gridNames(), (QStringList{ "频道0", "频道1", "频道2", "更多频道" }));
}

TEST_F(HomeNewsActivityFeedTest, FourChannelsNoneRecommendedShowTheMoreEntryAloneOpeningAll)
{
    scriptNewsFeed(4, 0);
    openNews();
    // Four channels with none recommended leave the more entry alone on the grid, in a row of its
    // own.
    EXPECT_EQ(gridNames(), QStringList{ "更多频道" });
    auto* row = static_cast<NewsListCategoryCell*>(home->newsTabViewIfMade()->cellForRowAtIndexPath(IndexPath(1, 0)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->leftLab()->text(), QStringLiteral("#更多频道"));
    EXPECT_TRUE(row->rightBtn()->isHidden()) << "the odd last row shows no right half";
    tap(row->leftBtn());
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened.first().destination, Destination::NewsCategories);
    // The more entry's route carries all four channels.
    EXPECT_EQ(opened.first().extras.records.value<QList<NewsTypeModel>>().size(), 4);
}

TEST_F(HomeNewsActivityFeedTest, OnlyTheFirstDiscussionIsKeptAndItsButtonOpensIt)
{
    scriptNewsFeed();
    openNews();
    // The banner request asks for position 5, and of the discussions returned only the first is
    // kept.
    EXPECT_EQ(server.lastRequest("QueryRecToApp").params.value("positionId"), "5");
    ASSERT_EQ(home->newsFocalAry().size(), 1);
    home->joinBtnClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), Route::newsDetail("d0"));
}

TEST_F(HomeNewsActivityFeedTest, APullUpSendsTheRowsHeldAndAnEmptyPageOnlyEndsTheFooter)
{
    scriptNewsFeed();
    openNews();
    server.setReply("QueryAllNewsList", envelope(QJsonArray()));
    home->newsTabViewIfMade()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("QueryAllNewsList") == 2; }));
    // The pull-up asks from row 10, the number of rows held.
    EXPECT_EQ(server.lastRequest("QueryAllNewsList").params.value("startRow"), "10");
    ASSERT_TRUE(waitUntil([&] { return !home->newsTabViewIfMade()->refreshFooter()->isRefreshing(); }));
    EXPECT_EQ(home->newsAry().size(), 10);
    // An empty page ends the footer's refreshing but neither changes the list nor marks it as
    // having no more data.
    EXPECT_NE(home->newsTabViewIfMade()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);
}

// Reply delays for the pull-up and the pull-down; the two cases let each reply arrive first.
struct OrderRow
{
    const char* description;
    int pullUpDelay;
    int pullDownDelay;
};

class HomeNewsOverlapTest : public HomeNewsActivityFeedTest, public ::testing::WithParamInterface<OrderRow>
{
};

TEST_P(HomeNewsOverlapTest, APullDownDuringAPullUpEndsWithTheFreshFirstPage)
{
    scriptNewsFeed();
    openNews();
    server.enqueueReply("QueryAllNewsList", envelope(news(10, 10), 0, GetParam().pullUpDelay));
    // The queued replies answer in order: the pull-up gets rows n10 onward, the pull-down a fresh
    // page starting at n100.
    server.enqueueReply("QueryAllNewsList", envelope(news(100, 10), 0, GetParam().pullDownDelay));
    TableView* table = home->newsTabViewIfMade();
    table->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("QueryAllNewsList") == 2; }));
    home->loadNewsData();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("QueryAllNewsList") == 3; }));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(waitUntil([&] { return !table->refreshFooter()->isRefreshing(); }));
    ASSERT_GE(home->newsAry().size(), 10);
    EXPECT_EQ(home->newsAry().first().newsInfoID, QStringLiteral("n100")) << "the list starts with the fresh first page";
    // Whatever order the replies take, the list starts with the pull-down's page and holds no more
    // than two pages.
    EXPECT_LE(home->newsAry().size(), 20);
}

INSTANTIATE_TEST_SUITE_P(Orders, HomeNewsOverlapTest, ::testing::Values(OrderRow{ "pull_up_first", 0, 300 }, OrderRow{ "pull_down_first", 300, 0 }),
    [](const auto& info) { return info.param.description; });

TEST_F(HomeNewsActivityFeedTest, ANewsFeedOfChannelsOnlyEndsItsRefreshing)
{
    // The news list is empty, so only channels come back; a pull-down asks for the channel list
    // again and must still end its header.
    scriptNewsFeed(5, 3, 0);
    server.setReply("QueryAllNewsList", envelope(QJsonArray()));
    openNews();
    TableView* table = home->newsTabViewIfMade();
    ASSERT_NE(table, nullptr);
    table->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("QueryNewsTypeList") == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !table->refreshHeader()->isRefreshing(); }));
}

TEST_F(HomeNewsActivityFeedTest, AnActivityFailureToastsAndAnEmptyListShowsThePlaceholder)
{
    // The activity request is dropped before any reply: the load fails with the network toast, the
    // placeholder shows and no activity table is made.
    server.setReply("QueryActList", ScriptedReply{ .body = {}, .drop = ScriptedReply::Drop::BeforeReply });
    openActivities();
    ASSERT_TRUE(waitUntil([&] { return home->noNetViewIfMade() && home->noNetViewIfMade()->isVisible(); }));
    EXPECT_TRUE(frame->toastTexts().contains(QStringLiteral("网络不太稳定哟~")));
    EXPECT_EQ(home->activityTabViewIfMade(), nullptr);
}

TEST_F(HomeNewsActivityFeedTest, ActivityPagesAppendAndAPullDownReplacesOnlyWithRows)
{
    server.setReply("QueryActList", envelope(activities(0, 10)));
    openActivities();
    TableView* table = home->activityTabViewIfMade();
    ASSERT_NE(table, nullptr);
    server.setReply("QueryActList", envelope(activities(10, 3)));
    table->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return home->activityAry().size() == 13; }));
    // The next page of three is asked from row 10 and appended to the ten held, giving 13.
    EXPECT_EQ(server.lastRequest("QueryActList").params.value("startRow"), "10");
    server.setReply("QueryActList", envelope(QJsonArray()));
    table->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("QueryActList") == 3; }));
    ASSERT_TRUE(waitUntil([&] { return !table->refreshHeader()->isRefreshing(); }));
    EXPECT_EQ(home->activityPage(), 0);
    // A pull-down with an empty reply resets the page counter to 0 but keeps all 13 rows; the list
    // is replaced only when rows come back.
    EXPECT_EQ(home->activityAry().size(), 13);
}

TEST_F(HomeNewsActivityFeedTest, LeavingDuringANewsPullUpEndsItsFooterAndTheNextPullUpLoads)
{
    scriptNewsFeed();
    openNews();
    server.setReply("QueryAllNewsList", envelope(news(10, 10), 0, 3000));
    home->newsTabViewIfMade()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("QueryAllNewsList") == 2; }));
    home->goToNewsDetail(QStringLiteral("n1"));
    // The held pull-up is still out when a detail is pushed, and leaving ends its footer.
    ASSERT_TRUE(waitUntil([&] { return !home->newsTabViewIfMade()->refreshFooter()->isRefreshing(); }));

    frame->stack(0)->popToRootViewControllerAnimated(false);
    server.setReply("QueryAllNewsList", envelope(news(10, 10)));
    home->newsTabViewIfMade()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("QueryAllNewsList") == 3; }));
    EXPECT_EQ(server.lastRequest("QueryAllNewsList").params.value("startRow"), "10");
    // Back on the screen, the next pull-up asks again from row 10 and appends, giving 20 rows, so
    // the abandoned request left neither the offset nor the footer behind.
    ASSERT_TRUE(waitUntil([&] { return home->newsAry().size() == 20; }));
    EXPECT_FALSE(home->newsTabViewIfMade()->refreshFooter()->isRefreshing());
}

TEST_F(HomeNewsActivityFeedTest, LeavingDuringTheActivityRequestEndsItWithoutAToast)
{
    server.setReply("QueryActList", envelope(activities(0, 2), 0, 3000));
    open();
    tapTitle(HomeViewController::kActivityTag);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("QueryActList") == 1; }));
    home->goToNewsDetail(QStringLiteral("n1"));
    ASSERT_TRUE(waitUntil([&] { return home->noNetViewIfMade() && !home->noNetViewIfMade()->isHidden(); }));
    // Leaving while the held activity request is out shows the placeholder but gives no network
    // toast.
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("网络不太稳定哟~")));
}

} // namespace
