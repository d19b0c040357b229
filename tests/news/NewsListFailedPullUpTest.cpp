// A pull-up of a channel's news that fails while rows are shown: the user is told, the rows stay
// and the list is ready for another pull.
#include "NewsScreen.h"

#include "core/chrome/NoNetworkView.h"
#include "news/lists/NewsViewController.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "support/WaitUntil.h"

#include <QPointer>

namespace {

// The request name the channel's news list is asked with.
const QString kList = QStringLiteral("QueryNewsListByType");

class NewsListFailedPullUpTest : public NewsScreen
{
};

TEST_F(NewsListFailedPullUpTest, SaysTheNetworkIsUnsteadyAndKeepsTheRows)
{
    // A first page of ten rows, queued for the first list request.
    enqueue(kList, envelope(newsItems("a", 10)));
    auto* controller = new NewsViewController;
    controller->setTypeModel(
        NewsTypeModel::instanceFromDict(QJsonObject{ { "newsTypeId", "3" }, { "newsTypeName", "音乐动态" }, { "imageUrl", "" } }));
    QPointer<NewsViewController> screen = controller;
    push(controller);
    ASSERT_TRUE(waitUntil([&] { return screen->newsAry().size() == 10; }));
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForHudGone());
    // No toast yet, so the one awaited later comes from the failed pull-up.
    ASSERT_FALSE(frame->toastTexts().contains(QStringLiteral("网络不太稳定哟~")));

    // The next list request fails in transport.
    enqueue(kList, lost());
    TableView* table = screen->newsTabView();
    ASSERT_TRUE(refresh(table, table->refreshFooter()));
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(QStringLiteral("网络不太稳定哟~")); }));
    EXPECT_EQ(screen->newsAry().size(), 10);
    EXPECT_EQ(table->numberOfRowsInSection(0), 10);
    // The no-network page belongs to a failed first load; with rows shown it stays away.
    EXPECT_FALSE(screen->noNetView() && screen->noNetView()->isVisible());
    // The footer is back to idle, so another pull can start.
    EXPECT_EQ(table->refreshFooter()->state(), RefreshComponent::State::Idle);
}

} // namespace
