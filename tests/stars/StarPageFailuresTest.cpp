// A star's page after it has loaded: a tab request that fails keeps the rows it shows and says so,
// and a fan follow that is refused or fails leaves the fan's button as it was.
#include "StarScreenFixture.h"

#include "core/navigation/BaseNavigationController.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "stars/detail/FansCell.h"
#include "stars/detail/StarDetailView.h"
#include "stars/detail/StarDetailViewController.h"
#include "stars/records/ConcernedStarModel.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

#include <QPointer>

namespace {

// These are the operation names the scripted server files replies and counts requests under. A
// reply set for one name answers only requests for that name.
const QString kStar = QStringLiteral("QueryStarInfo");
const QString kNews = QStringLiteral("QueryStarNewsInfos");
const QString kFans = QStringLiteral("QueryStarFans");
const QString kFollowUser = QStringLiteral("PayOrCancelAttentionUser");
// The toast text expected after a transport failure, and not after a refusal.
const QString kUnsteady = QStringLiteral("网络不太稳定哟~");

// A reply the server drops before answering, so the request fails in transport rather than with an
// error code.
ScriptedReply dropped()
{
    ScriptedReply reply;
    reply.drop = ScriptedReply::Drop::BeforeReply;
    return reply;
}

// Builds count news entries with ids 0 to count-1. Ten of them fill the first page that openLoaded
// waits for.
QJsonArray news(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "newsInfoId", i }, { "title", QStringLiteral("新闻%1").arg(i) } });
    return list;
}

class StarPageFailuresTest : public StarScreenFixture
{
protected:
    // The star and ten news replies are set before the push because opening the page sends those
    // requests. The waits leave no request or HUD running, so later counts and toasts belong to
    // the test alone.
    void openLoaded()
    {
        logIn();
        server.setReply(kStar, envelope(QJsonObject{ { "starInfoId", 42 }, { "starName", "林知夏" }, { "headImg", "" }, { "attentionedCount", 5 },
                                   { "isAttention", 0 } }));
        server.setReply(kNews, envelope(news(10)));
        screen = new StarDetailViewController;
        screen->setConcernedStar(ConcernedStarModel::instanceFromDict(QJsonObject{ { "starInfoId", 42 } }));
        frame->stack(0)->pushViewController(screen, false);
        // starDetailView() is checked first because rows() goes through it, and it is absent until
        // the star has loaded.
        ASSERT_TRUE(waitUntil([this] { return screen->starDetailView() && rows() == 10; }));
        ASSERT_TRUE(waitForIdleNetwork());
        ASSERT_TRUE(waitForHudGone());
    }

    TableView* list() const { return screen->starDetailView()->starTabView(); }
    int rows() const { return list()->numberOfRowsInSection(0); }
    // Finds the tab button by its object name, "tab0" to "tab3". Returns null if no child has that
    // name.
    Button* tab(int index) const { return screen->sectionView()->findChild<Button*>(QStringLiteral("tab%1").arg(index)); }

    // QPointer turns null if the controller is destroyed.
    QPointer<StarDetailViewController> screen;
};

TEST_F(StarPageFailuresTest, AFailedTabRequestAfterLoadingKeepsTheRowsAndSaysSo)
{
    openLoaded();
    // Only the pull-down's news request is dropped; the opening's page has already come in.
    server.setReply(kNews, dropped());
    list()->refreshHeader()->beginRefreshing();
    // Two requests are expected: the opening's first page and this pull-down.
    ASSERT_TRUE(server.waitForRequests(kNews, 2));
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains(kUnsteady); }));
    EXPECT_EQ(rows(), 10);
    // The placeholder belongs to an opening that fails; here it must stay hidden or absent.
    EXPECT_FALSE(screen->noNetView() && !screen->noNetView()->isHidden());
    // The header must stop refreshing even though its request failed.
    ASSERT_TRUE(waitUntil([this] { return !list()->refreshHeader()->isRefreshing(); }));
    EXPECT_TRUE(waitForHudGone());
}

// reply is a factory, so each instantiation builds its own ScriptedReply. toast says whether
// kUnsteady must appear.
struct FanFollowRow
{
    const char* name;
    std::function<ScriptedReply()> reply;
    bool toast;
};

class FanFollowFailureTest : public StarPageFailuresTest, public ::testing::WithParamInterface<FanFollowRow>
{
};

TEST_P(FanFollowFailureTest, LeavesTheFansButtonAsItWas)
{
    // Fans are set before openLoaded so the fans tab finds its reply. f0 starts unfollowed and f1
    // followed, so a change to either button shows.
    server.setReply(kFans, envelope(QJsonArray{ QJsonObject{ { "userInfoId", "f0" }, { "nickName", "粉丝0" }, { "focusStatus", 0 } },
                               QJsonObject{ { "userInfoId", "f1" }, { "nickName", "粉丝1" }, { "focusStatus", 1 } } }));
    openLoaded();
    // Index 3 is the fans tab.
    tap(tab(3));
    ASSERT_TRUE(waitUntil([&] { return rows() == 2; }));
    // Looks the cell up on each call, so the check follows whatever cell the list shows for that
    // row. A row with no cell counts as not selected.
    const auto selected = [this](int row) {
        auto* cell = qobject_cast<FansCell*>(list()->cellForRowAtIndexPath(IndexPath(0, row)));
        return cell && cell->concernBtn()->isSelected();
    };
    ASSERT_FALSE(selected(0));
    ASSERT_TRUE(selected(1));

    server.setReply(kFollowUser, GetParam().reply());
    // Scrolling row 0 into view and laying out lets cellForRowAtIndexPath return its cell.
    list()->scrollToRowAtIndexPath(IndexPath(0, 0), TableView::ScrollPosition::Middle, false);
    list()->layoutIfNeeded();
    auto* cell = qobject_cast<FansCell*>(list()->cellForRowAtIndexPath(IndexPath(0, 0)));
    ASSERT_TRUE(cell);
    tap(cell->concernBtn());
    ASSERT_TRUE(server.waitForRequests(kFollowUser, 1));
    // The request names the fan on the tapped row.
    EXPECT_EQ(server.lastRequest(kFollowUser).params.value(QStringLiteral("userId")), QStringLiteral("f0"));
    // The reply must have been handled before the buttons are checked; otherwise an unchanged
    // button would prove nothing.
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(waitForHudGone());
    EXPECT_FALSE(selected(0));
    EXPECT_TRUE(selected(1));
    EXPECT_EQ(frame->toastTexts().contains(kUnsteady), GetParam().toast);
}

INSTANTIATE_TEST_SUITE_P(Replies, FanFollowFailureTest,
    ::testing::Values(FanFollowRow{ "refused", [] { return StarScreenFixture::envelope(QJsonValue(), 2, 0, QStringLiteral("操作失败")); }, false },
        FanFollowRow{ "transport failure", [] { return dropped(); }, true }),
    RowNamed());

} // namespace
