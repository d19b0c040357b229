#include <QPushButton>
#include <QTest>

#include "ShellFixture.h"
#include "core/app/AppDelegate.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "platform/services/LocalPushService.h"
#include "platform/services/PushService.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewControllerRegistry.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/AlertView.h"

namespace {

using PushRoutingTest = ShellFixture;

QVariantMap customText(const QString& text) { return { { QStringLiteral("custom"), text } }; }

// Waits until the stack holds `count` screens and no push is under way.
bool waitForStack(NavigationController* stack, int count)
{
    return QTest::qWaitFor([&] { return stack->viewControllers().size() == count && !stack->isTransitioning(); }, 3000);
}

}

TEST_F(PushRoutingTest, EachTypeOpensItsScreenWithItsInputsOnTheTopStack)
{
    const QString page = server.baseUrl() + QStringLiteral("pages/notice.html");
    struct Case
    {
        const char* name;
        QJsonObject custom;
        const char* screen;
        QVariantMap inputs;
    };
    const Case cases[] = {
        { "0 activity", { { "type", 0 }, { "content", "a-1" } }, "ActivityDetailViewController", { { "activityID", "a-1" } } },
        { "0 with a numeric id", { { "type", 0 }, { "content", 12345 } }, "ActivityDetailViewController", { { "activityID", "12345" } } },
        { "1 trail", { { "type", 1 }, { "content", "t-1" } }, "TraceDetailViewController", { { "starTrailID", "t-1" } } },
        { "2 news, type as text", { { "type", "2" }, { "content", "n-1" } }, "NewsDetailViewController", { { "newsID", "n-1" } } },
        { "4 itinerary",
          { { "type", 4 }, { "content", "s-9" }, { "starName", "林一" }, { "headImg", "http://img.example/s9.png" } },
          "TravelViewController",
          { { "starID", "s-9" }, { "starName", "林一" }, { "starHeadURL", "http://img.example/s9.png" } } },
        { "5 web page", { { "type", 5 }, { "content", page } }, "WebViewController", { { "url", page }, { "navTitle", "正文" } } },
        { "5 https", { { "type", 5 }, { "content", "HTTPS://www.example.com/a?b=1" } }, "WebViewController",
          { { "url", "HTTPS://www.example.com/a?b=1" }, { "navTitle", "正文" } } },
        { "7 live room", { { "type", 7 }, { "content", "l-3" } }, "UserLiveDetailViewController", { { "liveID", "l-3" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFrame frame;
        frame.delegate()->setPushDic(pushPayload(c.custom));
        frame.delegate()->handlePush();

        EXPECT_TRUE(frame.delegate()->pushDic().isEmpty());
        ASSERT_TRUE(waitForStack(frame.stack(0), 2));
        ViewController* screen = frame.stack(0)->topViewController();
        EXPECT_STREQ(screen->metaObject()->className(), c.screen);
        for (auto it = c.inputs.cbegin(); it != c.inputs.cend(); ++it)
            EXPECT_EQ(screen->property(it.key().toUtf8().constData()), it.value()) << it.key().toStdString();
        EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
        EXPECT_TRUE(frame.tabs()->isTabBarHidden());
        EXPECT_EQ(frame.stack(0)->presentedViewController(), nullptr);
    }
}

TEST_F(PushRoutingTest, SearchResultsArePresentedInAStackOfTheirOwnWithTheListOfTheSeekType)
{
    struct Case
    {
        QJsonValue seekType;
        int searchType;
    };
    const Case cases[] = {
        { 0, 2 }, { 1, 1 }, { 2, 0 }, { "1", 1 }, { 7, 0 }, { QJsonValue(QJsonValue::Undefined), 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{ c.seekType }).toJson(QJsonDocument::Compact).toStdString());
        AppFrame frame;
        QJsonObject custom{ { "type", 3 }, { "content", "演唱会" } };
        if (!c.seekType.isUndefined())
            custom.insert("seekType", c.seekType);
        frame.delegate()->setPushDic(pushPayload(custom));
        frame.delegate()->handlePush();

        EXPECT_TRUE(frame.delegate()->pushDic().isEmpty());
        auto* presented = qobject_cast<BaseNavigationController*>(frame.stack(0)->presentedViewController());
        ASSERT_NE(presented, nullptr);
        EXPECT_TRUE(presented->isNavigationBarHidden());
        EXPECT_FALSE(presented->navigationBar()->isTranslucent());
        ASSERT_EQ(presented->viewControllers().size(), 1);
        ViewController* results = presented->topViewController();
        EXPECT_STREQ(results->metaObject()->className(), "SearchResultViewController");
        EXPECT_EQ(results->property("currentKeyWord"), QStringLiteral("演唱会"));
        EXPECT_EQ(results->property("currentSearchTypew"), c.searchType);
        EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1);
        EXPECT_FALSE(frame.tabs()->isTabBarHidden());
    }
}

TEST_F(PushRoutingTest, APushThatOpensNothingOrCannotBeReadIsDroppedAndCleared)
{
    struct Case
    {
        const char* name;
        QVariantMap payload;
    };
    const Case cases[] = {
        { "type 6", pushPayload({ { "type", 6 }, { "content", "x" } }) },
        { "type 8", pushPayload({ { "type", 8 }, { "content", "x" } }) },
        { "type -1", pushPayload({ { "type", -1 }, { "content", "x" } }) },
        { "type not a number", pushPayload({ { "type", "news" }, { "content", "x" } }) },
        { "type a fraction", pushPayload({ { "type", 2.5 }, { "content", "x" } }) },
        // Whole numbers past int whose low 32 bits name a route (1, the trail detail).
        { "type 2^32 + 1", customText(QStringLiteral(R"({"type":4294967297,"content":"1"})")) },
        { "type 2^32 + 1 as text", customText(QStringLiteral(R"({"type":"4294967297","content":"1"})")) },
        { "type -2^32 + 1", customText(QStringLiteral(R"({"type":-4294967295,"content":"1"})")) },
        { "type 2^63 + 1", customText(QStringLiteral(R"({"type":9223372036854775809,"content":"1"})")) },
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
        { "5 javascript", pushPayload({ { "type", 5 }, { "content", "javascript:alert(1)" } }) },
        { "5 local file", pushPayload({ { "type", 5 }, { "content", "file:///etc/passwd" } }) },
        { "5 another app", pushPayload({ { "type", 5 }, { "content", "VevaraVur://safepay/?resultStatus=9000" } }) },
        { "5 no host", pushPayload({ { "type", 5 }, { "content", "http://" } }) },
        { "5 no scheme", pushPayload({ { "type", 5 }, { "content", "www.example.com/a" } }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFrame frame;
        frame.delegate()->setPushDic(c.payload);
        frame.delegate()->handlePush();
        QTest::qWait(10);
        EXPECT_TRUE(frame.delegate()->pushDic().isEmpty());
        EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1);
        EXPECT_EQ(frame.stack(0)->presentedViewController(), nullptr);
    }
}

TEST_F(PushRoutingTest, ARouteGoesOntoTheStackPresentedOnTopOrNowhereWithoutAStack)
{
    AppFrame frame;
    auto* presented = new BaseNavigationController(new ViewController);
    frame.stack(0)->topViewController()->presentViewController(presented, false);
    frame.delegate()->setPushDic(pushPayload({ { "type", 2 }, { "content", "n-5" } }));
    frame.delegate()->handlePush();
    ASSERT_TRUE(waitForStack(presented, 2));
    EXPECT_EQ(presented->topViewController()->property("newsID"), QStringLiteral("n-5"));
    EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1);

    // A plain screen over everything has no stack: nothing is opened, the push is still cleared.
    presented->topViewController()->presentViewController(new ViewController, false);
    frame.delegate()->setPushDic(pushPayload({ { "type", 2 }, { "content", "n-6" } }));
    frame.delegate()->handlePush();
    QTest::qWait(10);
    EXPECT_TRUE(frame.delegate()->pushDic().isEmpty());
    EXPECT_EQ(presented->viewControllers().size(), 2);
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
        frame.delegate()->didReceiveRemoteNotification(payload);

        EXPECT_EQ(frame.delegate()->pushDic(), payload);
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
        EXPECT_TRUE(frame.delegate()->pushDic().isEmpty());
        if (c.opened) {
            ASSERT_TRUE(waitForStack(frame.stack(0), 2));
            EXPECT_EQ(frame.stack(0)->topViewController()->property("liveID"), QStringLiteral("l-8"));
        } else {
            QTest::qWait(10);
            EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1);
        }
        closeAlerts();
    }
}

TEST_F(PushRoutingTest, OfTwoPushesBeforeAnAnswerTheSecondIsTheOneOpened)
{
    AppFrame frame;
    frame.delegate()->didReceiveRemoteNotification(pushPayload({ { "type", 2 }, { "content", "first" } }));
    frame.delegate()->didReceiveRemoteNotification(pushPayload({ { "type", 2 }, { "content", "second" } }));
    QList<AlertView*> alerts = alertsWithTag(AppDelegate::kPushAlertTag);
    ASSERT_EQ(alerts.size(), 2);

    QTest::mouseClick(alerts.first()->buttonAtIndex(1), Qt::LeftButton);
    ASSERT_TRUE(waitForStack(frame.stack(0), 2));
    EXPECT_EQ(frame.stack(0)->topViewController()->property("newsID"), QStringLiteral("second"));

    // The other alert's "查看" finds nothing pending any more.
    alerts = alertsWithTag(AppDelegate::kPushAlertTag);
    ASSERT_EQ(alerts.size(), 1);
    QTest::mouseClick(alerts.first()->buttonAtIndex(1), Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_EQ(frame.stack(0)->viewControllers().size(), 2);
}

TEST_F(PushRoutingTest, TheHomeScreenOpensAPendingPushWhenItAppearsWithSomebodyLoggedIn)
{
    struct Case
    {
        const char* name;
        bool loggedIn;
        bool pending;
        bool opened;
    };
    const Case cases[] = {
        { "logged in, push pending", true, true, true },
        { "logged out, push pending", false, true, false },
        { "logged in, nothing pending", true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoginInfo::exitLogin();
        if (c.loggedIn)
            logIn();
        AppDelegate delegate;
        Window window;
        delegate.setWindow(&window);
        const QVariantMap payload = pushPayload({ { "type", 0 }, { "content", "a-2" } });
        if (c.pending)
            delegate.setPushDic(payload);
        auto* stack = new BaseNavigationController(ViewControllerRegistry::create(QStringLiteral("HomeViewController")));
        window.setRootViewController(stack);
        window.makeKeyAndVisible();

        if (c.opened) {
            ASSERT_TRUE(waitForStack(stack, 2));
            EXPECT_EQ(stack->topViewController()->property("activityID"), QStringLiteral("a-2"));
        } else {
            QTest::qWait(50);
            EXPECT_EQ(stack->viewControllers().size(), 1);
        }
        EXPECT_EQ(delegate.pushDic().isEmpty(), c.opened || !c.pending);
    }
}
