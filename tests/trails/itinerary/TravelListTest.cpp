// A month list: its rows, the latest trip it reports and the delegate that may have gone.
#include "ItineraryScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "platform/foundation/WallClock.h"
#include "platform/services/LocalUsageAnalytics.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Label.h"
#include "support/RecordingAnalytics.h"
#include "support/WaitUntil.h"
#include "trails/itinerary/TravelCell.h"
#include "trails/itinerary/TravelListViewController.h"

namespace {

// Name of the query whose replies the server scripts; each enqueued reply answers one month
// request, in order.
const QString kMonth = QStringLiteral("QueryStarJourney");

// Keeps every trip title the list reports, one entry per call, so a test can count calls as well
// as check titles.
class ReportingDelegate : public QObject, public TravelListViewControllerDelegate
{
public:
    // Appends rather than overwrites, so a repeated report shows up as a second entry.
    void travelListViewControllerGetFirstTravel(TravelListViewController* list, const StarTravelModel& travel) override { reported << travel.title; }
    QStringList reported;
};

// Records the page events instead of timing them.
class TravelListTest : public ItineraryScreen
{
protected:
    // Builds a list for one star and one month and pushes it without animation onto the first
    // stack. A reply enqueued before this call is there for the month request the list makes.
    TravelListViewController* pushList()
    {
        auto* list = new TravelListViewController;
        list->setStarID(QStringLiteral("s1"));
        // This month string comes back as the request's holdTime parameter, which the first test
        // checks.
        list->setHoldTime(QStringLiteral("2016-05"));
        frame->stack(0)->pushViewController(list, false);
        return list;
    }
};

TEST_F(TravelListTest, RowsShowTheTripsAndTheDelegateHearsTheLatest)
{
    // 2016-05-10 12:00 in China.
    WallClock::setNowForTesting(QDateTime(QDate(2016, 5, 10), QTime(4, 0), Qt::UTC));
    // Four trips in the month, each listing the same five names. The fixed clock falls between the
    // second and third trips, and the delegate expects "m2", the third of them.
    server.enqueueReply(
        kMonth, envelope(trips(QStringLiteral("m"), { "2016-05-01 10:00:00", "2016-05-08 19:30:00", "2016-05-12 20:00:00", "2016-05-20 09:00:00" },
                    QStringLiteral("甲,乙,丙,丁,戊"))));
    ReportingDelegate delegate;
    TravelListViewController* list = pushList();
    // The delegate is set after the push but before the load is waited on, and it still gets the
    // report.
    list->setDelegate(&delegate);
    ASSERT_TRUE(waitForMonthLoaded(list));
    // The report is waited on separately, because the month counting as loaded does not mean the
    // delegate has been called.
    ASSERT_TRUE(waitUntil([&delegate] { return !delegate.reported.isEmpty(); }));
    EXPECT_EQ(delegate.reported, QStringList{ QStringLiteral("m2") });
    // The first page is asked for from row zero.
    EXPECT_EQ(server.lastRequest(kMonth).params.value(QStringLiteral("startRow")), QStringLiteral("0"));
    EXPECT_EQ(server.lastRequest(kMonth).params.value(QStringLiteral("holdTime")), QStringLiteral("2016-05"));

    TableView* table = list->travelTabView();
    // Past trips get rows too: all four trips are listed, not only those after the clock.
    ASSERT_EQ(table->numberOfRowsInSection(0), 4);
    // Layout runs first so that the first row has a cell to fetch.
    table->layoutIfNeeded();
    auto* first = qobject_cast<TravelCell*>(table->cellForRowAtIndexPath(IndexPath(0, 0)));
    ASSERT_NE(first, nullptr);
    // The date label shows the weekday, then the date.
    EXPECT_EQ(first->dateLab()->text(), QStringLiteral("周日 2016-05-01"));
    // With five names, the label shows the first three and then the total.
    EXPECT_EQ(first->starLab()->text(), QStringLiteral("甲,乙,丙等共5位"));
    EXPECT_EQ(first->addressLab()->text(), QStringLiteral("上海市"));
}

// An empty first load gives no rows and no report. A refresh then brings one trip, and a third
// request is dropped. The row stays, and two reports are counted in all.
TEST_F(TravelListTest, AFailedRefreshKeepsTheRowsAndReportsNothingWhileEmpty)
{
    server.enqueueReply(kMonth, envelope(QJsonArray()));
    ReportingDelegate delegate;
    TravelListViewController* list = pushList();
    list->setDelegate(&delegate);
    ASSERT_TRUE(waitForMonthLoaded(list));
    EXPECT_EQ(list->travelTabView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(delegate.reported.isEmpty());

    server.enqueueReply(kMonth, envelope(trips(QStringLiteral("a"), { "2016-05-01 10:00:00" })));
    list->travelTabView()->refreshHeader()->beginRefreshing();
    // The array reaching one trip shows that the refresh reply was applied.
    ASSERT_TRUE(waitUntil([list] { return list->travelAry().size() == 1; }));
    ASSERT_TRUE(waitForMonthLoaded(list));
    // The connection is dropped before any reply, so this refresh fails.
    server.enqueueReply(kMonth, ScriptedReply{ .body = {}, .drop = ScriptedReply::Drop::BeforeReply });
    list->travelTabView()->refreshHeader()->beginRefreshing();
    // There are three requests: the first load, the refresh that worked and the refresh that
    // failed.
    ASSERT_TRUE(server.waitForRequests(kMonth, 3));
    // Waiting for the network to go quiet lets the dropped request finish failing before the rows
    // are checked.
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForMonthLoaded(list));
    EXPECT_EQ(list->travelTabView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(delegate.reported.size(), 2);
}

TEST_F(TravelListTest, ADelegateThatHasGoneIsNeverCalled)
{
    // The reply is held back 200 ms so the delegate can be destroyed while the request is still
    // out.
    ScriptedReply slow = envelope(trips(QStringLiteral("g"), { "2016-05-01 10:00:00" }));
    slow.delayMs = 200;
    server.enqueueReply(kMonth, slow);
    auto delegate = std::make_unique<ReportingDelegate>();
    TravelListViewController* list = pushList();
    list->setDelegate(delegate.get());
    // Destroying the delegate only after the request has gone out places it mid-request.
    ASSERT_TRUE(server.waitForRequests(kMonth, 1));
    delegate.reset();
    // The list's delegate reads null as soon as the delegate object is destroyed, before the reply
    // arrives.
    EXPECT_EQ(list->delegate(), nullptr);
    // Without a delegate, the list still fills its one row.
    ASSERT_TRUE(waitUntil([list] { return list->travelAry().size() == 1; }));
}

TEST_F(TravelListTest, TheListTellsTheAnalyticsWhenItShowsAndGoes)
{
    // The test keeps this pointer to read the events that were recorded.
    auto* analytics = new RecordingAnalytics;
    UsageAnalytics::install(analytics);
    TravelListViewController* list = pushList();
    ASSERT_TRUE(waitForMonthLoaded(list));
    frame->stack(0)->popViewControllerAnimated(false);
    // Exactly two events: one when the page shows and one after the pop.
    ASSERT_TRUE(waitUntil([analytics] { return analytics->events.size() == 2; }));
    EXPECT_EQ(analytics->events, (QStringList{ QStringLiteral("begin 行程列表页"), QStringLiteral("end 行程列表页") }));
    // Puts local analytics back, so later tests do not record into this recorder.
    UsageAnalytics::install(new LocalUsageAnalytics);
}

} // namespace
