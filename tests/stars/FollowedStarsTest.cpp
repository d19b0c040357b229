// The followed stars in both modes against the scripted server: what each mode sends and shows,
// the at-least-one rule over sequences of taps (quick ones still on their way included), the
// reload from row 0 whenever the screen shows again, and the failure toasts.
#include "StarScreenFixture.h"

#include "content/stars/cells/MyStarCell.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "stars/directory/AllStarViewController.h"
#include "stars/followed/MyStarViewController.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"
#include "trails/itinerary/TravelViewController.h"

#include <QPointer>
#include <QTest>

namespace {

// The action that list requests are scripted and recorded under; every load of the followed stars,
// first page or later, goes through it.
const QString kList = QStringLiteral("QueryUserFocusStarList");
// The action each tap on a row's button sends, to follow or to unfollow that star.
const QString kFollow = QStringLiteral("PayOrCancelAttentionStar");

// Follow-list entries of followed stars, ids from `firstId`.
QJsonArray followed(int count, int firstId = 1)
{
    // Every entry is marked followed through both isAttention and focusState, so every row starts
    // with its button selected; ids run from firstId, e.g. followed(2, 200) gives ids 200 and 201
    // with names built from those ids.
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "starInfoId", firstId + i }, { "starName", QStringLiteral("星%1").arg(firstId + i) }, { "headImg", "" },
            { "isAttention", 1 }, { "focusState", 1 } });
    return list;
}

// Holds the screen that open() pushed; the helpers below all read through that screen's table.
class FollowedStarsTest : public StarScreenFixture
{
protected:
    // Logs in before routing; an empty otherUser opens the own list, any other value opens that
    // user's list.
    void open(const QString& otherUser = QString())
    {
        logIn();
        // qobject_cast gives null if the route opened some other kind of screen, and the ASSERT
        // below then stops the test.
        screen = qobject_cast<MyStarViewController*>(Router::open(Route(Route::to(Destination::FollowedStars, otherUser)), frame->stack(0)));
        ASSERT_TRUE(screen);
        // Both must hold: the screen is on top of the stack, and its table exists.
        ASSERT_TRUE(waitUntil([this] { return frame->stack(0)->visibleViewController() == screen && screen->myStarTableView(); }));
        // The push slides the screen in; taps go through the window, so they only find rows once
        // the table's left edge has reached x 0.
        ASSERT_TRUE(waitUntil([this] { return table()->mapTo(table()->window(), QPoint(0, 0)).x() == 0; }));
    }

    TableView* table() const { return screen->myStarTableView(); }
    // Null when row `index` has no cell at the moment, e.g. while it is scrolled off screen;
    // button() passes that null on, so callers check it before tapping.
    MyStarCell* row(int index) const { return qobject_cast<MyStarCell*>(table()->cellForRowAtIndexPath(IndexPath(0, index))); }
    bool waitForRows(int rows) { return waitUntil([&] { return table()->numberOfRowsInSection(0) == rows; }); }
    Button* button(int index) const { return row(index) ? row(index)->stateBtn() : nullptr; }

    // QPointer, so that it reads null rather than dangling once the screen is deleted.
    QPointer<MyStarViewController> screen;
};

TEST_F(FollowedStarsTest, TheOwnListShowsItsHeaderPanelAndButtons)
{
    server.setReply(kList, envelope(followed(3)));
    open();
    ASSERT_TRUE(waitForRows(3));
    const RecordedRequest request = server.lastRequest(kList);
    EXPECT_EQ(request.params.value("se"), "SESSION-TOKEN");
    // The first page always asks from row 0; the pages test shows that later pages ask from the
    // number of rows held.
    EXPECT_EQ(request.params.value("startRow"), "0");
    EXPECT_EQ(request.params.value("pageSize"), "40");
    // The own list still sends otherUserInfoId, with an empty value, as the next line checks.
    EXPECT_TRUE(request.params.contains("otherUserInfoId"));
    EXPECT_EQ(request.params.value("otherUserInfoId"), "");
    // Three rows are fewer than the page size of 40, so the footer says there is no more; a full
    // page of 40 leaves it Idle instead.
    EXPECT_EQ(table()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);
    EXPECT_EQ(screen->myStarCount(), 3);
    ASSERT_TRUE(screen->bottomView());
    EXPECT_FALSE(screen->bottomView()->isHidden());
    auto* more = screen->bottomView()->findChild<Button*>("moreStarBtn");
    ASSERT_TRUE(more);
    EXPECT_EQ(more->title(), "发现更多星星");
    auto* header = qobject_cast<QWidget*>(table()->headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->findChild<Label*>("followedTitle")->text(), "已关注");
    EXPECT_FALSE(button(0)->isHidden());
    // A selected button marks a followed star.
    EXPECT_TRUE(button(0)->isSelected());

    // The panel opens the star directory.
    server.setReply("QueryAllStarList", envelope(QJsonArray()));
    tapThroughWindow(more);
    EXPECT_TRUE(waitUntil([this] { return qobject_cast<AllStarViewController*>(frame->stack(0)->visibleViewController()); }));
}

TEST_F(FollowedStarsTest, AnotherUsersListIsReadOnly)
{
    server.setReply(kList, envelope(followed(2)));
    open(QStringLiteral("u-77"));
    ASSERT_TRUE(waitForRows(2));
    EXPECT_EQ(server.lastRequest(kList).params.value("otherUserInfoId"), "u-77");
    // Another user's list is read-only: viewType 1, no bottom panel, a header of height 0 and
    // hidden buttons on every row.
    EXPECT_EQ(screen->viewType(), 1);
    EXPECT_FALSE(screen->bottomView());
    EXPECT_EQ(table()->rectForHeaderInSection(0).height(), 0);
    EXPECT_TRUE(button(0)->isHidden());
    EXPECT_TRUE(button(1)->isHidden());
}

// A sequence of taps on the rows' buttons of a list of `rows` stars, each answered at once (or
// held back, so that the next tap comes while it is on its way), and what it ends in.
struct TapSequence
{
    // Used by rowName as the instance's name.
    const char* name;
    int rows;
    // Indices of the rows whose buttons are tapped, in order.
    QList<int> taps;
    // True: the follow reply gets a delay of 300 instead of 0, and the loop does not wait between
    // taps, so the next tap lands while the earlier request is still in flight.
    bool heldBack;
    // Follow requests the sequence must send in all; refused taps send none.
    int requests;
    // Expected button state per row at the end, then the expected myStarCount and whether the
    // at-least-one toast was shown.
    QList<bool> selected;
    int count;
    bool refusedToast;
};

class FollowRuleTest : public FollowedStarsTest, public testing::WithParamInterface<TapSequence>
{
};

// Traced: "two_rows_unfollow_follow_again_unfollow_other" unfollows row 0 (count 1), follows it
// again (count 2), then unfollows row 1 (count 1), so 3 requests with no toast. In
// "two_quick_unfollows_of_two" the unfollow still in flight already counts, so the tap on row 1 is
// refused with a toast and only 1 request goes out.
const TapSequence kSequences[] = {
    { "one_row_is_never_unfollowed", 1, { 0 }, false, 0, { true }, 1, true },
    { "two_rows_unfollow_one", 2, { 0 }, false, 1, { false, true }, 1, false },
    { "two_rows_unfollow_both_refused", 2, { 0, 1 }, false, 1, { false, true }, 1, true },
    { "two_rows_unfollow_follow_again_unfollow_other", 2, { 0, 0, 1 }, false, 3, { true, false }, 1, false },
    { "two_quick_unfollows_of_two", 2, { 0, 1 }, true, 1, { false, true }, 1, true },
    { "two_quick_unfollows_of_three", 3, { 0, 1 }, true, 2, { false, false, true }, 1, false },
    { "a_second_tap_on_a_row_in_flight_is_ignored", 3, { 0, 0 }, true, 1, { false, true, true }, 2, false },
};

TEST_P(FollowRuleTest, AtLeastOneStarStaysFollowed)
{
    const TapSequence& sequence = GetParam();
    server.setReply(kList, envelope(followed(sequence.rows)));
    // Each follow reply carries no data; heldBack only changes its delay.
    server.setReply(kFollow, envelope(QJsonValue(), 0, sequence.heldBack ? 300 : 0));
    open();
    ASSERT_TRUE(waitForRows(sequence.rows));
    for (int tapped : sequence.taps) {
        ASSERT_TRUE(button(tapped));
        tapThroughWindow(button(tapped));
        // When replies come at once, each one is handled before the next tap, so the state the
        // next tap sees is settled.
        if (!sequence.heldBack) {
            ASSERT_TRUE(waitForIdleNetwork());
        }
    }
    // Waits for the expected number of requests first, so a sequence that falls short fails here
    // instead of moving on early.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount(kFollow) == sequence.requests; }));
    // Every reply has come in and been handled: a request sent from a reply would still be in flight.
    ASSERT_TRUE(waitForIdleNetwork());
    // Checked again after the network is idle: a request sent from a reply's handler after the
    // first match would raise the count.
    EXPECT_EQ(server.requestCount(kFollow), sequence.requests);
    for (int i = 0; i < sequence.rows; ++i)
        EXPECT_EQ(button(i)->isSelected(), sequence.selected.at(i)) << "row " << i;
    EXPECT_EQ(screen->myStarCount(), sequence.count);
    EXPECT_EQ(frame->toastTexts().contains("至少关注一个明星"), sequence.refusedToast);
    // lastRequest is only looked at when the sequence sent something.
    if (sequence.requests > 0) {
        EXPECT_EQ(server.lastRequest(kFollow).params.value("se"), "SESSION-TOKEN");
        EXPECT_FALSE(server.lastRequest(kFollow).params.value("starInfoId").isEmpty());
    }
    // The HUD shown while a follow request runs must be gone once all replies are in.
    EXPECT_TRUE(waitForHudGone());
}

// Each instance is named by its TapSequence's name.
INSTANTIATE_TEST_SUITE_P(Taps, FollowRuleTest, testing::ValuesIn(kSequences), rowName<TapSequence>);

TEST_F(FollowedStarsTest, AnUnfollowedRowKeepsItsStateWhenItScrollsAwayAndBack)
{
    // Thirty rows are enough that scrolling to row 29 takes row 0 off screen.
    server.setReply(kList, envelope(followed(30)));
    server.setReply(kFollow, envelope(QJsonValue()));
    open();
    ASSERT_TRUE(waitForRows(30));
    tapThroughWindow(button(0));
    ASSERT_TRUE(server.waitForRequests(kFollow, 1));
    // The reply has been handled once the button reads unfollowed.
    ASSERT_TRUE(waitUntil([&] { return !button(0)->isSelected(); }));
    table()->scrollToRowAtIndexPath(IndexPath(0, 29), TableView::ScrollPosition::Bottom, false);
    table()->scrollToRowAtIndexPath(IndexPath(0, 0), TableView::ScrollPosition::Top, false);
    ASSERT_TRUE(row(0));
    // Row 0's cell is fetched again after the scroll back, so this fails if the unfollowed state
    // lived only in the cell that scrolled away.
    EXPECT_FALSE(button(0)->isSelected());
}

TEST_F(FollowedStarsTest, RefusedAndFailedFollowChangesLeaveTheButton)
{
    server.setReply(kList, envelope(followed(3)));
    // The reply carries error code 7 and a message from the server.
    server.setReply(kFollow, envelope(QJsonValue(), 7, 0, QStringLiteral("不行")));
    open();
    ASSERT_TRUE(waitForRows(3));
    tapThroughWindow(button(1));
    ASSERT_TRUE(server.waitForRequests(kFollow, 1));
    ASSERT_TRUE(waitForIdleNetwork());
    // A refused change leaves the button, the count and the toasts as they were; the server's
    // message is not shown.
    EXPECT_TRUE(button(1)->isSelected());
    EXPECT_EQ(screen->myStarCount(), 3);
    EXPECT_FALSE(frame->toastTexts().contains("不行"));

    ScriptedReply dropped;
    // The connection is dropped before any reply, so the request fails instead of being refused.
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(kFollow, dropped);
    tapThroughWindow(button(1));
    // Unlike a refusal, a failed request shows a failure toast; the button and the count still
    // stay as they were.
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains("关注失败"); }));
    EXPECT_TRUE(button(1)->isSelected());
    EXPECT_EQ(screen->myStarCount(), 3);
    EXPECT_TRUE(waitForHudGone());
}

TEST_F(FollowedStarsTest, PagesOfFortyAndAReloadFromRowZeroOnReturn)
{
    // The two queued replies answer the first two list requests, with ids 1–40 and 41–80; the
    // reply set on the next line answers the list requests after those.
    server.enqueueReply(kList, envelope(followed(40)));
    server.enqueueReply(kList, envelope(followed(40, 41)));
    server.setReply(kList, envelope(followed(5, 81)));
    open();
    ASSERT_TRUE(waitForRows(40));
    // A full page of 40 leaves the footer Idle, since more rows may follow.
    EXPECT_EQ(table()->refreshFooter()->state(), RefreshComponent::State::Idle);
    table()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    // The second page starts at the number of rows held, 40.
    EXPECT_EQ(server.lastRequest(kList).params.value("startRow"), "40");
    ASSERT_TRUE(waitForRows(80));
    // The count was set by the first page and kept.
    EXPECT_EQ(screen->myStarCount(), 40);

    // A row opens the star's itinerary and stays selected.
    tapRow(table(), IndexPath(0, 2));
    // Row 2 is the third entry, which has id 3 because followed() starts its ids at 1.
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<TravelViewController*>(frame->stack(0)->visibleViewController()); }));
    auto* itinerary = qobject_cast<TravelViewController*>(frame->stack(0)->visibleViewController());
    EXPECT_EQ(itinerary->starID(), "3");
    EXPECT_EQ(itinerary->starName(), "星3");

    // Back: the list starts over.
    server.clearRequests();
    // The reload gets 2 rows with ids 200 and 201, in place of the 80 rows held.
    server.setReply(kList, envelope(followed(2, 200)));
    frame->stack(0)->popViewControllerAnimated(false);
    // The requests were cleared before the pop, so this one request can only be the reload that
    // returning to the screen triggers.
    ASSERT_TRUE(server.waitForRequests(kList, 1));
    EXPECT_EQ(server.lastRequest(kList).params.value("startRow"), "0");
    ASSERT_TRUE(waitForRows(2));
    // The count is reset by the reloaded first page.
    EXPECT_EQ(screen->myStarCount(), 2);
}

TEST_F(FollowedStarsTest, AListThatFailsSaysSoAndKeepsItsRows)
{
    server.setReply(kList, envelope(followed(40)));
    open();
    ASSERT_TRUE(waitForRows(40));
    ScriptedReply dropped;
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(kList, dropped);
    table()->refreshFooter()->beginRefreshing();
    // A dropped page shows the list's failure toast.
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains("记载失败"); }));
    EXPECT_EQ(table()->numberOfRowsInSection(0), 40);
    // The rows stay, and the footer is Idle again, so another pull-up can be made.
    EXPECT_EQ(table()->refreshFooter()->state(), RefreshComponent::State::Idle);

    // A refused page says nothing and keeps the rows.
    server.setReply(kList, envelope(QJsonValue(), 3, 0, QStringLiteral("拒绝")));
    table()->refreshFooter()->beginRefreshing();
    // The three list requests are the first page, the dropped page and this refused one.
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_FALSE(frame->toastTexts().contains("拒绝"));
    EXPECT_EQ(table()->numberOfRowsInSection(0), 40);
}

} // namespace
