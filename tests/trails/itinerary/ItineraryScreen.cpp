/*
 * Supplies the itinerary fixture's scripted replies and setup. envelope wraps any data in the
 * server's reply shape, and calendar and trips build the data for the calendar and month requests.
 * SetUp pins the clock, speeds up scroll animations, builds the frame, logs in and scripts default
 * follow and month replies. TearDown undoes each of these in reverse order. open scripts the
 * calendar and the first month, pushes the screen and waits until the first requests are answered,
 * so it must run after SetUp.
 */
#include "ItineraryScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "platform/foundation/WallClock.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "trails/TrailScreens.h"
#include "trails/itinerary/TravelListViewController.h"
#include "trails/itinerary/TravelView.h"
#include "trails/itinerary/TravelViewController.h"

#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QTest>

// Starts from the extra keys, and errorcode, message and datastr replace any keys of the same
// name. A nonzero code carries a failure message, and zero carries an empty one.
ScriptedReply ItineraryScreen::envelope(const QJsonValue& datastr, int errorcode, const QJsonObject& beside)
{
    QJsonObject object = beside;
    object.insert(QStringLiteral("errorcode"), errorcode);
    object.insert(QStringLiteral("message"), errorcode ? QStringLiteral("失败") : QString());
    object.insert(QStringLiteral("datastr"), datastr);
    ScriptedReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

// The server's current month travels as nowTime next to datastr. For example,
// calendar({"2016-05"}, "2016-05") puts one holdTime object in datastr and "2016-05" in nowTime.
ScriptedReply ItineraryScreen::calendar(const QStringList& months, const QString& nowTime)
{
    QJsonArray list;
    for (const QString& month : months)
        list.append(QJsonObject{ { "holdTime", month } });
    return envelope(list, 0, QJsonObject{ { "nowTime", nowTime } });
}

// Each trip's id and title are the prefix plus its index, so trips("t", two times) gives t0 and
// t1.
QJsonArray ItineraryScreen::trips(const QString& prefix, const QStringList& holdTimes, const QString& starIDs)
{
    QJsonArray list;
    for (int i = 0; i < holdTimes.size(); ++i) {
        list.append(
            QJsonObject{ { "starTrailInfoId", QStringLiteral("%1%2").arg(prefix).arg(i) }, { "title", QStringLiteral("%1%2").arg(prefix).arg(i) },
                { "holdTime", holdTimes.at(i) }, { "starIds", starIDs }, { "city", "上海市" }, { "tagImg", "" } });
    }
    return list;
}

void ItineraryScreen::SetUp()
{
    ApiTestFixture::SetUp();
    // Scales scroll animations down to 0.05 so that waiting for scrolls ends quickly. TearDown
    // sets the scale back to 1.0.
    ScrollView::setDefaultAnimationTimeScale(0.05);
    // 2016-05-01 20:00 in China.
    WallClock::setNowForTesting(QDateTime(QDate(2016, 5, 1), QTime(12, 0), Qt::UTC));
    frame = std::make_unique<AppFrame>();
    // Registers the trail screens so that routes such as the trail detail can be made from the
    // itinerary.
    registerTrailScreens();
    logIn();
    // By default the star is not followed and a share link comes with the state. A test may set
    // another reply before calling open.
    server.setEnvelope(QStringLiteral("QueryIsFocusedStar"), 0, QJsonObject{ { "isFocused", 0 }, { "shareUrl", "http://share.example/i/s1" } });
    // By default a month request gets an empty list.
    server.setEnvelope(QStringLiteral("QueryStarJourney"), 0, QJsonArray());
}

void ItineraryScreen::TearDown()
{
    // Drops the frame first, so its screens go away before the clock and the animation scale are
    // restored.
    frame.reset();
    WallClock::setNowForTesting(std::nullopt);
    ScrollView::setDefaultAnimationTimeScale(1.0);
    ApiTestFixture::TearDown();
}

void ItineraryScreen::push()
{
    auto* controller = new TravelViewController;
    controller->setStarID(QStringLiteral("s1"));
    controller->setStarName(QStringLiteral("林一"));
    controller->setStarHeadURL(QString());
    controller->setHidesBottomBarWhenPushed(true);
    // screen is a QPointer and becomes null if the controller is deleted, while the stack holds
    // the controller itself.
    screen = controller;
    frame->stack(0)->pushViewController(controller, false);
}

void ItineraryScreen::open(const QStringList& months, const QString& nowTime, const QJsonArray& firstMonthTrips)
{
    server.setReply(QStringLiteral("QueryStarJourneyCalendar"), calendar(months, nowTime));
    // Queued for the first month request, the one the screen sends for the month it shows first.
    server.enqueueReply(QStringLiteral("QueryStarJourney"), envelope(firstMonthTrips));
    push();
    ASSERT_TRUE(waitUntil([this] { return screen && screen->travelView(); }));
    // Waits for both opening requests and then for an idle network, so each test starts from the
    // loaded screen.
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryStarJourney"), 1));
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryIsFocusedStar"), 1));
    ASSERT_TRUE(waitForIdleNetwork());
}

bool ItineraryScreen::waitForMonthLoaded(TravelListViewController* list) const
{
    // A month counts as loaded once its table's refresh header is idle. A missing list or table
    // reads as not loaded instead of being dereferenced.
    return waitUntil(
        [list] { return list && list->travelTabView() && list->travelTabView()->refreshHeader()->state() == RefreshComponent::State::Idle; });
}

void ItineraryScreen::tapView(QWidget* view) { tapThroughWindow(view); }
