// The live list: paging by ten, the placeholder and its reload, the rows' tags and subscribe
// buttons, subscribing from a row and a subscription changed inside a room, and records reloaded
// before or after a confirmed subscription.
#include "LiveRoomScreen.h"

#include "core/chrome/NoNetworkView.h"
#include "core/navigation/BaseNavigationController.h"
#include "live/UserLiveDetailViewController.h"
#include "live/list/LiveCell.h"
#include "live/list/LiveViewController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/WaitUntil.h"

namespace {

// Request name for one page of the list.
const QString kList = QStringLiteral("QueryStarTrailLiveList");
// One request name serves both subscribing and cancelling. The server flips the room's state, and
// no direction is sent.
const QString kSubscribe = QStringLiteral("AddLiveSubOrCancel");

// Builds one list record. An empty title becomes a numbered one, and isSubscibe, the key spelled
// as the server sends it, is 1 or 0.
QJsonObject liveRoom(int id, int state, bool subscribed = false, const QString& title = {})
{
    return QJsonObject{ { "liveInfoId", id }, { "title", title.isEmpty() ? QStringLiteral("直播%1").arg(id) : title }, { "img", "" }, { "type", 0 },
        { "city", "上海" }, { "startTime", "05-01 20:00" }, { "state", state }, { "isSubscibe", subscribed ? 1 : 0 } };
}

// HTTP 500. The list treats it as a transport failure and shows the network notice.
ScriptedReply serverError()
{
    ScriptedReply reply;
    reply.status = 500;
    return reply;
}

// Builds count records with consecutive ids from first, all in one state. For example, rooms(2,
// 11) gives ids 11 and 12.
QJsonArray rooms(int count, int first = 1, int state = 1)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(liveRoom(first + i, state));
    return list;
}

class LiveListTest : public LiveRoomScreen
{
protected:
    // The list is pushed on the first tab's stack and held in a QPointer, so tests can see whether
    // it survives.
    LiveViewController* openList()
    {
        auto* list = new LiveViewController;
        list->setHidesBottomBarWhenPushed(true);
        this->list = list;
        frame->stack(0)->pushViewController(list, false);
        // Touching view() makes the list build its view here, before the caller waits for the
        // first page.
        list->view();
        return list;
    }
    // Opens the list and waits for its first page to be answered.
    LiveViewController* openAnswered()
    {
        LiveViewController* shown = openList();
        // Uses EXPECT rather than ASSERT because the helper returns a value. A missing answer
        // still fails the test, and the list is still returned.
        EXPECT_TRUE(waitForAnswered(kList, 1));
        return shown;
    }
    LiveCell* row(int index) const
    {
        // Laid out before the scroll so the scroll uses the current rows, and laid out again so
        // the row's cell exists.
        list->liveTabView()->layoutIfNeeded();
        list->liveTabView()->scrollToRowAtIndexPath(IndexPath(0, index), TableView::ScrollPosition::None, false);
        list->liveTabView()->layoutIfNeeded();
        // Returns null for a row that has no cell or whose cell is not a LiveCell.
        return qobject_cast<LiveCell*>(list->liveTabView()->cellForRowAtIndexPath(IndexPath(0, index)));
    }
    // The held records' liveInfoID values in order, so that tests can compare whole pages at once.
    QStringList ids() const
    {
        QStringList all;
        for (const LiveModel& room : list->liveAry())
            all << room.liveInfoID;
        return all;
    }
    RefreshComponent::State footerState() const { return list->liveTabView()->refreshFooter()->state(); }
    // Lets the spinner's fades and the toasts (2 s) run out, so that a tap reaches what lies under
    // their panels.
    void settleHud() { clock.advance(3000); }
    // A placeholder that was never made counts as not shown.
    bool placeholderShows() const { return list->noNetView() && !list->noNetView()->isHidden(); }

    QPointer<LiveViewController> list;
};

TEST_F(LiveListTest, AShortFirstPageShowsItsRowsAndEndsThePaging)
{
    server.setReply(kList, envelope(rooms(3)));
    openAnswered();
    const RecordedRequest asked = server.lastRequest(kList);
    EXPECT_EQ(asked.params.value("startRow"), QStringLiteral("0"));
    EXPECT_EQ(asked.params.value("pageSize"), QStringLiteral("10"));
    EXPECT_EQ(asked.params.value("se"), QStringLiteral("SESSION-TOKEN"));
    EXPECT_EQ(ids(), (QStringList{ "1", "2", "3" }));
    EXPECT_EQ(list->liveTabView()->numberOfRowsInSection(0), 3);
    // Three rows are fewer than the page size of 10, so the footer stops paging at once.
    EXPECT_EQ(footerState(), RefreshComponent::State::NoMoreData);
    EXPECT_FALSE(placeholderShows());
    EXPECT_FALSE(hudShowsOnceSettled());

    // The cover is 200 high at a width of 375 and scales with the width, and the row adds 67 below
    // it. At 375 a row is 267 high; at 320 the cover is about 170.7 high.
    const double cover = Screen::width() * 200 / 375;
    EXPECT_DOUBLE_EQ(list->liveTabView()->rectForRowAtIndexPath(IndexPath(0, 1)).height(), cover + 67);
    LiveCell* first = row(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->imgView()->frame(), QRectF(0, 0, Screen::width(), cover));
    // The subscribe button is 40 by 24, 10 from the right edge and 30 from the top.
    EXPECT_EQ(first->rssBtn()->frame(), QRectF(Screen::width() - 50, 30, 40, 24));
    // The address runs from x 128 to 10 short of the button, so its width is the screen width
    // minus 188, which is 187 at 375.
    EXPECT_EQ(first->addressLab()->frame(), QRectF(128, 30, Screen::width() - 50 - 10 - 128, 24));
    // The tag's pointed end keeps its width however the picture is stretched.
    EXPECT_DOUBLE_EQ(first->tagImgView()->capInsets().right, 20);
    EXPECT_DOUBLE_EQ(first->tagImgView()->capInsets().left, 0);
}

TEST_F(LiveListTest, AFullPageLetsThePullUpAskFromTheRowsHeld)
{
    server.enqueueReply(kList, envelope(rooms(10)));
    openAnswered();
    // A full page of 10 leaves paging on.
    EXPECT_NE(footerState(), RefreshComponent::State::NoMoreData);

    server.enqueueReply(kList, envelope(rooms(2, 11)));
    list->liveTabView()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(waitForAnswered(kList, 2));
    // The next page starts from the 10 rows held. Its 2 rows bring the list to 12, and because 2
    // is fewer than 10 the paging ends.
    EXPECT_EQ(server.lastRequest(kList).params.value("startRow"), QStringLiteral("10"));
    EXPECT_EQ(list->liveAry().size(), 12);
    EXPECT_EQ(footerState(), RefreshComponent::State::NoMoreData);

    // A pull-down with rooms replaces the rows; one with none keeps them.
    server.enqueueReply(kList, envelope(rooms(2, 50)));
    list->liveTabView()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitForAnswered(kList, 3));
    EXPECT_EQ(server.lastRequest(kList).params.value("startRow"), QStringLiteral("0"));
    EXPECT_EQ(ids(), (QStringList{ "50", "51" }));
    server.enqueueReply(kList, envelope(QJsonArray()));
    list->liveTabView()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitForAnswered(kList, 4));
    // An empty pull-down keeps ids 50 and 51, and no placeholder shows because rows remain.
    EXPECT_EQ(ids(), (QStringList{ "50", "51" }));
    EXPECT_FALSE(placeholderShows());
}

struct EmptyCase
{
    const char* name;
    ScriptedReply reply;
    const char* toast; // nullptr: none
};

class LiveListEmptyTest : public LiveListTest, public ::testing::WithParamInterface<EmptyCase>
{
};

// Four replies give a first page with no rows: an empty array, no payload, a refusal whose three
// rooms are ignored, and a 500. Only the 500 shows a toast.
TEST_P(LiveListEmptyTest, AnEmptyListShowsThePlaceholderWhoseButtonReloads)
{
    const EmptyCase& c = GetParam();
    server.enqueueReply(kList, c.reply);
    openAnswered();
    EXPECT_TRUE(waitUntil([this] { return placeholderShows(); }));
    EXPECT_FALSE(hudShowsOnceSettled());
    if (c.toast) {
        EXPECT_TRUE(toasts().contains(QString::fromUtf8(c.toast)));
    } else {
        EXPECT_TRUE(toasts().isEmpty());
    }

    server.enqueueReply(kList, envelope(rooms(1)));
    // Lets the spinner and the toast panels clear, so the tap reaches the reload button under
    // them.
    settleHud();
    tapView(list->noNetView()->reloadBtn());
    // The reload shows the spinner until its page is answered.
    EXPECT_TRUE(hudShows());
    ASSERT_TRUE(waitForAnswered(kList, 2));
    EXPECT_EQ(server.lastRequest(kList).params.value("startRow"), QStringLiteral("0"));
    EXPECT_EQ(ids(), QStringList{ "1" });
    EXPECT_FALSE(placeholderShows());
    EXPECT_FALSE(hudShowsOnceSettled());
}

INSTANTIATE_TEST_SUITE_P(Replies, LiveListEmptyTest,
    ::testing::Values(EmptyCase{ "NoRooms", LiveRoomScreen::envelope(QJsonArray()), nullptr },
        EmptyCase{ "NoPayload", LiveRoomScreen::envelope(QJsonValue()), nullptr },
        EmptyCase{ "Refused", LiveRoomScreen::envelope(rooms(3), 2, "不行"), nullptr }, EmptyCase{ "ServerError", serverError(), "网络不太稳定哟~" }),
    [](const ::testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.name); });

TEST_F(LiveListTest, ALaterFailureKeepsTheRowsAndARefusedFullPageLeavesPagingOn)
{
    server.enqueueReply(kList, envelope(rooms(10)));
    openAnswered();
    server.enqueueReply(kList, serverError());
    list->liveTabView()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(waitForAnswered(kList, 2));
    // A failed next page keeps the 10 rows already held.
    EXPECT_EQ(list->liveAry().size(), 10);
    EXPECT_TRUE(toasts().contains(QStringLiteral("网络不太稳定哟~")));
    // After a failure the paging stays on, so the user can pull up again.
    EXPECT_NE(footerState(), RefreshComponent::State::NoMoreData);

    // A refusal shows nothing and keeps the rows; its payload's length alone decides the paging.
    server.enqueueReply(kList, envelope(rooms(10, 20), 3, "不行"));
    list->liveTabView()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(waitForAnswered(kList, 3));
    EXPECT_EQ(list->liveAry().size(), 10);
    EXPECT_NE(footerState(), RefreshComponent::State::NoMoreData);
    // A refusal with 9 rooms is still shorter than a page, so the paging ends even though no row
    // is added.
    server.enqueueReply(kList, envelope(rooms(9, 20), 3, "不行"));
    list->liveTabView()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(waitForAnswered(kList, 4));
    EXPECT_EQ(list->liveAry().size(), 10);
    EXPECT_EQ(footerState(), RefreshComponent::State::NoMoreData);
}

struct TagCase
{
    const char* name;
    int state;
    const char* picture;
    const char* text;
    // Whether the row's subscribe button is visible for this state.
    bool subscribeShown;
};

class LiveListTagTest : public LiveListTest, public ::testing::WithParamInterface<TagCase>
{
};

TEST_P(LiveListTagTest, TheStateGivesTheTagAndOnlyAnUpcomingRoomOffersSubscribing)
{
    const TagCase& c = GetParam();
    // The row first shows another state, so that a reused row is seen to change.
    QJsonArray list{ liveRoom(1, c.state == 0 ? 1 : 0, true, QStringLiteral("<b>见面会</b>")) };
    server.enqueueReply(kList, envelope(list));
    openAnswered();
    ASSERT_NE(row(0), nullptr);
    // A title that contains markup is shown as literal text.
    EXPECT_EQ(row(0)->titleLab()->text(), QStringLiteral("<b>见面会</b>"));

    // The same id is loaded again in the state under test through a pull-down, so the reused cell
    // has to repaint.
    server.enqueueReply(kList, envelope(QJsonArray{ liveRoom(1, c.state, true) }));
    this->list->liveTabView()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitForAnswered(kList, 2));
    LiveCell* cell = row(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->tagLab()->text(), QString::fromUtf8(c.text));
    // Compared through toImage, so the tag must show the very picture the library gives for that
    // name.
    EXPECT_EQ(cell->tagImgView()->image().toImage(), ImageLibrary::named(QString::fromUtf8(c.picture)).toImage());
    EXPECT_EQ(!cell->rssBtn()->isHidden(), c.subscribeShown);
    // Both loads mark the room subscribed, so the button is selected whether it is shown or
    // hidden.
    EXPECT_TRUE(cell->rssBtn()->isSelected());
    EXPECT_EQ(cell->dateLab()->text(), QStringLiteral("05-01 20:00"));
    EXPECT_EQ(cell->addressLab()->text(), QStringLiteral("上海"));
}

INSTANTIATE_TEST_SUITE_P(States, LiveListTagTest,
    ::testing::Values(TagCase{ "Upcoming", 0, "live_notice.png", "预告", true }, TagCase{ "Live", 1, "live_ing.png", "正在直播", false },
        TagCase{ "Replay", 2, "live_playback.png", "回放", false }, TagCase{ "Unknown", 7, "live_playback.png", "回放", false }),
    [](const ::testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

struct RowSubscribeCase
{
    const char* name;
    bool subscribed;
    ScriptedReply reply;
    // Whether the reply flips the row's subscription; only a confirmed envelope does.
    bool turns;
    const char* toast; // nullptr: none
};

class LiveListSubscribeTest : public LiveListTest, public ::testing::WithParamInterface<RowSubscribeCase>
{
};

TEST_P(LiveListSubscribeTest, OnlyAConfirmedReplyTurnsTheRow)
{
    const RowSubscribeCase& c = GetParam();
    server.setReply(kList, envelope(QJsonArray{ liveRoom(5, 1), liveRoom(6, 0, c.subscribed) }));
    server.setReply(kSubscribe, c.reply);
    openAnswered();
    LiveCell* cell = row(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->rssBtn()->tag(), 101);
    tapView(cell->rssBtn());
    EXPECT_TRUE(hudShows());
    ASSERT_TRUE(waitForAnswered(kSubscribe, 1));
    EXPECT_EQ(server.lastRequest(kSubscribe).params.value("liveInfoId"), QStringLiteral("6"));
    EXPECT_FALSE(hudShowsOnceSettled());
    ASSERT_TRUE(list);
    // For example, a row that was not subscribed and turns ends subscribed; a refusal leaves it as
    // it was.
    const bool now = c.turns ? !c.subscribed : c.subscribed;
    // The model keeps the state as the string "1" or "0".
    EXPECT_EQ(list->liveAry().at(1).isSubscibe, QString::number(int(now)));
    EXPECT_EQ(row(1)->rssBtn()->isSelected(), now);
    if (c.toast) {
        EXPECT_TRUE(toasts().contains(QString::fromUtf8(c.toast)));
    } else {
        EXPECT_TRUE(toasts().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, LiveListSubscribeTest,
    ::testing::Values(RowSubscribeCase{ "Subscribes", false, LiveRoomScreen::envelope(QJsonValue()), true, nullptr },
        RowSubscribeCase{ "Unsubscribes", true, LiveRoomScreen::envelope(QJsonValue()), true, nullptr },
        RowSubscribeCase{ "RefusedSubscribe", false, LiveRoomScreen::envelope(QJsonValue(), 2, "x"), false, "订阅失败~" },
        RowSubscribeCase{ "RefusedUnsubscribe", true, LiveRoomScreen::envelope(QJsonValue(), 2, "x"), false, "取消订阅失败~" },
        RowSubscribeCase{ "TransportFailure", false, serverError(), false, "网络不太稳定哟~" }),
    [](const ::testing::TestParamInfo<RowSubscribeCase>& info) { return std::string(info.param.name); });

TEST_F(LiveListTest, ASubscriptionChangedInsideTheRoomShowsInItsRow)
{
    server.setReply(kList, envelope(QJsonArray{ liveRoom(9, 0, false) }));
    server.setReply(kSubscribe, envelope(QJsonValue()));
    openAnswered();
    tapView(row(0)->rssBtn());
    ASSERT_TRUE(waitForAnswered(kSubscribe, 1));
    EXPECT_TRUE(row(0)->rssBtn()->isSelected());
    // Lets the toast and spinner clear before the next tap.
    settleHud();

    // The room loads subscribed and is unsubscribed there.
    server.setReply(QStringLiteral("QueryLiveDetail"), envelope(room(0, { { "isSubscibe", 1 } })));
    tapRow(list->liveTabView(), 0);
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<UserLiveDetailViewController*>(frame->stack(0)->topViewController()); }));
    // The fixture's screen is pointed at the room reached by tapping the row.
    screen = qobject_cast<UserLiveDetailViewController*>(frame->stack(0)->topViewController());
    EXPECT_EQ(screen->liveID(), QStringLiteral("9"));
    // Waits for the detail to arrive with the room shown as subscribed before tapping it off.
    ASSERT_TRUE(waitUntil([this] { return screen->rssBtn() && screen->rssBtn()->isSelected(); }));
    settleHud();
    tapView(screen->rssBtn());
    ASSERT_TRUE(waitForAnswered(kSubscribe, 2));
    // Popped without animation, and row(0) is fetched anew so it reflects the change made inside
    // the room.
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([this] { return frame->stack(0)->topViewController() == list; }));
    EXPECT_EQ(list->liveAry().at(0).isSubscibe, QStringLiteral("0"));
    EXPECT_FALSE(row(0)->rssBtn()->isSelected());
    // The normal-state image shows that the button is drawn as not subscribed, not merely
    // deselected.
    EXPECT_EQ(row(0)->rssBtn()->image(Button::Normal).toImage(), ImageLibrary::named(QStringLiteral("live_subscribe.png")).toImage());
}

// The list and the room show the one subscription of a room: a tap on either while the other's
// request is held by the server sends nothing, and both end showing what the server holds.
struct SharedSubscriptionRow
{
    const char* name;
    // Whether the first tap is made inside the room, with the second made on the list row.
    bool roomFirst;
};

class LiveSharedSubscriptionTest : public LiveListTest, public ::testing::WithParamInterface<SharedSubscriptionRow>
{
protected:
    // Returns null instead of asserting, so the caller's ASSERT_TRUE stops the test when the room
    // or its button never appears.
    UserLiveDetailViewController* openRoom()
    {
        tapRow(list->liveTabView(), 0);
        if (!waitUntil([this] { return qobject_cast<UserLiveDetailViewController*>(frame->stack(0)->topViewController()); }))
            return nullptr;
        screen = qobject_cast<UserLiveDetailViewController*>(frame->stack(0)->topViewController());
        // The button comes with the detail; the subscription's held reply may still be on its way.
        if (!waitUntil([this] { return screen->rssBtn() != nullptr; }))
            return nullptr;
        // The push has slid the room in.
        settleHud();
        return screen;
    }
};

TEST_P(LiveSharedSubscriptionTest, OneRequestForTheRoomAndBothButtonsAgreeWithTheServer)
{
    const bool roomFirst = GetParam().roomFirst;
    server.setReply(kList, envelope(QJsonArray{ liveRoom(9, 0, false) }));
    openAnswered();
    // Held long enough for the other screen to be reached and tapped.
    server.setReply(kSubscribe, ScriptedReply{ .body = envelope(QJsonValue()).body, .delayMs = 3000 });

    if (roomFirst) {
        server.setReply(QStringLiteral("QueryLiveDetail"), envelope(room(0, { { "isSubscibe", 0 } })));
        ASSERT_TRUE(openRoom());
        tapView(screen->rssBtn());
        // Only the request is awaited, so its reply is still held when the list is tapped.
        ASSERT_TRUE(server.waitForRequests(kSubscribe, 1));
        frame->stack(0)->popViewControllerAnimated(false);
        ASSERT_TRUE(waitUntil([this] { return frame->stack(0)->topViewController() == list; }));
        ASSERT_EQ(list->liveAry().at(0).isSubscibe, QStringLiteral("0")) << "the reply was to be held still";
        tapView(row(0)->rssBtn());
    } else {
        tapView(row(0)->rssBtn());
        ASSERT_TRUE(server.waitForRequests(kSubscribe, 1));
        // The server took the subscription before the detail was asked for: the room shows it.
        server.setReply(QStringLiteral("QueryLiveDetail"), envelope(room(0, { { "isSubscibe", 1 } })));
        ASSERT_TRUE(openRoom());
        EXPECT_TRUE(screen->rssBtn()->isSelected());
        ASSERT_EQ(list->liveAry().at(0).isSubscibe, QStringLiteral("0")) << "the reply was to be held still";
        tapView(screen->rssBtn());
    }
    // Awaits the first answer only. The requestCount check after the network goes idle shows that
    // the second tap sent nothing.
    ASSERT_TRUE(waitForAnswered(kSubscribe, 1));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kSubscribe), 1);

    // One request: the server holds the room subscribed.
    if (!roomFirst) {
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->rssBtn()->isSelected());
        EXPECT_EQ(screen->detailModel()->isSubscibe, QStringLiteral("1"));
        frame->stack(0)->popViewControllerAnimated(false);
        ASSERT_TRUE(waitUntil([this] { return frame->stack(0)->topViewController() == list; }));
    }
    // Both the list record and its button end showing the subscription the server holds.
    EXPECT_EQ(list->liveAry().at(0).isSubscibe, QStringLiteral("1"));
    EXPECT_TRUE(row(0)->rssBtn()->isSelected());
    EXPECT_FALSE(hudShowsOnceSettled());
}

INSTANTIATE_TEST_SUITE_P(Screens, LiveSharedSubscriptionTest,
    ::testing::Values(SharedSubscriptionRow{ "ListThenRoom", false }, SharedSubscriptionRow{ "RoomThenList", true }),
    [](const ::testing::TestParamInfo<SharedSubscriptionRow>& info) { return std::string(info.param.name); });

// Records loaded after a confirmed subscription show it themselves: the switch does not turn them
// again. Here the list sits in the second tab beside a room in the first, whose detail failed at
// first and is loaded once the subscription has been confirmed.
TEST_F(LiveListTest, RecordsAskedAfterAConfirmedSubscriptionShowItAndAreNotTurnedAgain)
{
    server.setReply(kSubscribe, envelope(QJsonValue()));
    // Only the first detail request fails, so the room shows its placeholder until it is reloaded.
    server.enqueueReply(QStringLiteral("QueryLiveDetail"), serverError());
    push(room(0, { { "isSubscibe", 1 } }));
    ASSERT_TRUE(waitUntil([this] { return screen && screen->noNetView() && !screen->noNetView()->isHidden(); }));

    // The list opens in the second tab, so the room stays on the first tab's stack underneath.
    frame->tabs()->setSelectedIndex(1);
    server.setReply(kList, envelope(QJsonArray{ liveRoom(9, 0, false) }));
    auto* shown = new LiveViewController;
    list = shown;
    frame->stack(1)->pushViewController(shown, false);
    ASSERT_TRUE(waitForAnswered(kList, 1));
    settleHud();
    tapView(row(0)->rssBtn());
    ASSERT_TRUE(waitForAnswered(kSubscribe, 1));
    ASSERT_EQ(list->liveAry().at(0).isSubscibe, QStringLiteral("1"));
    settleHud();

    // The reloaded record already says subscribed. It must stay 1 and not be flipped back to 0.
    server.setReply(kList, envelope(QJsonArray{ liveRoom(9, 0, true) }));
    list->liveTabView()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitForAnswered(kList, 2));
    EXPECT_EQ(list->liveAry().at(0).isSubscibe, QStringLiteral("1"));
    EXPECT_TRUE(row(0)->rssBtn()->isSelected());

    frame->tabs()->setSelectedIndex(0);
    settleHud();
    ASSERT_TRUE(screen);
    // The detail reloaded after the confirmation shows the subscription as it came, and no second
    // subscribe request is made.
    tapView(screen->noNetView()->reloadBtn());
    ASSERT_TRUE(waitForAnswered(QStringLiteral("QueryLiveDetail"), 2));
    ASSERT_TRUE(screen->rssBtn());
    EXPECT_TRUE(screen->rssBtn()->isSelected());
    EXPECT_EQ(screen->detailModel()->isSubscibe, QStringLiteral("1"));
    EXPECT_EQ(list->liveAry().at(0).isSubscibe, QStringLiteral("1"));
    EXPECT_EQ(server.requestCount(kSubscribe), 1);
}

// Records asked for before the subscription was confirmed, and landing after it, do not show it:
// the switch turns them once.
TEST_F(LiveListTest, RecordsAskedBeforeAConfirmedSubscriptionAreTurnedOnceTheyLand)
{
    server.setReply(kList, envelope(QJsonArray{ liveRoom(9, 0, false) }));
    server.setReply(kSubscribe, envelope(QJsonValue()));
    openAnswered();
    settleHud();

    // The same unsubscribed record, answered after a second, so the reload is still in flight when
    // the button is tapped.
    server.setReply(kList, ScriptedReply{ .body = envelope(QJsonArray{ liveRoom(9, 0, false) }).body, .delayMs = 1000 });
    list->liveTabView()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    tapView(row(0)->rssBtn());
    ASSERT_TRUE(waitUntil([this] { return list->liveAry().at(0).isSubscibe == QStringLiteral("1"); }));
    // A guard: if the reload has already landed, the test would not show the order it is meant to
    // check.
    ASSERT_EQ(list->liveTabView()->refreshHeader()->state(), RefreshComponent::State::Refreshing) << "the reload was to land after";

    ASSERT_TRUE(waitForAnswered(kList, 2));
    EXPECT_NE(list->liveTabView()->refreshHeader()->state(), RefreshComponent::State::Refreshing);
    // The record was asked for before the confirmation and arrived with 0, so it is turned to 1
    // once it lands.
    EXPECT_EQ(list->liveAry().at(0).isSubscibe, QStringLiteral("1"));
    EXPECT_TRUE(row(0)->rssBtn()->isSelected());
    // The turn happens on the list's side: the server still saw only one subscribe request.
    EXPECT_EQ(server.requestCount(kSubscribe), 1);
}

} // namespace
