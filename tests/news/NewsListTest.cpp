// The news list of one channel and the channel list: paging by row offset through the pull-down
// and pull-up, replies that bring nothing, overlapping refreshes, the no-network page, and the
// taps that open a channel and an item.
#include "NewsScreen.h"

#include "core/chrome/NoNetworkView.h"
#include "news/lists/NewsCategoryCell.h"
#include "news/lists/NewsCategoryViewController.h"
#include "news/lists/NewsViewController.h"
#include "core/navigation/Route.h"
#include "platform/ui/ViewController.h"
#include "support/ScopedScreenFactory.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/ScopedScreenFactory.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QTest>

namespace {

const QString kList = QStringLiteral("QueryNewsListByType");

// Builds a channel record from an id and a name, with no image.
NewsTypeModel channel(const QString& id, const QString& name)
{
    return NewsTypeModel::instanceFromDict(QJsonObject{ { "newsTypeId", id }, { "newsTypeName", name }, { "imageUrl", "" } });
}


class NewsListTest : public NewsScreen
{
protected:
    // Queues firstPage for the first list request, pushes the list of channel 3 and returns once
    // that request has been answered.
    void open(const ScriptedReply& firstPage)
    {
        server.clearRequests();
        enqueue(kList, firstPage);
        auto* controller = new NewsViewController;
        controller->setTypeModel(channel(QStringLiteral("3"), QStringLiteral("音乐动态")));
        screen = controller;
        push(controller);
        ASSERT_TRUE(server.waitForRequests(kList, 1));
        ASSERT_TRUE(waitForIdleNetwork());
    }
    TableView* table() const { return screen->newsTabView(); }
    // Empty text when no rows are held, so an empty list has no first title.
    QString firstTitle() const { return screen->newsAry().isEmpty() ? QString() : screen->newsAry().first().title; }

    QPointer<NewsViewController> screen;
};

} // namespace

TEST_F(NewsListTest, PagesByTheRowsHeldAndReplacesOnlyWithAFirstPageThatHasRows)
{
    enum class Act { PullUp, PullDown };
    struct Step
    {
        const char* what;
        Act act;
        ScriptedReply reply;
        QString startRow;
        int rows;
        QString first;
    };
    // Steps run in order on one list, each with the startRow it must send and the rows held after;
    // 10 held plus 10 gives startRow 10 and 20 rows, an empty page keeps 20 so the next pull asks
    // from 20 again, and a pull-down with three rows replaces all 23 so the next pull-up asks from
    // 3.
    const Step steps[] = {
        { "a pull-up asks from the rows held", Act::PullUp, envelope(newsItems("b", 10)), "10", 20, "a0" },
        { "an empty page changes nothing", Act::PullUp, envelope(QJsonArray()), "20", 20, "a0" },
        { "the same offset again; a short page does not end the paging", Act::PullUp, envelope(newsItems("c", 3)), "20", 23, "a0" },
        { "a refused pull-down keeps the rows", Act::PullDown, envelope(newsItems("x", 4), 7, 0, "忙"), "0", 23, "a0" },
        { "an empty pull-down keeps the rows", Act::PullDown, envelope(QJsonArray()), "0", 23, "a0" },
        { "a failed pull-up keeps the rows", Act::PullUp, lost(), "23", 23, "a0" },
        { "a pull-down with rows replaces them all", Act::PullDown, envelope(newsItems("d", 3)), "0", 3, "d0" },
        { "and the paging goes on from there", Act::PullUp, envelope(newsItems("e", 10)), "3", 13, "d0" },
    };
    open(envelope(newsItems("a", 10)));
    // The first page asks from row 0 in pages of 10, with the channel's id and the session token.
    EXPECT_EQ(lastParam("startRow"), "0");
    EXPECT_EQ(lastParam("pageSize"), "10");
    EXPECT_EQ(lastParam("newsTypeId"), "3");
    EXPECT_EQ(lastParam("se"), "SESSION-TOKEN");
    ASSERT_EQ(screen->newsAry().size(), 10);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        enqueue(kList, step.reply);
        // The footer pulls up and the header pulls down; both are driven as a RefreshComponent.
        RefreshComponent* control = step.act == Act::PullUp ? static_cast<RefreshComponent*>(table()->refreshFooter()) : table()->refreshHeader();
        ASSERT_TRUE(refresh(table(), control));
        EXPECT_EQ(lastParam("startRow"), step.startRow);
        EXPECT_EQ(screen->newsAry().size(), step.rows);
        EXPECT_EQ(firstTitle(), step.first);
        EXPECT_EQ(table()->numberOfRowsInSection(0), step.rows);
        // The footer never says that the list is complete.
        EXPECT_NE(table()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);
    }
}

TEST_F(NewsListTest, APullUpPageAnsweredAfterAPullDownReplacedTheListIsDropped)
{
    open(envelope(newsItems("a", 10)));
    // The pull-up's page comes late; the pull-down's first page is in before it.
    server.enqueueReply(kList, envelope(newsItems("late", 10), 0, 600));
    server.enqueueReply(kList, envelope(newsItems("d", 4)));
    // The footer starts first so its request takes the late reply; the header's request, sent
    // after, takes the quick one.
    table()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    table()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    ASSERT_TRUE(waitForIdleNetwork());
    // The pull-up asked from row 10 and the pull-down from row 0.
    EXPECT_EQ(server.requestsFor(kList).at(1).params.value("startRow"), "10");
    EXPECT_EQ(server.requestsFor(kList).at(2).params.value("startRow"), "0");
    // Four rows: the late page was dropped, not appended to the list the pull-down replaced.
    ASSERT_EQ(screen->newsAry().size(), 4);
    EXPECT_EQ(firstTitle(), "d0");
}

TEST_F(NewsListTest, AFailedFirstLoadShowsTheNoNetworkPageWhoseButtonAsksAgain)
{
    // A transport failure on the first load shows the no-network page and a toast.
    open(lost());
    ASSERT_TRUE(waitForHudGone());
    ASSERT_NE(screen->noNetView(), nullptr);
    EXPECT_TRUE(screen->noNetView()->isVisible());
    EXPECT_TRUE(frame->toastTexts().contains(QStringLiteral("网络不太稳定哟~")));

    // Queued for the reload's request, which asks from row 0 again and hides the page once rows
    // come.
    server.enqueueReply(kList, envelope(newsItems("a", 2)));
    QTest::mouseClick(screen->noNetView()->reloadBtn(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(lastParam("startRow"), "0");
    EXPECT_EQ(screen->newsAry().size(), 2);
    EXPECT_FALSE(screen->noNetView()->isVisible());
}

TEST_F(NewsListTest, ARefusedOrEmptyFirstPageShowsTheNoNetworkPageSilently)
{
    // An empty first page and a refused one both show the page but, unlike a transport failure, no
    // toast.
    for (const ScriptedReply& reply : { envelope(QJsonArray()), envelope(QJsonValue(), 5, 0, QStringLiteral("出错了")) }) {
        frame->stack(0)->popToRootViewControllerAnimated(false);
        open(reply);
        ASSERT_TRUE(waitForHudGone());
        ASSERT_NE(screen->noNetView(), nullptr);
        EXPECT_TRUE(screen->noNetView()->isVisible());
        EXPECT_TRUE(frame->toastTexts().isEmpty()) << frame->toastTexts().join(',').toStdString();
    }
}

TEST_F(NewsListTest, TheTitleIsTheChannelsNameAndATapOpensTheItem)
{
    open(envelope(newsItems("a", 3)));
    auto* title = qobject_cast<QLabel*>(screen->navigationItem()->titleView());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("音乐动态"));
    // Each row is as high as its news row says: no cover and one title line.
    EXPECT_LT(table()->rectForRowAtIndexPath(IndexPath(0, 0)).height(), 108);

    std::optional<Route> opened;
    // The item's route is recorded instead of opening a real detail screen.
    ScopedScreenFactory factory(Destination::NewsDetail, [&opened](const Route& route) {
        opened = route;
        return new ViewController;
    });
    tapRow(table(), 1);
    ASSERT_TRUE(waitUntil([&opened] { return opened.has_value(); }));
    // Row 1 opens item a1, the id of the second record of the page.
    EXPECT_EQ(opened->id, "a1");
}

TEST_F(NewsScreen, TheChannelListShowsEveryChannelAndOpensItsNewsList)
{
    struct Case
    {
        QList<NewsTypeModel> channels;
        QStringList names;
    };
    // Each name is shown after a #, the nameless channel as # alone; an empty list gives no rows.
    const Case cases[] = {
        { { channel("1", "娱乐头条"), channel("7", ""), channel("2", "影视资讯") }, { "#娱乐头条", "#", "#影视资讯" } },
        { {}, {} },
    };
    for (const Case& c : cases) {
        frame->stack(0)->popToRootViewControllerAnimated(false);
        auto* screen = new NewsCategoryViewController;
        screen->setNewsCategoryAry(c.channels);
        push(screen);
        TableView* table = screen->newsCategoryTabView();
        ASSERT_NE(table, nullptr);
        auto* title = qobject_cast<QLabel*>(screen->navigationItem()->titleView());
        ASSERT_NE(title, nullptr);
        // The title is the same for every channel list.
        EXPECT_EQ(title->text(), QStringLiteral("更多频道"));
        ASSERT_EQ(table->numberOfRowsInSection(0), c.names.size());
        for (int row = 0; row < c.names.size(); ++row) {
            auto* cell = qobject_cast<NewsCategoryCell*>(table->cellForRowAtIndexPath(IndexPath(0, row)));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->categoryLab()->text(), c.names.at(row));
            EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath(0, row)).height(), 70);
        }
    }
    // The nameless channel still opens its list, asking for its own type.
    server.setEnvelope(kList, 0, newsItems("n", 2));
    frame->stack(0)->popToRootViewControllerAnimated(false);
    auto* screen = new NewsCategoryViewController;
    screen->setNewsCategoryAry({ channel("1", "娱乐头条"), channel("7", "") });
    push(screen);
    // Row 1 is the nameless channel 7, whose list must still ask for type 7.
    tapRow(screen->newsCategoryTabView(), 1);
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<NewsViewController*>(topScreen()) != nullptr; }));
    ASSERT_TRUE(server.waitForRequests(kList, 1));
    EXPECT_EQ(lastParam("newsTypeId"), "7");
    EXPECT_EQ(static_cast<NewsViewController*>(topScreen())->typeModel().newsTypeName, QString());
}
