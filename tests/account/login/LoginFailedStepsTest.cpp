// The phone login's replies that end it without a user: the user-details step failing on the way
// and a login reply that reports an expired session. Neither leaves the spinner turning, neither
// ends the login, and only the first is told as "登录失败!".
#include "account/login/LoginView.h"
#include "account/login/LoginViewController.h"
#include "core/session/LoginInfo.h"
#include "core/session/LoginPresenter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "stars/StarScreens.h"
#include "support/ApiTestFixture.h"
#include "support/RowName.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/Typing.h"
#include "support/WaitUntil.h"

#include <QJsonObject>

#include <memory>

namespace {

// Endpoint names used both to script the server's replies and to count or await the requests the
// login sends.
const QString kLogin = QStringLiteral("UserLoginByMD5");
const QString kDetails = QStringLiteral("QueryUserInfoDetails");

// One failure case: script runs against the server before the login screen opens, detailsAsked is
// how many user-details requests must arrive, toast is the text that must appear, and session is
// what LoginInfo must hold afterwards.
struct FailedStepRow
{
    const char* name;
    std::function<void(TestServer&)> script;
    int detailsAsked;
    QString toast;
    QString session; // stored when the step fails
};

class LoginFailedStepsTest : public ApiTestFixture, public ::testing::WithParamInterface<FailedStepRow>
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        registerStarScreens();
        frame = std::make_unique<AppFrame>();
        // Every kLoginSucceed notification bumps ended, so a non-zero count means the login was
        // announced as finished; observer is only the key that TearDown removes.
        NotificationCenter::defaultCenter()->addObserver(&observer, LoginViewController::kLoginSucceed, [this](const Notification&) { ++ended; });
    }
    void TearDown() override
    {
        // Teardown runs in the reverse of SetUp's order: the frame goes first, then the observer,
        // then the fixture.
        frame.reset();
        NotificationCenter::defaultCenter()->removeObserver(&observer);
        ApiTestFixture::TearDown();
    }

    bool spinnerShows() const { return spinnerShowing(frame->window()); }

    std::unique_ptr<AppFrame> frame;
    QObject observer;
    int ended = 0;
};

TEST_P(LoginFailedStepsTest, EndsWithoutAUserAndWithoutTheSpinner)
{
    const FailedStepRow& row = GetParam();
    // The replies are scripted before anything is presented, so they are in place when the login
    // request goes out.
    row.script(server);
    ASSERT_TRUE(LoginPresenter::presentLoginScreen());
    auto* stack = qobject_cast<NavigationController*>(frame->presentedLoginStack());
    ASSERT_TRUE(stack);
    auto* login = qobject_cast<LoginViewController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(login && waitUntil([login] { return login->isViewLoaded() && login->loginView() && login->loginView()->isVisible(); }));

    login->loginView()->phoneTF()->setText(QStringLiteral("13800138000"));
    login->loginView()->pswTF()->setText(QStringLiteral("mirelo123"));
    QTest::mouseClick(login->loginView()->okBtn(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kLogin, 1));
    // The toast is awaited before the network goes idle, so its text is seen while the failure is
    // handled.
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(row.toast); }));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(waitUntil([this] { return !spinnerShows(); }));
    // The server-error row asks for details once and that request fails; the expired-session row
    // stops at the login reply, so details are never asked.
    EXPECT_EQ(server.requestCount(kDetails), row.detailsAsked);
    EXPECT_EQ(ended, 0);
    // In the first row the login reply's "S-7" stays stored although the details failed; in the
    // second the session is left empty even though the reply carried "S-8".
    EXPECT_EQ(LoginInfo::sharedInstance().session(), row.session);
}

INSTANTIATE_TEST_SUITE_P(Steps, LoginFailedStepsTest,
    ::testing::Values(FailedStepRow{ "details failing with a server error",
                          [](TestServer& server) {
                              // Code 0 makes the login envelope a success carrying the session and
                              // user id, so the flow moves on to the details request, which then
                              // gets a bare HTTP 500.
                              server.setEnvelope(kLogin, 0, QJsonObject{ { "se", "S-7" }, { "userId", "u7" } });
                              ScriptedReply failed;
                              failed.status = 500;
                              server.setReply(kDetails, failed);
                          },
                          1, QStringLiteral("登录失败!"), QStringLiteral("S-7") },
        FailedStepRow{ "login reply with an expired session",
            [](TestServer& server) {
                ScriptedReply expired;
                // errorcode 1 still carries a datastr with a session, which the test requires to
                // be left unstored.
                expired.body = R"({"errorcode":1,"message":"会话已过期","datastr":{"se":"S-8","userId":"u8"}})";
                server.setReply(kLogin, expired);
            },
            0, QStringLiteral("请重新登录"), QString() }),
    RowNamed());

} // namespace
