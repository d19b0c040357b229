#include <gtest/gtest.h>

#include <QTest>

#include "core/navigation/BaseNavigationController.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/tools/MyTools.h"
#include "platform/ui/ProgressHUD.h"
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

    bool waitForLoginScreen()
    {
        return QTest::qWaitFor([&] { return frame->presentedLoginStack() != nullptr; }, 3000);
    }
    // A task has ended, and its reply is gone, once its handle is empty: nothing follows then.
    static bool waitForEnd(const DataTask& task)
    {
        return QTest::qWaitFor([&] { return task.isNull(); }, 3000);
    }

    bool spinnerIn(ProgressHUD::State state) const
    {
        const QList<ProgressHUD*> huds = frame->window()->findChildren<ProgressHUD*>();
        return std::any_of(
            huds.cbegin(), huds.cend(), [state](ProgressHUD* hud) { return hud->mode() == ProgressHUD::Mode::Spinner && hud->state() == state; });
    }
    bool spinnerShowing() const { return spinnerIn(ProgressHUD::State::Shown) || spinnerIn(ProgressHUD::State::FadingIn); }

    std::unique_ptr<AppFrame> frame;
};

struct ExpiredCase
{
    std::string name;
    QJsonObject reply;
    friend void PrintTo(const ExpiredCase& c, std::ostream* os) { *os << c.name; }
};

class ExpiredGetReplyTest : public SessionExpiryTest, public ::testing::WithParamInterface<ExpiredCase>
{
};

} // namespace

TEST_P(ExpiredGetReplyTest, EndsTheSessionAfterTellingTheScreen)
{
    server.setJsonReply(QStringLiteral("QueryUserInfoDetails"), GetParam().reply);
    int calls = 0;
    bool sawExpiry = false;
    bool sessionStillSetDuringCallback = false;
    NetworkManager::get(NetworkManager::urlForAction(QStringLiteral("QueryUserInfoDetails")), {}, [&](const ApiReply& reply) {
        ++calls;
        sawExpiry = reply.isSessionExpired() && !reply.isSuccess() && reply.data().isUndefined() && reply.envelope().isEmpty();
        sessionStillSetDuringCallback = LoginInfo::isLogin();
    });
    ASSERT_TRUE(waitForLoginScreen());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sawExpiry);
    EXPECT_TRUE(sessionStillSetDuringCallback);
    EXPECT_FALSE(LoginInfo::isLogin());
    EXPECT_EQ(frame->stack(0)->viewControllers().size(), 1);
    EXPECT_TRUE(frame->toastTexts().contains(QStringLiteral("请重新登录")));
    EXPECT_EQ(frame->presentedLoginStack()->presentingViewController(), static_cast<ViewController*>(frame->tabs()));
}

INSTANTIATE_TEST_SUITE_P(Replies, ExpiredGetReplyTest,
    ::testing::Values(ExpiredCase{ "Errorcode1", { { "errorcode", 1 }, { "message", "expired" } } },
        ExpiredCase{ "Errorcode0AndErrorid1", { { "errorcode", 0 }, { "errorid", 1 } } },
        ExpiredCase{ "ErroridAsText", { { "errorcode", "0" }, { "errorid", "1" } } }),
    [](const ::testing::TestParamInfo<ExpiredCase>& info) { return info.param.name; });

TEST_F(SessionExpiryTest, TheSpinnerIsGoneOnceTheLoginScreenShowsThoughTheScreenIgnoredTheReply)
{
    MyTools::showHUDInView(MyTools::getMainWindow());
    ASSERT_TRUE(QTest::qWaitFor([&] { return spinnerIn(ProgressHUD::State::Shown); }, 2000));
    server.setJsonReply(QStringLiteral("QueryMessages"), QJsonObject{ { "errorcode", 1 } });
    NetworkManager::get(NetworkManager::urlForAction(QStringLiteral("QueryMessages")), {}, [](const ApiReply&) {});
    ASSERT_TRUE(waitForLoginScreen());
    EXPECT_FALSE(spinnerShowing());
}

TEST_F(SessionExpiryTest, APostReplyWithErrorcodeOneLeavesTheSessionAlone)
{
    server.setJsonReply(QStringLiteral("AddStarTrail"), QJsonObject{ { "errorcode", 1 }, { "message", "expired" } });
    std::optional<ApiReply> received;
    const DataTask task
        = NetworkManager::post(NetworkManager::urlForAction(QStringLiteral("AddStarTrail")), {}, [&](const ApiReply& reply) { received = reply; });
    ASSERT_TRUE(waitForEnd(task));
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->code(), 1);
    EXPECT_EQ(received->message(), QStringLiteral("expired"));
    EXPECT_FALSE(received->isSessionExpired());
    EXPECT_FALSE(received->isSuccess());
    EXPECT_TRUE(LoginInfo::isLogin());
    EXPECT_EQ(frame->stack(0)->viewControllers().size(), 3);
    EXPECT_EQ(frame->presentedLoginStack(), nullptr);
}

TEST_F(SessionExpiryTest, ThreeExpiredRepliesInFlightShowOneLoginScreen)
{
    server.setJsonReply(QStringLiteral("QueryMessages"), QJsonObject{ { "errorcode", 1 } });
    int nothings = 0;
    QList<DataTask> tasks;
    for (int i = 0; i < 3; ++i)
        tasks << NetworkManager::get(NetworkManager::urlForAction(QStringLiteral("QueryMessages")), {},
            [&](const ApiReply& reply) { nothings += reply.isSessionExpired() ? 1 : 0; });
    for (const DataTask& task : tasks)
        ASSERT_TRUE(waitForEnd(task));
    EXPECT_EQ(nothings, 3);
    ASSERT_TRUE(waitForLoginScreen());
    EXPECT_EQ(frame->window()->presentedViewControllers().size(), 1);
}

TEST_F(SessionExpiryTest, TheLoginScreenComesOverAScreenPresentedOverTheRoot)
{
    // Search results are presented in their own stack from the home stack.
    auto* results = new BaseNavigationController(new ViewController);
    frame->stack(0)->presentViewController(results, false);
    ASSERT_EQ(frame->stack(0)->presentedViewController(), results);

    server.setJsonReply(QStringLiteral("SearchNewsByKeyword"), QJsonObject{ { "errorcode", 1 } });
    NetworkManager::get(NetworkManager::urlForAction(QStringLiteral("SearchNewsByKeyword")), {}, [](const ApiReply&) {});
    ASSERT_TRUE(waitForLoginScreen());
    EXPECT_EQ(frame->presentedLoginStack()->presentingViewController(), static_cast<ViewController*>(results));
    EXPECT_EQ(frame->window()->topPresentedViewController(), frame->presentedLoginStack());
}
