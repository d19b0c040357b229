// The merchandise grid: pages of twenty asked from the rows held (a failed pull-up asks from the
// same row again), a full page keeps the footer and a short one ends it, prices with one decimal,
// and an item opening its shop page.
#include "SearchFixture.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include "core/navigation/BaseNavigationController.h"
#include "discover/around/AroundCollectionViewCell.h"
#include "discover/around/AroundVC.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/widgets/Label.h"

namespace {

// The request name that replies and recorded requests are keyed by in these tests.
const QString kAround = QStringLiteral("QueryHobbyList");

// Builds count items titled with consecutive numbers starting at first, so a page's first and last
// titles show which rows arrived; every price is 19.99.
QJsonArray items(int count, int first = 0)
{
    QJsonArray list;
    for (int i = first; i < first + count; ++i)
        list.append(QJsonObject{ { "imgUrl", "" }, { "title", QStringLiteral("周边%1").arg(i) }, { "price", 19.99 },
            { "linkUrl", QStringLiteral("http://shop.example/%1").arg(i) } });
    return list;
}

class AroundTest : public SearchFixture
{
protected:
    // Pushes the grid onto the first stack without animation, then settles before the test waits
    // for rows.
    AroundVC* openGrid()
    {
        auto* grid = new AroundVC;
        frame->stack(0)->pushViewController(grid, false);
        settle();
        return grid;
    }
    // startRow is compared as the string the request carried, such as "0" or "20".
    static QString startRow(const RecordedRequest& request) { return request.params.value(QStringLiteral("startRow")); }
    static RefreshFooter* footer(AroundVC* grid) { return grid->collectionView()->refreshFooter(); }
};

TEST_F(AroundTest, PagesOfTwentyGoByTheRowsHeldAndAShortPageEndsTheFooter)
{
    server.setEnvelope(kAround, 0, items(20));
    AroundVC* grid = openGrid();
    ASSERT_TRUE(waitUntil([&] { return grid->dataArr().size() == 20; }));
    const RecordedRequest first = server.lastRequest(kAround);
    EXPECT_EQ(startRow(first), QStringLiteral("0"));
    EXPECT_EQ(first.params.value(QStringLiteral("pageSize")), QStringLiteral("20"));
    EXPECT_EQ(first.params.value(QStringLiteral("se")), QStringLiteral("SESSION-TOKEN"));
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 20);
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_NE(footer(grid)->state(), RefreshComponent::State::NoMoreData) << "a full page keeps the footer";

    // A pull-up that fails keeps the rows and is asked again from the same row.
    ScriptedReply dropped;
    // Dropping the reply before it is sent makes the pull-up fail; startRow stays 20 because the
    // twenty rows held do not change.
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(kAround, dropped);
    grid->loadMore();
    ASSERT_TRUE(server.waitForRequests(kAround, 2));
    EXPECT_EQ(startRow(server.lastRequest(kAround)), QStringLiteral("20"));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(frame->toastTexts().contains(AroundVC::failureText()));
    EXPECT_EQ(grid->dataArr().size(), 20);
    EXPECT_NE(footer(grid)->state(), RefreshComponent::State::NoMoreData);

    // Five items numbered 20 to 24 make a short page: the rows grow from 20 to 25, the last titled
    // with 24, and fewer than twenty ends the footer.
    server.setEnvelope(kAround, 0, items(5, 20));
    const int before = server.requestCount(kAround);
    grid->loadMore();
    ASSERT_TRUE(server.waitForRequests(kAround, before + 1));
    EXPECT_EQ(startRow(server.lastRequest(kAround)), QStringLiteral("20"));
    ASSERT_TRUE(waitUntil([&] { return grid->dataArr().size() == 25; }));
    EXPECT_EQ(grid->dataArr().constLast().title, QStringLiteral("周边24"));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(footer(grid)->state(), RefreshComponent::State::NoMoreData) << "a short page ends the footer";

    // A pull-down starts from the first row again and replaces the rows.
    server.setEnvelope(kAround, 0, items(20, 100));
    // A pull-down asks from row 0 again, so the rows numbered 100 to 119 replace the 25 held and
    // the footer is no longer at its end.
    grid->refreshFirstPage();
    ASSERT_TRUE(waitUntil([&] { return grid->dataArr().size() == 20 && grid->dataArr().constFirst().title == QStringLiteral("周边100"); }));
    EXPECT_EQ(startRow(server.lastRequest(kAround)), QStringLiteral("0"));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_NE(footer(grid)->state(), RefreshComponent::State::NoMoreData);
}

TEST_F(AroundTest, PricesShowOneDecimalAndAnItemOpensItsShop)
{
    QJsonArray list{ QJsonObject{ { "title", "帽子" }, { "price", 19.99 }, { "linkUrl", "http://shop.example/hat" } },
        QJsonObject{ { "title", "围巾" }, { "price", "12.5元" }, { "linkUrl", "http://shop.example/scarf" } },
        QJsonObject{ { "title", "手套" }, { "linkUrl", "http://shop.example/gloves" } } };
    server.setEnvelope(kAround, 0, list);
    AroundVC* grid = openGrid();
    ASSERT_TRUE(waitUntil([&] { return grid->dataArr().size() == 3; }));
    settle();
    // 19.99 rounds to "20.0"; the string "12.5元" gives its leading number; a missing price shows
    // "0.0". Three items are a short page, so the footer ends too.
    const QStringList prices{ "20.0", "12.5", "0.0" };
    for (int i = 0; i < 3; ++i) {
        auto* cell = static_cast<AroundCollectionViewCell*>(grid->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(i, 0)));
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->priceLab()->text(), prices.at(i)) << i;
    }
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(footer(grid)->state(), RefreshComponent::State::NoMoreData);

    // Tapping item 1 through the window should open its link once, as a web page titled with the
    // shop title.
    tapItemThroughWindow(grid->collectionView(), IndexPath::forItem(1, 0));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), Route::webPage(QStringLiteral("http://shop.example/scarf"), AroundVC::shopTitle()));
}

} // namespace
