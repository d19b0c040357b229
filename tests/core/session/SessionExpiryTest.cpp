#include <gtest/gtest.h>

#include <QTest>

#include "core/navigation/BaseNavigationController.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "support/ApiTestFixture.h"

namespace {

class SessionExpiryTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        frame = std::make_unique<AppFrame>();
        logIn();
        // The user is two screens deep in the home stack.
        frame->stack(0)->pushViewController(new ViewController, false);
        frame->stack(0)->pushViewController(new ViewController, false);
    }

    void TearDown() override
    {
        frame.reset();
        ApiTestFixture::TearDown();
    }

    bool waitForLoginScreen() { return QTest::qWaitFor([&] { return frame->presentedLoginStack() != nullptr; }, 3000); }

    std::unique_ptr<AppFrame> frame;
};

}

TEST_F(SessionExpiryTest, AnExpiredGetReplyEndsTheSessionAfterTellingTheScreen)
{
    struct Case
    {
        const char* name;
        QJsonObject reply;
    };
    const Case cases[] = {
        { "errorcode 1", { { "errorcode", 1 }, { "message", "expired" } } },
        { "errorcode 0 and errorid 1", { { "errorcode", 0 }, { "errorid", 1 } } },
        { "errorid as text", { { "errorcode", "0" }, { "errorid", "1" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (frame->presentedLoginStack())
            frame->presentedLoginStack()->dismissViewController(false);
        QTest::qWait(10);
        logIn();
        while (frame->stack(0)->viewControllers().size() < 3)
            frame->stack(0)->pushViewController(new ViewController, false);
        server.setJsonReply(QStringLiteral("QueryUserInfoDetails"), c.reply);

        int calls = 0;
        bool sawNothing = false;
        bool sessionStillSetDuringCallback = false;
        NetworkManager::get(NetworkManager::urlForAction(QStringLiteral("QueryUserInfoDetails")), {},
            [&](const std::optional<QJsonObject>& reply) {
                ++calls;
                sawNothing = !reply.has_value();
                sessionStillSetDuringCallback = LoginInfo::isLogin();
            });
        ASSERT_TRUE(waitForLoginScreen());
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(sawNothing);
        EXPECT_TRUE(sessionStillSetDuringCallback);
        EXPECT_FALSE(LoginInfo::isLogin());
        EXPECT_EQ(frame->stack(0)->viewControllers().size(), 1);
        EXPECT_TRUE(frame->toastTexts().contains(QStringLiteral("请重新登录")));
        EXPECT_EQ(frame->presentedLoginStack()->presentingViewController(), static_cast<ViewController*>(frame->tabs()));
    }
}

TEST_F(SessionExpiryTest, APostReplyWithErrorcodeOneLeavesTheSessionAlone)
{
    server.setJsonReply(QStringLiteral("AddStarTrail"), QJsonObject { { "errorcode", 1 }, { "message", "expired" } });
    std::optional<QJsonObject> received;
    NetworkManager::post(NetworkManager::urlForAction(QStringLiteral("AddStarTrail")), {}, [&](const std::optional<QJsonObject>& reply) { received = reply; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.has_value(); }, 3000));
    EXPECT_EQ(received->value(QStringLiteral("errorcode")).toInt(), 1);
    EXPECT_TRUE(LoginInfo::isLogin());
    EXPECT_EQ(frame->stack(0)->viewControllers().size(), 3);
    QTest::qWait(50);
    EXPECT_EQ(frame->presentedLoginStack(), nullptr);
}

TEST_F(SessionExpiryTest, ThreeExpiredRepliesInFlightShowOneLoginScreen)
{
    server.setJsonReply(QStringLiteral("QueryMessages"), QJsonObject { { "errorcode", 1 } });
    int nothings = 0;
    for (int i = 0; i < 3; ++i)
        NetworkManager::get(NetworkManager::urlForAction(QStringLiteral("QueryMessages")), {}, [&](const std::optional<QJsonObject>& reply) { nothings += reply ? 0 : 1; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return nothings == 3; }, 3000));
    ASSERT_TRUE(waitForLoginScreen());
    QTest::qWait(50);
    EXPECT_EQ(frame->window()->presentedViewControllers().size(), 1);
}

TEST_F(SessionExpiryTest, TheLoginScreenComesOverAScreenPresentedOverTheRoot)
{
    // Search results are presented in their own stack from the home stack.
    auto* results = new BaseNavigationController(new ViewController);
    frame->stack(0)->presentViewController(results, false);
    ASSERT_EQ(frame->stack(0)->presentedViewController(), results);

    server.setJsonReply(QStringLiteral("SearchNewsByKeyword"), QJsonObject { { "errorcode", 1 } });
    NetworkManager::get(NetworkManager::urlForAction(QStringLiteral("SearchNewsByKeyword")), {}, [](const std::optional<QJsonObject>&) {});
    ASSERT_TRUE(waitForLoginScreen());
    EXPECT_EQ(frame->presentedLoginStack()->presentingViewController(), static_cast<ViewController*>(results));
    EXPECT_EQ(frame->window()->topPresentedViewController(), frame->presentedLoginStack());
}
