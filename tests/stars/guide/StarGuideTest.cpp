// The follow guide on the login stack against the scripted server: its pages of stars, picking
// and un-picking, the batch follow that ends the login, its failures, taps while it runs, and a
// first page that failed.
#include "core/chrome/NoNetworkView.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "stars/StarScreens.h"
#include "stars/guide/AfterExitCollectionViewCell.h"
#include "stars/guide/StarGuideVC.h"
#include "support/ApiTestFixture.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

// Builds one page of the list the scripted server returns, with ids of 100 plus the position. For
// example, stars(0, 6) gives ids 100 to 105, so picks at items 1 and 4 are sent as "101" and
// "104".
QJsonArray stars(int first, int count)
{
    QJsonArray page;
    for (int i = first; i < first + count; ++i)
        page.append(QJsonObject{ { "starInfoId", 100 + i }, { "starName", QStringLiteral("星%1").arg(i) }, { "headImg", "" } });
    return page;
}

class StarGuideTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        // The fixture is set up before anything here uses the server or the session. The se "SE-G"
        // given to logIn is the value the request checks expect.
        ApiTestFixture::SetUp();
        registerStarScreens();
        logIn(QStringLiteral("SE-G"), QStringLiteral("u1"));
        frame = std::make_unique<AppFrame>();
        // Each login-succeeded notification adds its object to senders. A test counts these to see
        // whether the guide ended the login.
        NotificationCenter::defaultCenter()->addObserver(
            &observer, QStringLiteral("LOGIN_SUCCEED_NOTIFICATION"), [this](const Notification& notification) { senders << notification.object; });
    }
    void TearDown() override
    {
        // The frame, and the screens it presents, are destroyed before the observer is removed and
        // before the fixture tears down.
        frame.reset();
        NotificationCenter::defaultCenter()->removeObserver(&observer);
        ApiTestFixture::TearDown();
    }

    // The guide pushed on a presented stack, as the login screen pushes it.
    StarGuideVC* openGuide(const QJsonValue& firstPage)
    {
        // The first page is scripted before the push, because pushing the guide is what sends the
        // first QueryGuideStarList request.
        server.setEnvelope(QStringLiteral("QueryGuideStarList"), 0, firstPage);
        auto* root = new ViewController;
        stack = new BaseNavigationController(root);
        stack->setNavigationBarHidden(true);
        frame->tabs()->presentViewController(stack, false);
        auto* guide = new StarGuideVC;
        stack->pushViewController(guide, false);
        // The test waits for the request and then for an idle network, so the reply has been
        // applied to the grid before the guide is returned.
        EXPECT_TRUE(server.waitForRequests(QStringLiteral("QueryGuideStarList"), 1));
        EXPECT_TRUE(waitForIdleNetwork());
        return guide;
    }

    AfterExitCollectionViewCell* cell(StarGuideVC* guide, int item)
    {
        // The item is scrolled into view first, because a cell is only asked for once it is laid
        // out. The cast gives null if there is no such cell, so callers check it.
        CollectionView* grid = guide->starCollectionView();
        grid->scrollToItemAtIndexPath(IndexPath::forItem(item, 0), CollectionView::ScrollPosition::None, false);
        return qobject_cast<AfterExitCollectionViewCell*>(grid->cellForItemAtIndexPath(IndexPath::forItem(item, 0)));
    }
    void tapHead(StarGuideVC* guide, int item)
    {
        AfterExitCollectionViewCell* star = cell(guide, item);
        // ASSERT_TRUE in a void helper only leaves the helper; the calling test keeps running.
        ASSERT_TRUE(star);
        tapThroughWindow(star->headImg());
    }

    std::unique_ptr<AppFrame> frame;
    // Set by openGuide, and by the reload test, to the stack that is presented. Tests compare it
    // with the frame's presented controller.
    BaseNavigationController* stack = nullptr;
    QObject observer;
    QList<QObject*> senders;
};

} // namespace

TEST_F(StarGuideTest, AShortFirstPageIsTheWholeList)
{
    StarGuideVC* guide = openGuide(stars(0, 12));
    const RecordedRequest sent = server.lastRequest(QStringLiteral("QueryGuideStarList"));
    // The paging parameters are checked on this first request: a page size of 30 from row 0.
    EXPECT_EQ(sent.params.value("se"), "SE-G");
    EXPECT_EQ(sent.params.value("pageSize"), "30");
    EXPECT_EQ(sent.params.value("startRow"), "0");
    EXPECT_EQ(guide->starCollectionView()->numberOfItemsInSection(0), 12);
    // Twelve stars are fewer than the page size of 30, so the footer already reports that there is
    // no more data.
    EXPECT_EQ(guide->starCollectionView()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);
    AfterExitCollectionViewCell* first = cell(guide, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->nameLab()->text(), "星0");
    // A hidden mask marks a star that is not picked. A picked cell shows its mask.
    EXPECT_TRUE(first->maskView()->isHidden());
    // Three to a row.
    EXPECT_DOUBLE_EQ(first->frameWidth(), (375 - 80) / 3.0);
}

TEST_F(StarGuideTest, AFullPageLetsTheUserPullUpAndPicksSurviveIt)
{
    StarGuideVC* guide = openGuide(stars(0, 30));
    // A page of exactly 30 stars may have more after it, so the footer stays idle and can still be
    // pulled.
    EXPECT_EQ(guide->starCollectionView()->refreshFooter()->state(), RefreshComponent::State::Idle);
    tapHead(guide, 1);
    server.setEnvelope(QStringLiteral("QueryGuideStarList"), 0, stars(30, 5));
    guide->starCollectionView()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryGuideStarList"), 2));
    ASSERT_TRUE(waitForIdleNetwork());
    // The second page starts where the first ended, at row 30. It brings 5 stars, so the total is
    // 35 and the footer stops.
    EXPECT_EQ(server.lastRequest(QStringLiteral("QueryGuideStarList")).params.value("startRow"), "30");
    EXPECT_EQ(guide->starData().size(), 35);
    // The pick made before loading more is kept, both in the data and in the cell's mask after the
    // grid reloads.
    EXPECT_TRUE(guide->starData().at(1).notHiden);
    AfterExitCollectionViewCell* picked = cell(guide, 1);
    ASSERT_TRUE(picked);
    EXPECT_FALSE(picked->maskView()->isHidden());
    EXPECT_EQ(guide->starCollectionView()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);
}

TEST_F(StarGuideTest, WithoutAPickTheButtonAsksForOneAndSendsNothing)
{
    StarGuideVC* guide = openGuide(stars(0, 6));
    tapHead(guide, 2);
    // Any pick selects the follow button and turns its border to the accent colour. Removing the
    // last pick turns it back to grey.
    EXPECT_TRUE(guide->followedBtn()->isSelected());
    EXPECT_EQ(guide->followedBtn()->borderColor(), QColor(218, 68, 21));
    tapHead(guide, 2);
    EXPECT_FALSE(guide->followedBtn()->isSelected());
    EXPECT_EQ(guide->followedBtn()->borderColor(), QColor(186, 186, 186));
    EXPECT_TRUE(cell(guide, 2)->maskView()->isHidden());
    // With nothing picked, the tap only shows a toast and sends no batch request.
    tapThroughWindow(guide->followedBtn());
    EXPECT_TRUE(waitUntil([this] { return frame->toastTexts().contains("请至少选择1个明星！"); }));
    EXPECT_EQ(server.requestCount(QStringLiteral("BatchPayOrCancelAttentionStar")), 0);
}

TEST_F(StarGuideTest, TheBatchFollowOfTwoPicksEndsTheLogin)
{
    StarGuideVC* guide = openGuide(stars(0, 6));
    tapHead(guide, 1);
    tapHead(guide, 4);
    server.setEnvelope(QStringLiteral("BatchPayOrCancelAttentionStar"), 0, QJsonObject{ { "attentionStarCount", 2 } });
    tapThroughWindow(guide->followedBtn());
    // A successful batch dismisses the presented stack. That is how the test knows the login flow
    // is over.
    ASSERT_TRUE(waitUntil([this] { return !frame->tabs()->presentedViewController(); }));
    const RecordedRequest sent = server.lastRequest(QStringLiteral("BatchPayOrCancelAttentionStar"));
    EXPECT_EQ(sent.params.value("se"), "SE-G");
    QStringList ids = sent.params.value("starInfoIds").split(',');
    // The ids are sorted because the order in which they are sent is not fixed.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{ "101", "104" }));
    ASSERT_EQ(senders.size(), 1);
}

TEST_F(StarGuideTest, ARefusedBatchChangesNothingAndAFailedOneSaysSo)
{
    StarGuideVC* guide = openGuide(stars(0, 6));
    tapHead(guide, 0);
    // Error code 2 is a refusal from the server: the stack stays presented and no login
    // notification is posted.
    server.setEnvelope(QStringLiteral("BatchPayOrCancelAttentionStar"), 2, QJsonValue(QJsonValue::Undefined), QStringLiteral("关注失败"));
    tapThroughWindow(guide->followedBtn());
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("BatchPayOrCancelAttentionStar"), 1));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(frame->tabs()->presentedViewController(), stack);
    EXPECT_TRUE(senders.isEmpty());

    // This time the connection is dropped before any reply, which is the failure that brings up
    // the toast. The pick is kept for another try.
    ScriptedReply dropped;
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(QStringLiteral("BatchPayOrCancelAttentionStar"), dropped);
    tapThroughWindow(guide->followedBtn());
    EXPECT_TRUE(waitUntil([this] { return frame->toastTexts().contains("批量追星失败"); }));
    EXPECT_EQ(guide->selectedItems().size(), 1);
    EXPECT_TRUE(senders.isEmpty());
}

TEST_F(StarGuideTest, TapsWhileTheBatchRunsChangeNothing)
{
    StarGuideVC* guide = openGuide(stars(0, 6));
    tapHead(guide, 0);
    ScriptedReply slow;
    // A refusal that takes 400 ms keeps the batch running long enough for the taps that follow.
    slow.body = R"({"errorcode":2,"message":"稍后再试"})";
    slow.delayMs = 400;
    server.setReply(QStringLiteral("BatchPayOrCancelAttentionStar"), slow);
    tapThroughWindow(guide->followedBtn());
    // While isFollowing is true, neither head taps nor button taps change anything.
    ASSERT_TRUE(guide->isFollowing());
    tapHead(guide, 3);
    tapThroughWindow(guide->followedBtn());
    // The selection keys are item indices as strings. Only item 0 stays picked, and only one
    // request is sent.
    EXPECT_EQ(guide->selectedItems().keys(), QStringList{ "0" });
    EXPECT_TRUE(cell(guide, 3)->maskView()->isHidden());
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(QStringLiteral("BatchPayOrCancelAttentionStar")), 1);
}

TEST_F(StarGuideTest, AFailedFirstPageOffersAReload)
{
    ScriptedReply dropped;
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    // The first page's connection is dropped, so the guide shows its no-network view instead of a
    // grid.
    server.setReply(QStringLiteral("QueryGuideStarList"), dropped);
    auto* root = new ViewController;
    stack = new BaseNavigationController(root);
    frame->tabs()->presentViewController(stack, false);
    auto* guide = new StarGuideVC;
    stack->pushViewController(guide, false);
    ASSERT_TRUE(waitUntil([guide] { return guide->noNetView() && guide->noNetView()->isVisible(); }));

    server.setEnvelope(QStringLiteral("QueryGuideStarList"), 0, stars(0, 3));
    // The reload button sends the first-page request again. A successful reply fills the grid with
    // 3 stars and hides the view.
    tapThroughWindow(guide->noNetView()->reloadBtn());
    ASSERT_TRUE(waitUntil([guide] { return guide->starData().size() == 3; }));
    EXPECT_FALSE(guide->noNetView()->isVisible());
}
