// A pull-up that failed or was refused, on the followed stars, the follow guide and the star
// directory: the footer is ready again, and the next pull-up asks for the rows after those held,
// not a page further.
#include "StarScreenFixture.h"

#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "stars/directory/AllStarView.h"
#include "stars/directory/AllStarViewController.h"
#include "stars/followed/MyStarViewController.h"
#include "stars/guide/StarGuideVC.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

#include <QPointer>

namespace {

// The three screens whose pull-up is tested.
enum class Lister { FollowedStars, Guide, Directory };

struct PullUpRow
{
    const char* name;
    Lister screen;
    // True: the server answers with error code 3 and a message; false: the connection is dropped
    // before any reply.
    bool refused;
    // The list action, the rows of the first page, the key that says where the next page starts
    // and what it says after the failed pull-up.
    const char* action;
    int firstRows;
    const char* key;
    const char* next;
};

// Entries marked followed through isAttention only.
QJsonArray followRows(int count, int firstId = 1)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{
            { "starInfoId", firstId + i }, { "starName", QStringLiteral("星%1").arg(firstId + i) }, { "headImg", "" }, { "isAttention", 1 } });
    return list;
}

class PullUpAfterAFailureTest : public StarScreenFixture, public testing::WithParamInterface<PullUpRow>
{
protected:
    QJsonArray page(int count, int firstId = 1) const
    {
        // The directory reads the fixture's stars() entries; the other two screens read
        // follow-list entries.
        return GetParam().screen == Lister::Directory ? stars(count, firstId) : followRows(count, firstId);
    }

    // Opens the screen on its first page and answers its footer.
    RefreshFooter* open()
    {
        // Logs in before any screen opens.
        logIn();
        const PullUpRow& row = GetParam();
        // The first page is scripted before opening, so it comes back with firstRows entries.
        server.setReply(QString::fromLatin1(row.action), envelope(page(row.firstRows)));
        switch (row.screen) {
        case Lister::FollowedStars: {
            auto* screen = qobject_cast<MyStarViewController*>(Router::open(Route::to(Destination::FollowedStars), frame->stack(0)));
            // Returns null rather than asserting if the screen is missing or its first page never
            // arrives; the test's ASSERT on the footer then stops it.
            if (!screen || !waitUntil([&] { return screen->myStarTableView() && screen->myStarArr().size() == row.firstRows; }))
                return nullptr;
            return screen->myStarTableView()->refreshFooter();
        }
        case Lister::Guide: {
            // On a presented stack, as the login pushes it.
            auto* stack = new BaseNavigationController(new ViewController);
            frame->tabs()->presentViewController(stack, false);
            auto* guide = new StarGuideVC;
            stack->pushViewController(guide, false);
            // The guide is done loading once it holds the first page's entries.
            if (!waitUntil([&] { return guide->starData().size() == row.firstRows; }))
                return nullptr;
            return guide->starCollectionView()->refreshFooter();
        }
        case Lister::Directory: {
            auto* screen = qobject_cast<AllStarViewController*>(Router::open(Route::to(Destination::StarDirectory), frame->stack(0)));
            // The directory is counted as loaded once its table has at least one section.
            if (!screen || !waitUntil([&] { return screen->starView() && screen->starView()->starTabView()->numberOfSections() > 0; }))
                return nullptr;
            return screen->starView()->starTabView()->refreshFooter();
        }
        }
        // Reached only for a Lister value not handled above; the switch covers all three.
        return nullptr;
    }
};

TEST_P(PullUpAfterAFailureTest, TheFooterIsReadyAndTheNextPageFollowsTheRowsHeld)
{
    const PullUpRow& row = GetParam();
    const QString action = QString::fromLatin1(row.action);
    RefreshFooter* footer = open();
    ASSERT_TRUE(footer);
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForHudGone());
    ASSERT_FALSE(footer->isRefreshing());

    ScriptedReply failure;
    failure.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(action, row.refused ? envelope(QJsonValue(), 3, 0, QStringLiteral("拒绝")) : failure);
    footer->beginRefreshing();
    // Two requests: the first page and this pull-up.
    ASSERT_TRUE(server.waitForRequests(action, 2));
    // The followed stars ask from row 40 and the guide from row 30, the rows held. The directory
    // instead tells where it stands through pageSize: with 3000 held it asks for 6000.
    EXPECT_EQ(server.lastRequest(action).params.value(QString::fromLatin1(row.key)), QString::fromLatin1(row.next));
    ASSERT_TRUE(waitForIdleNetwork());
    // Whether it failed or was refused, the pull-up must end with the footer no longer refreshing.
    EXPECT_TRUE(waitUntil([&] { return !footer->isRefreshing(); }));

    // A good page of 5 rows, with ids continuing after the first page.
    server.setReply(action, envelope(page(5, row.firstRows + 1)));
    footer->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(action, 3));
    // The same value as the failed pull-up sent, so a failure never moves the next page on.
    EXPECT_EQ(server.lastRequest(action).params.value(QString::fromLatin1(row.key)), QString::fromLatin1(row.next));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(waitUntil([&] { return !footer->isRefreshing(); }));
    EXPECT_TRUE(waitForHudGone());
}

const PullUpRow kRows[] = {
    { "followed stars failed", Lister::FollowedStars, false, "QueryUserFocusStarList", 40, "startRow", "40" },
    { "followed stars refused", Lister::FollowedStars, true, "QueryUserFocusStarList", 40, "startRow", "40" },
    { "guide failed", Lister::Guide, false, "QueryGuideStarList", 30, "startRow", "30" },
    { "guide refused", Lister::Guide, true, "QueryGuideStarList", 30, "startRow", "30" },
    { "directory failed", Lister::Directory, false, "QueryAllStarList", 3000, "pageSize", "6000" },
    { "directory refused", Lister::Directory, true, "QueryAllStarList", 3000, "pageSize", "6000" },
};

// Each instance is named by its row's name.
INSTANTIATE_TEST_SUITE_P(Screens, PullUpAfterAFailureTest, testing::ValuesIn(kRows), RowNamed());

} // namespace
