// The itinerary screen: the month shown first and the summary block over calendars ending before,
// at and after the current month, empty and failed calendars, the strip and the pages, the latest
// trip, following and unfollowing.
#include "ItineraryScreen.h"

#include "core/chrome/NoNetworkView.h"
#include "core/navigation/BaseNavigationController.h"
#include "platform/services/LocalShareService.h"
#include "platform/services/ShareContent.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/ManualClock.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"
#include "trails/detail/TraceDetailViewController.h"
#include "trails/itinerary/CalendarCollectionViewCell.h"
#include "trails/itinerary/StarHeadLayout.h"
#include "trails/itinerary/TravelListViewController.h"
#include "trails/itinerary/TravelView.h"
#include "trails/itinerary/TravelViewController.h"

namespace {

// These request names are what the scripted server counts and records.
const QString kCalendar = QStringLiteral("QueryStarJourneyCalendar");
const QString kMonth = QStringLiteral("QueryStarJourney");
const QString kFollow = QStringLiteral("PayOrCancelAttentionStar");

struct OpeningCase
{
    const char* name;
    QStringList months;
    QString shown;
    bool summary;
};

class ItineraryOpeningTest : public ItineraryScreen, public ::testing::WithParamInterface<OpeningCase>
{
};

TEST_P(ItineraryOpeningTest, ShowsTheChosenMonthWithTheSummaryOnlyFromThisMonthOn)
{
    const OpeningCase& row = GetParam();
    // The server's month is 2016-05. The month shown first gets two trips, t0 at 21:30 on the
    // pinned day, which is 20:00 in China, and t1 two days later.
    open(row.months, QStringLiteral("2016-05"), trips(QStringLiteral("t"), { "2016-05-01 21:30:00", "2016-05-03 09:00:00" }));

    EXPECT_EQ(screen->selectedCalendar(), row.shown);
    EXPECT_EQ(screen->hasNewTravel(), row.summary);
    TravelView* content = screen->travelView();
    EXPECT_EQ(content->headBtn() != nullptr, row.summary);
    // The summary block pushes the strip down by 139, and without the summary the strip sits at
    // the top.
    EXPECT_DOUBLE_EQ(content->calendarCollectionView()->top(), row.summary ? 139.0 : 0.0);
    // The page of the month shown, and the strip with that month in its middle.
    const int month = int(row.months.indexOf(row.shown));
    EXPECT_DOUBLE_EQ(content->travelScrollView()->contentOffset().x(), month * content->travelScrollView()->frameWidth());
    EXPECT_DOUBLE_EQ(content->calendarCollectionView()->contentOffset().x(), month * content->calendarCollectionView()->frameWidth() / 3);
    EXPECT_EQ(server.lastRequest(kMonth).params.value(QStringLiteral("holdTime")), row.shown);
    // A month is asked for in one page of up to 1000 trips.
    EXPECT_EQ(server.lastRequest(kMonth).params.value(QStringLiteral("pageSize")), QStringLiteral("1000"));
    EXPECT_EQ(server.lastRequest(kCalendar).params.value(QStringLiteral("starInfoId")), QStringLiteral("s1"));

    // Only the list of a summary reports its latest trip.
    TravelListViewController* list = screen->monthLists().at(month);
    ASSERT_TRUE(waitForMonthLoaded(list));
    EXPECT_EQ(list->travelAry().size(), 2);
    if (row.summary) {
        ASSERT_TRUE(screen->lastTravel());
        EXPECT_EQ(screen->lastTravel()->title, QStringLiteral("t0"));
        // t0 is later on the pinned day, so it shows as today at 21:30.
        EXPECT_EQ(content->dateLab()->text(), QStringLiteral("今天，21:30"));
        EXPECT_EQ(content->titleLab()->text(), QStringLiteral("t0"));
        EXPECT_EQ(content->starLab()->text(), QStringLiteral("甲,乙"));
        // The icons and labels form one centred group, labels on the left.
        EXPECT_DOUBLE_EQ(content->starIcon()->left(), content->addressIcon()->left());
        // The star label sits 6 past the right edge of its icon.
        EXPECT_DOUBLE_EQ(content->starLab()->left(), content->starIcon()->right() + 6);
    } else {
        EXPECT_FALSE(screen->lastTravel());
    }
}

// In "ending after the current month", June is the nearest to May, and it is at or after May, so
// the summary shows.
INSTANTIATE_TEST_SUITE_P(Calendars, ItineraryOpeningTest,
    ::testing::Values(OpeningCase{ "ending before the current month", { "2016-02", "2016-03", "2016-04" }, "2016-04", false },
        OpeningCase{ "ending at the current month", { "2016-03", "2016-04", "2016-05" }, "2016-05", true },
        OpeningCase{ "ending after the current month", { "2016-03", "2016-06", "2016-07" }, "2016-06", true },
        // April is 30 days before May, June 31 days after: the nearer April shows, with the summary.
        OpeningCase{ "a nearer past month", { "2016-04", "2016-06" }, "2016-04", true }),
    RowNamed());

struct FailedCalendarCase
{
    const char* name;
    ScriptedReply reply;
};

class ItineraryFailedCalendarTest : public ItineraryScreen, public ::testing::WithParamInterface<FailedCalendarCase>
{
};

TEST_P(ItineraryFailedCalendarTest, ShowsThePlaceholderWhoseButtonLoadsAgain)
{
    // Queued, so only the first calendar request gets the failing reply.
    server.enqueueReply(kCalendar, GetParam().reply);
    push();
    ASSERT_TRUE(waitUntil([this] { return screen->noNetView() && screen->noNetView()->isVisible(); }));
    EXPECT_TRUE(frame->toastTexts().contains(TravelViewController::failureText()));
    EXPECT_EQ(screen->travelView(), nullptr);
    // Before any calendar is taken, the selected month reads "0" and no month lists exist.
    EXPECT_EQ(screen->selectedCalendar(), QStringLiteral("0"));
    EXPECT_TRUE(screen->monthLists().isEmpty());

    // The reload button then asks again and gets a calendar that works.
    server.setReply(kCalendar, calendar({ "2016-05" }, QStringLiteral("2016-05")));
    screen->noNetView()->reloadNetworkBtnClick();
    ASSERT_TRUE(waitUntil([this] { return screen->travelView() != nullptr; }));
    EXPECT_FALSE(screen->noNetView()->isVisible());
    EXPECT_EQ(screen->monthLists().size(), 1);
    EXPECT_EQ(screen->selectedCalendar(), QStringLiteral("2016-05"));
}

// Four rows: an empty list, a nonzero errorcode even with months, an object in place of a list,
// and a connection dropped before any reply.
INSTANTIATE_TEST_SUITE_P(Replies, ItineraryFailedCalendarTest,
    ::testing::Values(FailedCalendarCase{ "no months", ItineraryScreen::envelope(QJsonArray()) },
        // A refused reply that still carries months is not used.
        FailedCalendarCase{ "refused with months", ItineraryScreen::envelope(QJsonArray{ QJsonObject{ { "holdTime", "2016-05" } } }, 3) },
        FailedCalendarCase{ "not a list", ItineraryScreen::envelope(QJsonObject{ { "holdTime", "2016-05" } }) },
        FailedCalendarCase{ "transport failure", ScriptedReply{ .body = {}, .drop = ScriptedReply::Drop::BeforeReply } }),
    RowNamed());

TEST_F(ItineraryScreen, StripTapsAndPageSwipesShowTheirMonthAndLoadItOnce)
{
    open({ "2016-03", "2016-04", "2016-05" }, QStringLiteral("2016-05"));
    TravelView* content = screen->travelView();
    CollectionView* strip = content->calendarCollectionView();
    ScrollView* pages = content->travelScrollView();
    // Five items: a blank, the three months and another blank.
    ASSERT_EQ(strip->numberOfItemsInSection(0), 5);

    // The blank ends do nothing.
    for (int blank : { 0, 4 }) {
        // Items 0 and 4 are the blank ends.
        tapItemThroughWindow(strip, IndexPath::forItem(blank, 0));
        EXPECT_EQ(screen->selectedCalendar(), QStringLiteral("2016-05"));
    }
    // The second item is the first month.
    tapItemThroughWindow(strip, IndexPath::forItem(1, 0));
    EXPECT_EQ(screen->selectedCalendar(), QStringLiteral("2016-03"));
    EXPECT_DOUBLE_EQ(pages->contentOffset().x(), 0);
    // The second month request; the first one was sent while opening.
    ASSERT_TRUE(server.waitForRequests(kMonth, 2));
    EXPECT_EQ(server.lastRequest(kMonth).params.value(QStringLiteral("holdTime")), QStringLiteral("2016-03"));
    strip->layoutIfNeeded();
    auto* selected = qobject_cast<CalendarCollectionViewCell*>(strip->cellForItemAtIndexPath(IndexPath::forItem(1, 0)));
    ASSERT_NE(selected, nullptr);
    // The selected month's date is drawn in this colour.
    EXPECT_EQ(selected->dateLab()->textColor(), QColor(209, 68, 23));

    // A page swiped to shows its month once it comes to rest; a month shown before is not asked
    // for again.
    swipeThroughWindow(pages, Swipe::Left);
    // The swipe goes from March to April, the second page.
    ASSERT_TRUE(waitUntil([&] { return screen->selectedCalendar() == QStringLiteral("2016-04"); }));
    EXPECT_DOUBLE_EQ(pages->contentOffset().x(), pages->frameWidth());
    ASSERT_TRUE(server.waitForRequests(kMonth, 3));
    swipeThroughWindow(pages, Swipe::Right);
    ASSERT_TRUE(waitUntil([&] { return screen->selectedCalendar() == QStringLiteral("2016-03"); }));
    EXPECT_DOUBLE_EQ(pages->contentOffset().x(), 0);
    ASSERT_TRUE(waitForIdleNetwork());
    // Three requests in all: May on opening, March on the tap and April on the swipe. Going back
    // to March asks for nothing.
    EXPECT_EQ(server.requestCount(kMonth), 3);
    // With the first month selected, the strip rests at its start.
    EXPECT_DOUBLE_EQ(strip->contentOffset().x(), 0);
}

// A month list loads through its pull-down header, which then goes back out of view as on every
// other list: the first month's and one shown later alike, even when the month is in before the
// header has begun to slide into view (the clock held until then).
TEST_F(ItineraryScreen, AMonthListEndsItsFirstLoadWithTheHeaderHidden)
{
    // The clock is manual, so it moves only while endsAtRest steps it.
    ManualClock clock;
    open({ "2016-04", "2016-05" }, QStringLiteral("2016-05"), trips(QStringLiteral("t"), { "2016-05-01 21:30:00" }));
    // Passes when the month has loaded and its table stops moving within a limit of 2000 on the
    // manual clock, with the offset and its minimum at 0 and the header wholly above the top edge.
    const auto endsAtRest = [this, &clock](int month) {
        TravelListViewController* list = screen->monthLists().at(month);
        if (!waitForMonthLoaded(list))
            return false;
        TableView* table = list->travelTabView();
        return clock.advanceUntil([table] { return !table->isMoving(); }, 2000) && table->contentOffset().y() == 0
               && table->minimumContentOffset().y() == 0 && table->refreshHeader()->frame().bottom() <= 0;
    };
    // Index 1 is May, the month that loaded while opening.
    EXPECT_TRUE(endsAtRest(1));
    // Queued before the tap so that April's request gets a trip of its own.
    server.enqueueReply(kMonth, envelope(trips(QStringLiteral("a"), { "2016-04-02 10:00:00" })));
    // The strip's second item is the first month.
    tapItemThroughWindow(screen->travelView()->calendarCollectionView(), IndexPath::forItem(1, 0));
    ASSERT_EQ(screen->selectedCalendar(), QStringLiteral("2016-04"));
    EXPECT_TRUE(endsAtRest(0));
}

TEST_F(ItineraryScreen, TheStripStopsOnTheNearestMonthBoundary)
{
    open({ "2016-03", "2016-04", "2016-05", "2016-06" }, QStringLiteral("2016-05"));
    CollectionView* strip = screen->travelView()->calendarCollectionView();
    auto* layout = static_cast<StarHeadLayout*>(strip->collectionViewLayout());
    // Each strip item is a third of the strip's width.
    const double item = strip->frameWidth() / 3;
    struct Rest
    {
        double at;
        double stop;
    };
    // The strip stops on the nearest whole item. From 0.4 items it goes back to 0, from 0.6 and
    // 1.49 items it stops at 1, and from 2.5 it stops at 3, so a half rounds up.
    for (const Rest& rest : { Rest{ 0.4 * item, 0 }, Rest{ 0.6 * item, item }, Rest{ 1.49 * item, item }, Rest{ 2.5 * item, 3 * item } }) {
        strip->setContentOffset(QPointF(rest.at, 0));
        // Neither the proposed offset nor the speed counts.
        EXPECT_DOUBLE_EQ(layout->targetContentOffsetForProposedContentOffset(QPointF(999, 7), QPointF(5, 0)).x(), rest.stop);
        // The y of the proposed offset is kept.
        EXPECT_DOUBLE_EQ(layout->targetContentOffsetForProposedContentOffset(QPointF(999, 7), QPointF(5, 0)).y(), 7);
    }
}

TEST_F(ItineraryScreen, TheSummaryOpensTheLatestTripOnlyOnceOneIsKnown)
{
    // The first month's list brings nothing: no trip is known.
    open({ "2016-05" }, QStringLiteral("2016-05"));
    ASSERT_TRUE(waitForMonthLoaded(screen->monthLists().first()));
    BaseNavigationController* stack = frame->stack(0);
    // The stack's depth before the tap, compared with its depth after.
    const auto depth = stack->viewControllers().size();
    tapThroughWindow(screen->travelView()->headBtn());
    // With no trip known, a tap on the summary pushes nothing.
    EXPECT_EQ(stack->viewControllers().size(), depth);

    // A pull-down that brings trips reports the latest again; the tap then opens it.
    server.enqueueReply(kMonth, envelope(trips(QStringLiteral("n"), { "2016-05-01 10:00:00", "2016-05-02 09:00:00" })));
    TravelListViewController* list = screen->monthLists().first();
    list->travelTabView()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitUntil([this] { return screen->lastTravel().has_value(); }));
    EXPECT_EQ(screen->travelView()->dateLab()->text(), QStringLiteral("明天，09:00"));
    tapView(screen->travelView()->headBtn());
    ASSERT_TRUE(waitUntil([stack, depth] { return stack->viewControllers().size() == depth + 1; }));
    auto* detail = qobject_cast<TraceDetailViewController*>(stack->topViewController());
    ASSERT_NE(detail, nullptr);
    // The pushed detail is the one for n1.
    EXPECT_EQ(detail->starTrailID(), QStringLiteral("n1"));
}

TEST_F(ItineraryScreen, FollowingFlipsTheBarOnlyOnAnAcceptedReply)
{
    open({ "2016-05" }, QStringLiteral("2016-05"));
    TravelView* content = screen->travelView();
    Button* button = content->attentionBtn();
    ASSERT_TRUE(waitUntil([content] { return content->bottomView()->top() < content->frameHeight(); }));
    // The bar starts as "follow" followed by the star's name.
    EXPECT_EQ(button->attributedTitle()->text(), QStringLiteral("+关注  林一"));
    // The share link comes from the follow-state reply scripted in SetUp.
    EXPECT_EQ(screen->shareURL(), QStringLiteral("http://share.example/i/s1"));

    struct Step
    {
        const char* name;
        ScriptedReply reply;
        QString title;
        bool toast;
    };
    // The steps run in order on one screen. The follow step flips the bar. The refused reply keeps
    // it as it is with no toast, and the body cut off mid-way keeps it too but shows a toast. The
    // unfollow step then flips it back.
    const Step steps[] = {
        { "follow", envelope(QJsonValue()), QStringLiteral("取消关注  林一"), false },
        { "refused", envelope(QJsonValue(), 2), QStringLiteral("取消关注  林一"), false },
        { "failed", ScriptedReply{ .body = "{\"errorcode\":0,\"datastr\":null}", .drop = ScriptedReply::Drop::MidBody },
            QStringLiteral("取消关注  林一"), true },
        { "unfollow", envelope(QJsonValue()), QStringLiteral("+关注  林一"), false },
    };
    // Counts all follow requests sent so far, since the server's count keeps growing across the
    // steps.
    int sent = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        server.enqueueReply(kFollow, step.reply);
        // The toasts seen before the tap, so that only new ones count.
        const QStringList toastsBefore = frame->toastTexts();
        tapThroughWindow(button);
        ASSERT_TRUE(server.waitForRequests(kFollow, ++sent));
        ASSERT_TRUE(waitForIdleNetwork());
        if (step.toast)
            ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().size() > toastsBefore.size(); }));
        else
            EXPECT_EQ(frame->toastTexts(), toastsBefore);
        EXPECT_EQ(button->attributedTitle()->text(), step.title);
    }
    // The last follow request carries the logged-in user, the star and the session from logIn.
    const QMap<QString, QString> params = server.lastRequest(kFollow).params;
    EXPECT_EQ(params.value(QStringLiteral("userId")), QStringLiteral("u1"));
    EXPECT_EQ(params.value(QStringLiteral("starInfoId")), QStringLiteral("s1"));
    EXPECT_EQ(params.value(QStringLiteral("se")), QStringLiteral("SESSION-TOKEN"));
}

TEST_F(ItineraryScreen, AFailedFollowStateLeavesTheBarHidden)
{
    // A refused follow state is not used, even though it says the star is followed and carries a
    // link.
    server.setEnvelope(QStringLiteral("QueryIsFocusedStar"), 2, QJsonObject{ { "isFocused", 1 }, { "shareUrl", "http://x.example/" } });
    open({ "2016-05" }, QStringLiteral("2016-05"));
    // The bar stays at the view's bottom edge, out of view.
    EXPECT_DOUBLE_EQ(screen->travelView()->bottomView()->top(), screen->travelView()->frameHeight());
    EXPECT_TRUE(screen->shareURL().isEmpty());
}

TEST_F(ItineraryScreen, SharingSendsTheItineraryWithTheFollowStatesLink)
{
    // Reset both here and at the end, so no sheet or content is carried from one test to another.
    auto* share = static_cast<LocalShareService*>(ShareService::shared());
    share->reset();
    server.setEnvelope(QStringLiteral("UserShare"), 0);
    open({ "2016-05" }, QStringLiteral("2016-05"));
    // The first right bar button opens the share sheet.
    tapThroughWindow(screen->navigationItem()->rightBarButtonItems().value(0));
    ASSERT_TRUE(waitUntil([share] { return share->shownShareSheet() != nullptr; }));
    // The shared title is the star's name followed by "的最新行程".
    EXPECT_EQ(share->defaultContent().title(), QStringLiteral("林一的最新行程"));
    EXPECT_EQ(share->defaultContent().urlResource(), QStringLiteral("http://share.example/i/s1"));
    ASSERT_TRUE(share->chooseTarget(ShareContent::kWeChatSession));
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserShare"), 1));
    // After a share target is chosen, the share is reported with type "10" and the star's id.
    EXPECT_EQ(server.lastRequest(QStringLiteral("UserShare")).params.value(QStringLiteral("type")), QStringLiteral("10"));
    EXPECT_EQ(server.lastRequest(QStringLiteral("UserShare")).params.value(QStringLiteral("contentId")), QStringLiteral("s1"));
    share->reset();
}

} // namespace
