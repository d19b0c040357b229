// A page of the media grid asked for before a pull-down does not land after the pull-down's rows,
// even where the rows the pull-down brought are as many as the page's offset.
#include "MediaScreens.h"

#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "stars/media/StarMediaViewController.h"
#include "support/WaitUntil.h"

#include <QPointer>

namespace {

const QString kTrailList = QStringLiteral("QueryStarTrailMultimediaList");

class StarMediaStalePageTest : public MediaScreens
{
};

TEST_F(StarMediaStalePageTest, APageAskedForBeforeAPullDownDoesNotLandAfterItsRows)
{
    server.enqueueReply(kTrailList, envelope(highlights(QStringLiteral("a"), 18)));
    QPointer<StarMediaViewController> grid = openGrid(QStringLiteral("r1"), 1);
    ASSERT_TRUE(grid);
    ASSERT_TRUE(waitUntil([&] { return grid->resourceAry().size() == 18; }));
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForHudGone());
    CollectionView* collection = grid->starMediaCollectionView();

    // The pull-up's page (from row 18) answers late; the pull-down brings 18 new rows first.
    server.enqueueReply(kTrailList, envelope(highlights(QStringLiteral("late"), 18), 0, 400));
    collection->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kTrailList, 2));
    server.enqueueReply(kTrailList, envelope(highlights(QStringLiteral("new"), 18)));
    collection->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kTrailList, 3));
    ASSERT_TRUE(waitUntil([&] { return !grid->resourceAry().isEmpty() && grid->resourceAry().first().unionID == QStringLiteral("new0"); }));
    // The late page has been answered and let go by now.
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitUntil([&] {
        return server.repliesWrittenOn(server.requestsFor(kTrailList).at(1).connection) > 0
               || server.isConnectionClosed(server.requestsFor(kTrailList).at(1).connection);
    }));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(grid->resourceAry().size(), 18);
    EXPECT_EQ(collection->numberOfItemsInSection(0), 18);
    EXPECT_EQ(grid->resourceAry().last().unionID, QStringLiteral("new17"));
}

} // namespace
