// The stars area's follow switches under quick and answered double taps, checked against the
// server's state (its count of follow requests taken), and a fan's follow whose reply comes after
// the fans tab was loaded again.
#include "StarScreenFixture.h"

#include "content/stars/cells/MyStarCell.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "stars/detail/FansCell.h"
#include "stars/detail/StarDetailView.h"
#include "stars/detail/StarDetailViewController.h"
#include "stars/followed/MyStarViewController.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QPointer>

#include <functional>

namespace {

const QString kStar = QStringLiteral("QueryStarInfo");
const QString kNews = QStringLiteral("QueryStarNewsInfos");
const QString kFans = QStringLiteral("QueryStarFans");
const QString kFollowStar = QStringLiteral("PayOrCancelAttentionStar");
const QString kFollowUser = QStringLiteral("PayOrCancelAttentionUser");
const QString kFollowedList = QStringLiteral("QueryUserFocusStarList");

// Fan ids run "f0", "f1", and so on. focusStatus is 1 or 0 for every row together.
QJsonArray fans(int count, bool followed = false)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{
            { "userInfoId", QStringLiteral("f%1").arg(i) }, { "nickName", QStringLiteral("粉丝%1").arg(i) }, { "focusStatus", followed ? 1 : 0 } });
    return list;
}

// Ids start at 1, and every star has isAttention 1.
QJsonArray followedStars(int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{ { "starInfoId", i }, { "starName", QStringLiteral("星%1").arg(i) }, { "headImg", "" }, { "isAttention", 1 } });
    return list;
}

enum class Switch { StarPage, FanRow, FollowedStar };

class StarToggles : public StarScreenFixture
{
protected:
    void openStarPage()
    {
        // The page's star is 42 with isAttention 0, so its follow switch starts off. The news list
        // is empty, so any later requests come from the test's own taps.
        logIn();
        server.setReply(
            kStar, envelope(QJsonObject{ { "starInfoId", 42 }, { "starName", "林知夏" }, { "attentionedCount", 5 }, { "isAttention", 0 } }));
        server.setReply(kNews, envelope(QJsonArray()));
        page = new StarDetailViewController;
        page->setConcernedStar(ConcernedStarModel::instanceFromDict(QJsonObject{ { "starInfoId", 42 } }));
        frame->stack(0)->pushViewController(page, false);
        // An ASSERT here returns only from this helper, so callers check HasFatalFailure. Waiting
        // for an idle network lets the page's loading end before follow requests are counted.
        ASSERT_TRUE(waitUntil([this] { return page->starDetailView() && page->sectionView(); }));
        ASSERT_TRUE(waitForIdleNetwork());
    }
    void openFans(const QJsonArray& rows)
    {
        // The fans reply is scripted before the page opens, so the tab's first load gets these
        // rows.
        server.setReply(kFans, envelope(rows));
        openStarPage();
        tapThroughWindow(page->sectionView()->findChild<Button*>(QStringLiteral("tab3")));
        ASSERT_TRUE(waitUntil([&] { return fansList()->numberOfRowsInSection(0) == rows.size(); }));
        ASSERT_TRUE(waitForIdleNetwork());
    }
    void openFollowed()
    {
        logIn();
        server.setReply(kFollowedList, envelope(followedStars(3)));
        // qobject_cast gives null if the route opens another controller, and the ASSERT below then
        // stops the helper.
        followed = qobject_cast<MyStarViewController*>(Router::open(Route::to(Destination::FollowedStars), frame->stack(0)));
        ASSERT_TRUE(followed);
        ASSERT_TRUE(waitUntil([this] { return followed->myStarTableView() && followed->myStarTableView()->numberOfRowsInSection(0) == 3; }));
        ASSERT_TRUE(waitForIdleNetwork());
    }

    TableView* fansList() const { return page->starDetailView()->starTabView(); }
    Button* fanButton(int row) const
    {
        // Null when the row has no cell or the cell is of another class. Callers look the button
        // up again after each tap.
        auto* cell = qobject_cast<FansCell*>(fansList()->cellForRowAtIndexPath(IndexPath(0, row)));
        return cell ? cell->concernBtn() : nullptr;
    }
    Button* followedButton(int row) const
    {
        auto* cell = qobject_cast<MyStarCell*>(followed->myStarTableView()->cellForRowAtIndexPath(IndexPath(0, row)));
        return cell ? cell->stateBtn() : nullptr;
    }

    // QPointer reads as null once the controller is deleted, so a destroyed screen shows as null
    // instead of dangling.
    QPointer<StarDetailViewController> page;
    QPointer<MyStarViewController> followed;
};

struct DoubleTapRow
{
    const char* name;
    Switch which;
    // The second tap comes while the server holds the first request, or after its reply.
    bool quick;
};

class StarDoubleTapTest : public StarToggles, public testing::WithParamInterface<DoubleTapRow>
{
};

TEST_P(StarDoubleTapTest, TheSwitchEndsAsTheServerHoldsIt)
{
    const DoubleTapRow& row = GetParam();
    QString action;
    std::function<Button*()> button;
    std::function<bool()> shown;
    switch (row.which) {
    case Switch::StarPage:
        openStarPage();
        action = kFollowStar;
        button = [this] { return page->starDetailView()->concernBtn(); };
        shown = [this] { return page->starDetailView()->concernBtn()->isSelected(); };
        break;
    case Switch::FanRow:
        openFans(fans(2));
        action = kFollowUser;
        button = [this] { return fanButton(1); };
        shown = [this] { return fanButton(1)->isSelected(); };
        break;
    case Switch::FollowedStar:
        openFollowed();
        action = kFollowStar;
        button = [this] { return followedButton(0); };
        shown = [this] { return followedButton(0)->isSelected(); };
        break;
    }
    // A failed ASSERT inside an open helper returns only from that helper, so the test stops here
    // rather than tapping buttons that are missing.
    if (HasFatalFailure())
        return;
    const bool before = shown();
    // The 300 ms delay holds the first request at the server long enough for a quick second tap to
    // land before its reply.
    server.setReply(action, envelope(QJsonValue(), 0, 300));
    ASSERT_TRUE(button());
    // The button is looked up again before each tap, because a reply may rebuild the row.
    tapThroughWindow(button());
    ASSERT_TRUE(server.waitForRequests(action, 1));
    if (!row.quick) {
        // In the slow case, the first reply is in before the second tap.
        ASSERT_TRUE(waitForIdleNetwork());
    }
    ASSERT_TRUE(button());
    tapThroughWindow(button());
    ASSERT_TRUE(waitForIdleNetwork());
    // In the quick case, the screen may drop the second tap or send it, so one or two requests are
    // allowed. In the slow case, both must reach the server.
    const int taken = server.requestCount(action);
    ASSERT_GE(taken, 1);
    if (!row.quick) {
        EXPECT_EQ(taken, 2);
    }
    // The switch must match the server: an odd number of requests taken flips it. Worked: with the
    // switch off before, 1 request leaves it on and 2 requests turn it off again.
    EXPECT_EQ(shown(), before != (taken % 2 == 1));
    // The spinner shown for the requests must not stay up after they end.
    EXPECT_TRUE(waitForHudGone());
}

const DoubleTapRow kDoubleTaps[] = {
    { "star page quick", Switch::StarPage, true },
    { "star page after the reply", Switch::StarPage, false },
    { "fan row quick", Switch::FanRow, true },
    { "fan row after the reply", Switch::FanRow, false },
    { "followed star quick", Switch::FollowedStar, true },
    { "followed star after the reply", Switch::FollowedStar, false },
};

INSTANTIATE_TEST_SUITE_P(Switches, StarDoubleTapTest, testing::ValuesIn(kDoubleTaps), RowNamed());

TEST_F(StarToggles, AFanFollowAnsweredAfterTheFansWereLoadedAgainLeavesTheLoadedState)
{
    openFans(fans(2));
    ASSERT_FALSE(fanButton(1)->isSelected());
    // The 400 ms delay keeps the follow reply pending while the fans are loaded again.
    server.setReply(kFollowUser, envelope(QJsonValue(), 0, 400));
    tapThroughWindow(fanButton(1));
    ASSERT_TRUE(server.waitForRequests(kFollowUser, 1));
    // The fans are loaded again while the reply is on its way: they already show the follow.
    server.setReply(kFans, envelope(fans(2, true)));
    // The pull refresh sends a second fans request, which returns every fan followed.
    fansList()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kFans, 2));
    // The reloaded rows already show the follow before the late follow reply arrives.
    ASSERT_TRUE(waitUntil([&] { return fanButton(1) && fanButton(1)->isSelected(); }));
    ASSERT_TRUE(waitForIdleNetwork());
    // Once the late reply lands, the button must still be selected and the tab's stored fan must
    // keep the focusStatus 1 from the reload.
    EXPECT_TRUE(fanButton(1)->isSelected());
    EXPECT_EQ(page->tabData(StarDetailViewController::Fans).fans.at(1).focusStatus, QJsonValue(1));
    EXPECT_TRUE(waitForHudGone());
}

} // namespace
