/*
 * Checks how the delegate turns a pending push payload into a screen. handlePush either pushes a
 * detail screen onto the top-most navigation stack, presents search results in a stack of their
 * own, or opens nothing, and it clears the pending payload in each of these cases. AppFrame
 * supplies the tab bar, its stacks and the window, while pushPayload and customText build the
 * payloads. A received push is first put to the user through an alert, and the home screen opens a
 * pending push only when somebody is logged in.
 */
#include <QPushButton>
#include <QTest>

#include "ScreenInputs.h"
#include "ShellFixture.h"
#include "core/app/AppDelegate.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/ScreenRegistry.h"
#include "core/session/LoginInfo.h"
#include "platform/services/LocalPushService.h"
#include "platform/services/PushService.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/AlertView.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

using PushRoutingTest = ShellFixture;

// Puts raw text under the custom key, for payloads pushPayload cannot build, such as malformed
// JSON or numbers past int.
QVariantMap customText(const QString& text) { return { { QStringLiteral("custom"), text } }; }

// Waits until the stack holds `count` screens and no push is under way.
bool waitForStack(NavigationController* stack, int count)
{
    // Checking isTransitioning as well means the top screen is read only after the push animation
    // has finished.
    return waitUntil([&] { return stack->viewControllers().size() == count && !stack->isTransitioning(); });
}

// ---- Each type opens its screen ------------------------------------------------------------

struct PushedRow
{
    // Each row holds one routed type: the custom JSON, the class name of the screen expected on
    // top, and the inputs that screen must receive.
    const char* name;
    QJsonObject custom;
    const char* screen;
    QVariantMap inputs;
};

class PushedScreenTest : public ShellFixture, public testing::WithParamInterface<PushedRow>
{
};

// A local page used both as the push content and as the expected url input.
const QString kPage = QStringLiteral("http://127.0.0.1:9/pages/notice.html");

// Numeric content arrives as text, so 12345 becomes "12345", and the type may also be given as
// text. Missing itinerary fields become empty strings, and the trail detail opens with isSeachIn
// false. Web pages always get the same nav title, and an uppercase https scheme is accepted.
const PushedRow kPushedRows[] = {
    { "activity", { { "type", 0 }, { "content", "a-1" } }, "ActivityDetailViewController", { { "activityID", "a-1" } } },
    { "activity with a numeric id", { { "type", 0 }, { "content", 12345 } }, "ActivityDetailViewController", { { "activityID", "12345" } } },
    { "trail", { { "type", 1 }, { "content", "t-1" } }, "TraceDetailViewController", { { "starTrailID", "t-1" }, { "isSeachIn", false } } },
    { "news with the type as text", { { "type", "2" }, { "content", "n-1" } }, "NewsDetailViewController", { { "newsID", "n-1" } } },
    { "itinerary", { { "type", 4 }, { "content", "s-9" }, { "starName", "林一" }, { "headImg", "http://img.example/s9.png" } },
        "TravelViewController", { { "starID", "s-9" }, { "starName", "林一" }, { "starHeadURL", "http://img.example/s9.png" } } },
    { "itinerary without name or picture", { { "type", 4 }, { "content", "s-9" } }, "TravelViewController",
        { { "starID", "s-9" }, { "starName", "" }, { "starHeadURL", "" } } },
    { "web page", { { "type", 5 }, { "content", kPage } }, "WebViewController", { { "url", kPage }, { "navTitle", "正文" } } },
    { "web page over https", { { "type", 5 }, { "content", "HTTPS://www.example.com/a?b=1" } }, "WebViewController",
        { { "url", "HTTPS://www.example.com/a?b=1" }, { "navTitle", "正文" } } },
    { "live room", { { "type", 7 }, { "content", "l-3" } }, "UserLiveDetailViewController", { { "liveID", "l-3" } } },
};

} // namespace

TEST_P(PushedScreenTest, OpensOnTheTopStackWithItsInputs)
{
    const PushedRow& row = GetParam();
    AppFrame frame;
    // The payload is set directly instead of being received, so no alert is asked first.
    frame.delegate()->setPushDic(pushPayload(row.custom));
    frame.delegate()->handlePush();

    EXPECT_TRUE(frame.delegate()->pushDic().isEmpty());
    ASSERT_TRUE(waitForStack(frame.stack(0), 2));
    ViewController* screen = frame.stack(0)->topViewController();
    EXPECT_STREQ(screen->metaObject()->className(), row.screen);
    EXPECT_EQ(screenInputs(screen), row.inputs);
    // Detail screens hide the bottom bar while pushed, and the frame's tab bar then reports itself
    // hidden.
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    EXPECT_TRUE(frame.tabs()->isTabBarHidden());
    // Detail screens are pushed, not presented.
    EXPECT_EQ(frame.stack(0)->presentedViewController(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EachType, PushedScreenTest, testing::ValuesIn(kPushedRows), rowName<PushedRow>);

// ---- Search results -------------------------------------------------------------------------

namespace {

struct SearchRow
{
    // seekType holds the value as it appears in the custom JSON, or Undefined to leave the key
    // out; searchType is the currentSearchTypew value the results screen must receive.
    const char* name;
    QJsonValue seekType;
    int searchType;
};

class SearchResultsPushTest : public ShellFixture, public testing::WithParamInterface<SearchRow>
{
};

// The seek type maps 0 to 2, 1 to 1 and 2 to 0, and text is read as a number. Values out of range
// leave the screen's own 0, and a missing key maps as 0 would, to 2.
const SearchRow kSearchRows[] = {
    { "activities", 0, 2 },
    { "star trails", 1, 1 },
    { "news", 2, 0 },
    { "star trails as text", "1", 1 },
    { "an unknown list keeps the screen s own", 7, 0 },
    { "a negative list keeps the screen s own", -1, 0 },
    { "none given reads as activities", QJsonValue(QJsonValue::Undefined), 2 },
};

} // namespace

TEST_P(SearchResultsPushTest, ArePresentedInAStackOfTheirOwnWithTheListOfTheSeekType)
{
    const SearchRow& row = GetParam();
    AppFrame frame;
    QJsonObject custom{ { "type", 3 }, { "content", "演唱会" } };
    // Undefined marks a row that leaves seekType out altogether, which is not the same as
    // inserting a null.
    if (!row.seekType.isUndefined())
        custom.insert("seekType", row.seekType);
    frame.delegate()->setPushDic(pushPayload(custom));
    frame.delegate()->handlePush();

    EXPECT_TRUE(frame.delegate()->pushDic().isEmpty());
    auto* presented = qobject_cast<BaseNavigationController*>(frame.stack(0)->presentedViewController());
    ASSERT_NE(presented, nullptr);
    // Results come in a stack whose bar is hidden but opaque and given a background image.
    EXPECT_TRUE(presented->isNavigationBarHidden());
    EXPECT_FALSE(presented->navigationBar()->isTranslucent());
    EXPECT_FALSE(presented->navigationBar()->backgroundImage().isNull());
    ASSERT_EQ(presented->viewControllers().size(), 1);
    ViewController* results = presented->topViewController();
    EXPECT_STREQ(results->metaObject()->className(), "SearchResultViewController");
    EXPECT_EQ(screenInputs(results), (QVariantMap{ { "currentKeyWord", "演唱会" }, { "currentSearchTypew", row.searchType } }));
    // The base stack is left alone, and its tab bar stays visible.
    EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1);
    EXPECT_FALSE(frame.tabs()->isTabBarHidden());
}

INSTANTIATE_TEST_SUITE_P(EachList, SearchResultsPushTest, testing::ValuesIn(kSearchRows), rowName<SearchRow>);

// ---- Pushes that open nothing ---------------------------------------------------------------

namespace {

struct DroppedRow
{
    const char* name;
    QVariantMap payload;
};

class DroppedPushTest : public ShellFixture, public testing::WithParamInterface<DroppedRow>
{
};

// Every row must be cleared without opening anything. The rows cover types outside the routed
// ones, non-integer or out-of-range numbers, and missing, empty or object content. They also cover
// custom that is not text holding a JSON object, no payload at all, and web content lacking an
// http or https scheme with a host. Besides 4294967297, -4294967295 also leaves 1 in its low 32
// bits, 9223372036854775809 is past the 64-bit range, and 1e300 is past any integer.
const DroppedRow kDroppedRows[] = {
    { "type 6", pushPayload({ { "type", 6 }, { "content", "x" } }) },
    { "type 8", pushPayload({ { "type", 8 }, { "content", "x" } }) },
    { "type minus 1", pushPayload({ { "type", -1 }, { "content", "x" } }) },
    { "type not a number", pushPayload({ { "type", "news" }, { "content", "x" } }) },
    { "type a fraction", pushPayload({ { "type", 2.5 }, { "content", "x" } }) },
    // Whole numbers past int whose low 32 bits name a route (1, the trail detail).
    { "type 4294967297", customText(QStringLiteral(R"({"type":4294967297,"content":"1"})")) },
    { "type 4294967297 as text", customText(QStringLiteral(R"({"type":"4294967297","content":"1"})")) },
    { "type minus 4294967295", customText(QStringLiteral(R"({"type":-4294967295,"content":"1"})")) },
    { "type 9223372036854775809", customText(QStringLiteral(R"({"type":9223372036854775809,"content":"1"})")) },
    { "type 1e300", customText(QStringLiteral(R"({"type":1e300,"content":"1"})")) },
    { "no type", pushPayload({ { "content", "x" } }) },
    { "no content", pushPayload({ { "type", 2 } }) },
    { "empty content", pushPayload({ { "type", 2 }, { "content", "" } }) },
    { "content an object", pushPayload({ { "type", 2 }, { "content", QJsonObject{ { "id", 1 } } } }) },
    { "custom not JSON", customText(QStringLiteral("{type: 2, content: n-1")) },
    { "custom a JSON array", customText(QStringLiteral("[2, \"n-1\"]")) },
    { "custom empty", customText(QString()) },
    { "custom not a text", { { "custom", QVariantMap{ { "type", 2 }, { "content", "n-1" } } } } },
    { "no custom", { { "aps", QVariantMap{ { "alert", "hi" } } } } },
    { "nothing pending", {} },
    { "web page javascript", pushPayload({ { "type", 5 }, { "content", "javascript:alert(1)" } }) },
    { "web page local file", pushPayload({ { "type", 5 }, { "content", "file:///etc/passwd" } }) },
    { "web page another app", pushPayload({ { "type", 5 }, { "content", "VevaraVur://safepay/?resultStatus=9000" } }) },
    { "web page no host", pushPayload({ { "type", 5 }, { "content", "http://" } }) },
    { "web page empty host with a path", pushPayload({ { "type", 5 }, { "content", "https:///path" } }) },
    { "web page no scheme", pushPayload({ { "type", 5 }, { "content", "www.example.com/a" } }) },
};

} // namespace

TEST_P(DroppedPushTest, IsClearedAndOpensNothing)
{
    AppFrame frame;
    frame.delegate()->setPushDic(GetParam().payload);
    frame.delegate()->handlePush();
    // Routing opens synchronously: whatever it would open is on the stack by now.
    EXPECT_TRUE(frame.delegate()->pushDic().isEmpty());
    EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1);
    EXPECT_EQ(frame.stack(0)->presentedViewController(), nullptr);
    EXPECT_EQ(frame.window()->presentedViewControllers().size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Unreadable, DroppedPushTest, testing::ValuesIn(kDroppedRows), rowName<DroppedRow>);

// ---- Where a route goes -------------------------------------------------------------------

TEST_F(PushRoutingTest, ARouteGoesOntoTheStackPresentedOnTopOrNowhereWithoutAStack)
{
    AppFrame frame;
    // A stack presented over the first one becomes the top-most stack and receives the route.
    auto* presented = new BaseNavigationController(new ViewController);
    frame.stack(0)->topViewController()->presentViewController(presented, false);
    frame.delegate()->setPushDic(pushPayload({ { "type", 2 }, { "content", "n-5" } }));
    frame.delegate()->handlePush();
    ASSERT_TRUE(waitForStack(presented, 2));
    EXPECT_EQ(screenInputs(presented->topViewController()), (QVariantMap{ { "newsID", "n-5" } }));
    EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1);

    // A plain screen over everything has no stack: nothing is opened, the push is still cleared.
    presented->topViewController()->presentViewController(new ViewController, false);
    frame.delegate()->setPushDic(pushPayload({ { "type", 2 }, { "content", "n-6" } }));
    frame.delegate()->handlePush();
    EXPECT_TRUE(frame.delegate()->pushDic().isEmpty());
    // The presented stack still holds only the two screens it had before.
    EXPECT_EQ(presented->viewControllers().size(), 2);
}

TEST_F(PushRoutingTest, APlainPresentedScreenThatPresentsAStackHandsThePushToThatStack)
{
    AppFrame frame;
    auto* plain = new ViewController;
    frame.stack(0)->topViewController()->presentViewController(plain, false);
    // The stack presented by a plain screen counts as the top-most stack, so routing looks past
    // plain screens to the stack they present.
    auto* inner = new BaseNavigationController(new ViewController);
    plain->presentViewController(inner, false);

    frame.delegate()->setPushDic(pushPayload({ { "type", 1 }, { "content", "t-7" } }));
    frame.delegate()->handlePush();
    ASSERT_TRUE(waitForStack(inner, 2));
    EXPECT_EQ(screenInputs(inner->topViewController()), (QVariantMap{ { "starTrailID", "t-7" }, { "isSeachIn", false } }));
    EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1);
}

TEST_F(PushRoutingTest, AReceivedPushAsksFirstAndOpensOnViewOnly)
{
    struct Case
    {
        const char* button;
        bool opened;
    };
    for (const Case& c : { Case{ "查看", true }, Case{ "取消", false } }) {
        SCOPED_TRACE(c.button);
        ServiceLog::shared()->clear();
        AppFrame frame;
        const QVariantMap payload = pushPayload({ { "type", 7 }, { "content", "l-8" } });
        // A received push is stored as pending and put to the user through an alert instead of
        // opening at once.
        frame.delegate()->didReceiveRemoteNotification(payload);

        EXPECT_EQ(frame.delegate()->pushDic(), payload);
        // The push service's own alert is turned off, which is logged as auto-alert before
        // receive.
        EXPECT_FALSE(PushService::shared()->autoAlert());
        EXPECT_EQ(events(QStringLiteral("push")), QStringList({ "auto-alert", "receive" }));
        AlertView* alert = waitForAlert(AppDelegate::kPushAlertTag);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), QStringLiteral("提示"));
        EXPECT_EQ(alert->message(), QStringLiteral("收到一条消息！"));
        EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("取消"));
        EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("查看"));
        EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1) << "nothing opens before the answer";

        QTest::mouseClick(alert->buttonAtIndex(c.opened ? 1 : 0), Qt::LeftButton);
        // Either answer clears the pending push, but only the button at index 1 opens it.
        EXPECT_TRUE(frame.delegate()->pushDic().isEmpty());
        if (c.opened) {
            ASSERT_TRUE(waitForStack(frame.stack(0), 2));
            EXPECT_EQ(screenInputs(frame.stack(0)->topViewController()), (QVariantMap{ { "liveID", "l-8" } }));
        } else {
            EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1);
        }
        // Removes this round's alert so the next round starts with none on screen.
        closeAlerts();
    }
}

TEST_F(PushRoutingTest, OfTwoPushesBeforeAnAnswerTheSecondIsTheOneOpened)
{
    AppFrame frame;
    frame.delegate()->didReceiveRemoteNotification(pushPayload({ { "type", 2 }, { "content", "first" } }));
    // The second receive overwrites the pending payload, while each receive shows an alert of its
    // own.
    frame.delegate()->didReceiveRemoteNotification(pushPayload({ { "type", 2 }, { "content", "second" } }));
    QList<AlertView*> alerts = alertsWithTag(AppDelegate::kPushAlertTag);
    ASSERT_EQ(alerts.size(), 2);

    // Tapping the view button on the older alert opens whatever is pending at that moment, which
    // is the second push.
    QTest::mouseClick(alerts.first()->buttonAtIndex(1), Qt::LeftButton);
    ASSERT_TRUE(waitForStack(frame.stack(0), 2));
    EXPECT_EQ(screenInputs(frame.stack(0)->topViewController()), (QVariantMap{ { "newsID", "second" } }));

    // The other alert's "查看" finds nothing pending any more.
    alerts = alertsWithTag(AppDelegate::kPushAlertTag);
    ASSERT_EQ(alerts.size(), 1);
    // The stack keeps its two screens because the first view already cleared the pending push.
    QTest::mouseClick(alerts.first()->buttonAtIndex(1), Qt::LeftButton);
    EXPECT_EQ(frame.stack(0)->viewControllers().size(), 2);
}

// ---- The home screen opens a pending push ----------------------------------------------------

namespace {

struct HomeRow
{
    // Each row records whether a user is logged in, whether a push is pending when the home screen
    // appears, and whether it must open.
    const char* name;
    bool loggedIn;
    bool pending;
    bool opened;
};

class HomeScreenPushTest : public ShellFixture, public testing::WithParamInterface<HomeRow>
{
};

// Only the row with both a login and a pending push opens it, and a logged-out user keeps the push
// pending.
const HomeRow kHomeRows[] = {
    { "logged in, push pending", true, true, true },
    { "logged out, push pending", false, true, false },
    { "logged in, nothing pending", true, false, false },
};

} // namespace

TEST_P(HomeScreenPushTest, OpensAPendingPushWhenItAppearsWithSomebodyLoggedIn)
{
    const HomeRow& row = GetParam();
    if (row.loggedIn)
        logIn();
    AppDelegate delegate;
    Window window;
    // The window and stack are built by hand, so the home screen is the root of a fresh stack and
    // appears only at makeKeyAndVisible.
    delegate.setWindow(&window);
    const QVariantMap payload = pushPayload({ { "type", 0 }, { "content", "a-2" } });
    if (row.pending)
        delegate.setPushDic(payload);
    auto* stack = new BaseNavigationController(ScreenRegistry::makeScreen(Route::to(Destination::Home)));
    window.setRootViewController(stack);
    // The home screen appears as the window shows.
    window.makeKeyAndVisible();

    if (row.opened) {
        ASSERT_TRUE(waitForStack(stack, 2));
        EXPECT_EQ(screenInputs(stack->topViewController()), (QVariantMap{ { "activityID", "a-2" } }));
    } else {
        EXPECT_TRUE(stack->viewControllers().first()->isVisible()) << "it has appeared, and opened nothing";
        EXPECT_EQ(stack->viewControllers().size(), 1);
    }
    // The push stays pending only when it was there and not opened, which is the logged-out row.
    EXPECT_EQ(delegate.pushDic().isEmpty(), row.opened || !row.pending);
}

INSTANTIATE_TEST_SUITE_P(LoginAndPending, HomeScreenPushTest, testing::ValuesIn(kHomeRows), rowName<HomeRow>);
