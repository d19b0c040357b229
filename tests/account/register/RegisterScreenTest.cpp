// The verification form in its four flows against the scripted server: the code button with its
// 120-second countdown, the submit checks and their messages, the registration's next step, the
// phone binding and rebinding, the password reset, and the keyboard lift.
#include "account/perfect/PerfectInfoViewController.h"
#include "account/register/RegisterView.h"
#include "account/register/RegisterViewController.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "core/session/LoginPresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/RowName.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/Typing.h"
#include "support/WaitUntil.h"

#include <QJsonObject>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Each test gets a fresh AppFrame; the helpers open the form either pushed on a stack or presented
// over the tabs, and script and wait for the code request.
class RegisterScreenTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        frame = std::make_unique<AppFrame>();
    }
    void TearDown() override
    {
        frame.reset();
        ApiTestFixture::TearDown();
    }

    // Pushed on a stack of its own root, as the login screen pushes it.
    RegisterViewController* pushForm(const QString& type)
    {
        auto* form = new RegisterViewController;
        form->setType(type);
        // The pushed form is given 1 and the presented one 0; the presented form is where the
        // binding flows and their firstBinding flag are used.
        form->setBindingOrLogin(1);
        frame->stack(0)->pushViewController(form, false);
        EXPECT_TRUE(waitUntil([form] { return form->registerView() && form->registerView()->isVisible(); }));
        return form;
    }
    // Presented over the tabs, as the account screens present it.
    RegisterViewController* presentForm(const QString& type, bool firstBinding, std::function<void()> refreshUI = {})
    {
        auto* form = new RegisterViewController;
        form->setType(type);
        form->setBindingOrLogin(0);
        // In the tests below, true sends UserPhoneBind with no password and false sends
        // UpdateUserPhone with the password.
        form->setIsFirstBinding(firstBinding);
        // The first binding test shows this callback being run once, after the form has closed.
        form->setRefreshUI(std::move(refreshUI));
        frame->tabs()->presentViewController(form, false);
        EXPECT_TRUE(waitUntil([form] { return form->registerView() && form->registerView()->isVisible(); }));
        return form;
    }

    // Asks for a code and waits until the reply has been taken.
    void askForCode(RegisterViewController* form, const QString& phone, const QJsonValue& code)
    {
        // The envelope is set before the tap so that this request's datastr is the code passed in,
        // which may be a string, a number, null or missing.
        server.setEnvelope(QStringLiteral("UserSendCode"), 0, code);
        // Counting from the current total lets the helper be called again in the same test.
        const int before = server.requestCount(QStringLiteral("UserSendCode"));
        form->registerView()->phoneTF()->setText(phone);
        tapThroughWindow(form->registerView()->captchaBtn());
        ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserSendCode"), before + 1));
        // Waiting for an idle network means the reply has been taken in and captchaStr holds
        // whatever it kept.
        ASSERT_TRUE(waitForIdleNetwork());
    }

    void fill(RegisterViewController* form, const QString& code, const QString& password)
    {
        form->registerView()->captchaTF()->setText(code);
        form->registerView()->pswTF()->setText(password);
    }

    // The code button is free and stays so as the seconds pass; a tap on it asks again.
    void expectTheCodeButtonFree(RegisterViewController* form, ManualClock& clock)
    {
        // Advancing a whole minute with the title unchanged shows no countdown is left running;
        // the tap that follows has to send a new code request.
        Button* button = form->registerView()->captchaBtn();
        EXPECT_FALSE(form->isCountingDown());
        EXPECT_EQ(button->title(), "获取验证码");
        ASSERT_TRUE(button->isUserInteractionEnabled());
        clock.advance(60000);
        EXPECT_EQ(button->title(), "获取验证码");
        const int before = server.requestCount(QStringLiteral("UserSendCode"));
        tapThroughWindow(button);
        EXPECT_TRUE(server.waitForRequests(QStringLiteral("UserSendCode"), before + 1));
        EXPECT_TRUE(waitForIdleNetwork());
    }

    std::unique_ptr<AppFrame> frame;
};

} // namespace

TEST_F(RegisterScreenTest, TheCodeButtonCountsDownFrom119AndComesBackAfter120Seconds)
{
    RegisterViewController* form = pushForm(QString());
    Button* button = form->registerView()->captchaBtn();
    // The manual clock is created before the tap that starts the countdown, as in every test here,
    // and from then on the seconds pass only through advance.
    ManualClock clock;
    askForCode(form, QStringLiteral("13900139000"), QStringLiteral("482913"));
    const RecordedRequest sent = server.lastRequest(QStringLiteral("UserSendCode"));
    EXPECT_EQ(sent.params.value("phone"), "13900139000");
    // A form with an empty type asks for a code of type "0".
    EXPECT_EQ(sent.params.value("type"), "0");
    EXPECT_EQ(form->captchaStr(), std::optional<QString>(QStringLiteral("482913")));

    // The button stops taking taps at once, yet keeps its title until the first second has passed.
    EXPECT_FALSE(button->isUserInteractionEnabled());
    EXPECT_EQ(button->title(), "获取验证码");
    // The counter starts at 120 and shows its value after each tick: 1000 ms gives 119s, 118000 ms
    // gives 2s, 119000 ms gives 1s, and at 120000 ms the title and the button come back.
    clock.advance(1000);
    EXPECT_EQ(button->title(), "119s");
    clock.advance(117000);
    EXPECT_EQ(button->title(), "2s");
    clock.advance(1000);
    EXPECT_EQ(button->title(), "1s");
    EXPECT_FALSE(button->isUserInteractionEnabled());
    clock.advance(1000);
    EXPECT_EQ(button->title(), "获取验证码");
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_FALSE(form->isCountingDown());
}

TEST_F(RegisterScreenTest, AResetAsksForTheCodeOfTypeOneAndANumberCodeIsKeptAsItsDigits)
{
    RegisterViewController* form = pushForm(RegisterViewController::kTypeForgetPwd);
    // The reset form asks with type "1", and a code that arrives as the JSON number 97531 is kept
    // as the string "97531".
    askForCode(form, QStringLiteral("13800138000"), 97531);
    EXPECT_EQ(server.lastRequest(QStringLiteral("UserSendCode")).params.value("type"), "1");
    EXPECT_EQ(form->captchaStr(), std::optional<QString>(QStringLiteral("97531")));
}

TEST_F(RegisterScreenTest, ARefusedOrFailedCodeRequestEndsTheCountdownAtOnce)
{
    RegisterViewController* form = pushForm(QString());
    Button* button = form->registerView()->captchaBtn();
    // Code 2 with a message: the server's message is toasted, the button is freed at once and no
    // code is stored.
    server.setEnvelope(QStringLiteral("UserSendCode"), 2, QJsonValue(QJsonValue::Undefined), QStringLiteral("该手机号已注册"));
    form->registerView()->phoneTF()->setText(QStringLiteral("13800138000"));
    tapThroughWindow(button);
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains("该手机号已注册"); }));
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_EQ(button->title(), "获取验证码");
    EXPECT_FALSE(form->captchaStr().has_value());

    ScriptedReply dropped;
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(QStringLiteral("UserSendCode"), dropped);
    tapThroughWindow(button);
    // A dropped connection has no message to show, so the generic code-failure toast appears
    // instead.
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains("获取验证码失败!"); }));
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_FALSE(form->isCountingDown());
}

namespace {

// However a code request ends without a code, the countdown begun on the tap ends with it: the
// button takes a tap at once, under its own title, and the seconds that pass change nothing.
struct CodeFailureRow
{
    // One way a code request can end without a code, with the toast it must show.
    const char* name;
    // A factory rather than a value, so every run builds its own reply.
    std::function<ScriptedReply()> reply;
    const char* toast;
};

class CodeFailureTest : public RegisterScreenTest, public testing::WithParamInterface<CodeFailureRow>
{
};

// Builds a reply with a given body and HTTP status, 200 unless another is passed.
ScriptedReply codeReply(const QByteArray& body, int status = 200)
{
    ScriptedReply reply;
    reply.body = body;
    reply.status = status;
    return reply;
}

// The body on its own would succeed with a code, so only the drop makes the request fail.
ScriptedReply droppedCode(ScriptedReply::Drop drop)
{
    ScriptedReply reply = codeReply(R"({"errorcode":0,"datastr":"482913","message":""})");
    reply.drop = drop;
    return reply;
}

// A refusal shows the server's message; a lost connection, a body cut short, a 502 error page and
// a body that is not JSON all show the generic code-failure toast.
const CodeFailureRow kCodeFailures[] = {
    { "refused", [] { return codeReply(R"({"errorcode":2,"message":"该手机号已注册"})"); }, "该手机号已注册" },
    { "lost", [] { return droppedCode(ScriptedReply::Drop::BeforeReply); }, "获取验证码失败!" },
    { "cut mid-body", [] { return droppedCode(ScriptedReply::Drop::MidBody); }, "获取验证码失败!" },
    { "server error page", [] { return codeReply("<html><body>502 Bad Gateway</body></html>", 502); }, "获取验证码失败!" },
    { "no JSON", [] { return codeReply("验证码已发送"); }, "获取验证码失败!" },
};

} // namespace

TEST_P(CodeFailureTest, EndsTheCountdownAndFreesTheButtonAtOnce)
{
    RegisterViewController* form = pushForm(QString());
    ManualClock clock;
    server.setReply(QStringLiteral("UserSendCode"), GetParam().reply());
    form->registerView()->phoneTF()->setText(QStringLiteral("13800138000"));
    tapThroughWindow(form->registerView()->captchaBtn());
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserSendCode"), 1));
    // The toast is what signals that the request has ended, so it is waited for before the button
    // is checked.
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains(QString::fromUtf8(GetParam().toast)); }));
    expectTheCodeButtonFree(form, clock);
}

INSTANTIATE_TEST_SUITE_P(Rows, CodeFailureTest, testing::ValuesIn(kCodeFailures), RowNamed());

// A code request answered with an ended session says nothing of its own, and the application
// closes nothing for it while nobody is logged in and the login screen asks for a login: the form
// opened from that login screen stays, its button free at once.
TEST_F(RegisterScreenTest, AnEndedSessionEndsTheCountdownOfTheFormLeftOpen)
{
    // Nobody is logged in here, and the login screen is presented over the frame before the form
    // is pushed onto its stack.
    ASSERT_TRUE(LoginPresenter::presentLoginScreen());
    auto* login = qobject_cast<NavigationController*>(frame->presentedLoginStack());
    ASSERT_NE(login, nullptr);
    // Once the presentation has slid the stack up into place.
    ASSERT_TRUE(waitUntil([login] {
        ViewController* root = login->viewControllers().value(0);
        // The stack counts as in place once its root view is visible and its origin lies no more
        // than 20 px below the top of the window.
        return root && root->isViewLoaded() && root->view()->isVisible() && root->view()->mapTo(root->view()->window(), QPoint(0, 0)).y() <= 20;
    }));
    auto* form = new RegisterViewController;
    form->setBindingOrLogin(1);
    login->pushViewController(form, false);
    ASSERT_TRUE(waitUntil([form] { return form->registerView() && form->registerView()->isVisible(); }));
    ManualClock clock;
    // Error code 1 is the answer this test treats as an ended session.
    server.setReply(QStringLiteral("UserSendCode"), codeReply(R"({"errorcode":1,"message":"登录已过期"})"));
    form->registerView()->phoneTF()->setText(QStringLiteral("13800138000"));
    tapThroughWindow(form->registerView()->captchaBtn());
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserSendCode"), 1));
    ASSERT_TRUE(waitForIdleNetwork());
    // Queued calls are run too, so that any deferred reaction to the ended session has happened
    // before the test checks that the form is still on top.
    ASSERT_TRUE(waitForQueuedCalls());
    ASSERT_EQ(login->topViewController(), form);
    // This answer shows no generic code-failure toast.
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("获取验证码失败!")));
    expectTheCodeButtonFree(form, clock);
}

// Sending the form while a new code is being asked for cuts that request short: its spinner and
// its countdown end with it, and the code the form holds stays.
TEST_F(RegisterScreenTest, ACodeRequestCutShortBySendingTheFormEndsItsSpinnerAndCountdown)
{
    ManualClock clock;
    RegisterViewController* form = pushForm(RegisterViewController::kTypeForgetPwd);
    Button* button = form->registerView()->captchaBtn();
    askForCode(form, QStringLiteral("13800138000"), QStringLiteral("777888"));
    fill(form, QStringLiteral("777888"), QStringLiteral("newpass1"));
    // A full countdown in milliseconds ends the countdown from the first code request, which frees
    // the button for the second one.
    clock.advance(RegisterViewController::kCountdownSeconds * 1000);
    ASSERT_TRUE(button->isUserInteractionEnabled());

    ScriptedReply held;
    held.body = R"({"errorcode":0,"datastr":"999000"})";
    // Holding the second code reply for 400 ms keeps it on its way while the form is sent.
    held.delayMs = 400;
    server.setReply(QStringLiteral("UserSendCode"), held);
    server.setEnvelope(QStringLiteral("ResetUserPassword"), 0, QJsonObject());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserSendCode"), 2));
    ASSERT_TRUE(form->isCountingDown());
    // The code request shows the spinner, so its ending has to be seen to hide it.
    ASSERT_TRUE(spinnerShowing(frame->window()));

    // Sending the reset while the code request is still on its way is what cuts that request
    // short.
    QTest::mouseClick(form->registerView()->okBtn(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("ResetUserPassword"), 1));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(waitUntil([form] { return !form->isCountingDown(); }));
    // Past the spinner's fade-in, which a hide waits for.
    clock.advance(1000);
    EXPECT_FALSE(spinnerShowing(frame->window()));
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_EQ(button->title(), "获取验证码");
    // The held reply's 999000 never takes the place of the code the form already had.
    EXPECT_EQ(form->captchaStr(), std::optional<QString>(QStringLiteral("777888")));
}

struct CheckRow
{
    const char* name;
    const char* phone;
    // When it holds a value, a code is asked for first and this value is scripted as the reply's
    // datastr, which can be a string, null or missing.
    std::optional<QJsonValue> codeReply; // none: no code asked for
    const char* code;
    const char* password;
    const char* error;
};

class RegisterCheckTest : public RegisterScreenTest, public testing::WithParamInterface<CheckRow>
{
};

// The rows follow the order of the checks, phone, then code, then password, and only the first
// failing message is shown. Typing the text "(null)" still counts as a wrong code when the reply
// had a missing or null code.
const CheckRow kCheckRows[] = {
    { "phone empty", "", std::nullopt, "1", "secret1", "请输入手机号" },
    { "phone rejected", "12345", std::nullopt, "1", "secret1", "请输入正确的手机号" },
    { "code empty", "13900139000", QJsonValue(QStringLiteral("482913")), "", "secret1", "请输入验证码" },
    { "code wrong", "13900139000", QJsonValue(QStringLiteral("482913")), "482914", "secret1", "验证码不正确" },
    { "no code asked for", "13900139000", std::nullopt, "482913", "secret1", "验证码不正确" },
    { "reply without a code", "13900139000", QJsonValue(QJsonValue::Undefined), "(null)", "secret1", "验证码不正确" },
    { "reply with a null code", "13900139000", QJsonValue(QJsonValue::Null), "(null)", "secret1", "验证码不正确" },
    { "password empty", "13900139000", QJsonValue(QStringLiteral("482913")), "482913", "", "请输入密码" },
    { "password rejected", "13900139000", QJsonValue(QStringLiteral("482913")), "482913", "a b", "请输入合法的密码" },
};

TEST_P(RegisterCheckTest, TheFirstFailedCheckShowsItsMessageAndNothingIsSent)
{
    const CheckRow& row = GetParam();
    RegisterViewController* form = pushForm(RegisterViewController::kTypeForgetPwd);
    if (row.codeReply)
        askForCode(form, QString::fromUtf8(row.phone), *row.codeReply);
    // The phone is set again after askForCode, so rows that asked for no code still have their own
    // phone in the field.
    form->registerView()->phoneTF()->setText(QString::fromUtf8(row.phone));
    fill(form, QString::fromUtf8(row.code), QString::fromUtf8(row.password));
    // Clearing the requests leaves only what the submit tap might send, so an empty list means the
    // check stopped it.
    server.clearRequests();
    tapThroughWindow(form->registerView()->okBtn());
    EXPECT_EQ(form->registerView()->promptLab()->text(), QString::fromUtf8(row.error));
    EXPECT_TRUE(waitUntil([form] { return form->registerView()->promptImgView()->alpha() == 1; }));
    EXPECT_TRUE(server.requests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, RegisterCheckTest, testing::ValuesIn(kCheckRows), RowNamed());

// With an empty type the form shows the registration title and next-step button, and sends nothing
// of its own: it pushes the last step with the phone, password and code.
TEST_F(RegisterScreenTest, TheRegistrationPushesItsLastStepWithTheFormsValues)
{
    RegisterViewController* form = pushForm(QString());
    EXPECT_EQ(form->registerView()->titleLab()->text(), "手机号快速注册");
    EXPECT_EQ(form->registerView()->okBtn()->title(), "下一步");
    EXPECT_TRUE(form->registerView()->loginBtn()->isVisible());
    askForCode(form, QStringLiteral("13900139000"), QStringLiteral("482913"));
    fill(form, QStringLiteral("482913"), QStringLiteral("secret1"));
    tapThroughWindow(form->registerView()->okBtn());
    auto* next = qobject_cast<PerfectInfoViewController*>(frame->stack(0)->topViewController());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->infoDic().value("PhoneKey").toString(), "13900139000");
    EXPECT_EQ(next->infoDic().value("PswKey").toString(), "secret1");
    EXPECT_EQ(next->infoDic().value("CaptchaKey").toString(), "482913");
    // Every recorded request is a code request, so moving to the next step sent no registration
    // request.
    EXPECT_EQ(server.requestCount(QStringLiteral("UserSendCode")), server.requests().size());
}

TEST_F(RegisterScreenTest, TheFirstBindingSendsNoPasswordStoresThePhoneAndClosesAfterItsToast)
{
    // The logged-in session's "SE-9" is what the binding request has to carry as its se parameter.
    logIn(QStringLiteral("SE-9"), QStringLiteral("u9"));
    int refreshed = 0;
    RegisterViewController* form = presentForm(RegisterViewController::kTypeBinding, true, [&refreshed] { ++refreshed; });
    EXPECT_EQ(form->registerView()->titleLab()->text(), "绑定手机号");
    EXPECT_FALSE(form->registerView()->loginBtn()->isVisible());
    askForCode(form, QStringLiteral("13900139001"), QStringLiteral("111222"));
    fill(form, QStringLiteral("111222"), QStringLiteral("secret1"));
    server.setEnvelope(QStringLiteral("UserPhoneBind"), 0, QJsonObject());
    ManualClock clock;
    tapThroughWindow(form->registerView()->okBtn());
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserPhoneBind"), 1));
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains("绑定成功!"); }));
    const RecordedRequest sent = server.lastRequest(QStringLiteral("UserPhoneBind"));
    EXPECT_EQ(sent.params.value("se"), "SE-9");
    EXPECT_EQ(sent.params.value("phone"), "13900139001");
    EXPECT_EQ(sent.params.value("code"), "111222");
    // The first binding sends type "1", and no password at all, even though one was typed.
    EXPECT_EQ(sent.params.value("type"), "1");
    EXPECT_FALSE(sent.params.contains("password"));
    EXPECT_EQ(LoginInfo::sharedInstance().userPhone(), "13900139001");

    // At 2499 ms the form is still presented; within at most 3000 ms more it has closed and
    // refreshUI has run exactly once.
    clock.advance(2499);
    EXPECT_TRUE(frame->tabs()->presentedViewController());
    ASSERT_TRUE(clock.advanceUntil([&] { return refreshed == 1; }, 3000));
    EXPECT_FALSE(frame->tabs()->presentedViewController());
}

TEST_F(RegisterScreenTest, TheRebindingSendsThePasswordAsTypedAndKeepsTheNewPhone)
{
    logIn(QStringLiteral("SE-9"), QStringLiteral("u9"));
    // A stored phone makes this a rebinding of an account that already has one.
    LoginInfo::sharedInstance().setUserPhone(QStringLiteral("13800138000"));
    RegisterViewController* form = presentForm(RegisterViewController::kTypeBinding, false);
    askForCode(form, QStringLiteral("13900139002"), QStringLiteral("333444"));
    fill(form, QStringLiteral("333444"), QStringLiteral("secret1"));
    server.setEnvelope(QStringLiteral("UpdateUserPhone"), 0, QJsonObject());
    tapThroughWindow(form->registerView()->okBtn());
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains("修改绑定成功!"); }));
    const RecordedRequest sent = server.lastRequest(QStringLiteral("UpdateUserPhone"));
    // The rebinding sends the password as plain typed text, not hashed as the registration does.
    EXPECT_EQ(sent.params.value("password"), "secret1");
    EXPECT_EQ(sent.params.value("code"), "333444");
    EXPECT_EQ(LoginInfo::sharedInstance().userPhone(), "13900139002");
}

// A binding or rebinding that is still on its way when the session ends; anotherLogin adds a new
// login straight after the logout.
struct BindingSessionRow
{
    const char* name;
    bool firstBinding;
    const char* action;
    const char* toast;
    bool anotherLogin;
};

class BindingAfterTheSessionEndedTest : public RegisterScreenTest, public testing::WithParamInterface<BindingSessionRow>
{
};

// The form is presented over the settings and may outlive the session it was opened under: the
// phone it binds belongs to that session alone.
TEST_P(BindingAfterTheSessionEndedTest, LeavesTheStoredPhoneAlone)
{
    const BindingSessionRow& row = GetParam();
    const QString action = QString::fromLatin1(row.action);
    logIn(QStringLiteral("S-1"), QStringLiteral("u1"));
    RegisterViewController* form = presentForm(RegisterViewController::kTypeBinding, row.firstBinding);
    askForCode(form, QStringLiteral("13900139005"), QStringLiteral("121212"));
    fill(form, QStringLiteral("121212"), QStringLiteral("secret1"));
    ScriptedReply held;
    held.body = R"({"errorcode":0,"datastr":{}})";
    held.delayMs = 400;
    server.setReply(action, held);
    QTest::mouseClick(form->registerView()->okBtn(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(action, 1));
    // The request went out under the first session, before the logout below.
    EXPECT_EQ(server.lastRequest(action).params.value("se"), "S-1");
    // The logout and any new login happen while the held reply is still on its way.
    LoginInfo::exitLogin();
    if (row.anotherLogin)
        logIn(QStringLiteral("S-2"), QStringLiteral("u2"));
    ASSERT_TRUE(waitUntil([this, &row] { return frame->toastTexts().contains(QString::fromUtf8(row.toast)); }));
    // The toast still reports success, yet the bound phone is not stored, neither after a plain
    // logout nor under the newer login.
    EXPECT_EQ(LoginInfo::sharedInstance().userPhone(), QString());
}

INSTANTIATE_TEST_SUITE_P(Rows, BindingAfterTheSessionEndedTest,
    testing::Values(BindingSessionRow{ "binding after a logout", true, "UserPhoneBind", "绑定成功!", false },
        BindingSessionRow{ "binding after another login", true, "UserPhoneBind", "绑定成功!", true },
        BindingSessionRow{ "rebinding after a logout", false, "UpdateUserPhone", "修改绑定成功!", false },
        BindingSessionRow{ "rebinding after another login", false, "UpdateUserPhone", "修改绑定成功!", true }),
    RowNamed());

// type is handed to setType as written; dropped picks a lost connection over a refusal.
struct SubmitFailureRow
{
    const char* name;
    const char* type;
    bool firstBinding;
    const char* action;
    bool dropped;
    const char* toast;
};

class SubmitFailureTest : public RegisterScreenTest, public testing::WithParamInterface<SubmitFailureRow>
{
};

// A refusal toasts the server's own message for every action; a lost connection toasts a failure
// message of its own for each action.
const SubmitFailureRow kSubmitFailureRows[] = {
    { "binding refused", "binding", true, "UserPhoneBind", false, "该手机号已被绑定" },
    { "binding failed", "binding", true, "UserPhoneBind", true, "绑定失败!" },
    { "rebinding refused", "binding", false, "UpdateUserPhone", false, "该手机号已被绑定" },
    { "rebinding failed", "binding", false, "UpdateUserPhone", true, "修改绑定失败!" },
    { "reset refused", "forgetPwd", false, "ResetUserPassword", false, "该手机号已被绑定" },
    { "reset failed", "forgetPwd", false, "ResetUserPassword", true, "密码重置失败!" },
};

TEST_P(SubmitFailureTest, IsToastedAndTheFormStays)
{
    const SubmitFailureRow& row = GetParam();
    logIn();
    RegisterViewController* form = presentForm(QString::fromUtf8(row.type), row.firstBinding);
    askForCode(form, QStringLiteral("13900139003"), QStringLiteral("555666"));
    fill(form, QStringLiteral("555666"), QStringLiteral("secret1"));
    if (row.dropped) {
        ScriptedReply dropped;
        dropped.drop = ScriptedReply::Drop::BeforeReply;
        server.setReply(QString::fromUtf8(row.action), dropped);
    } else {
        server.setEnvelope(QString::fromUtf8(row.action), 2, QJsonValue(QJsonValue::Undefined), QStringLiteral("该手机号已被绑定"));
    }
    tapThroughWindow(form->registerView()->okBtn());
    ASSERT_TRUE(waitUntil([this, &row] { return frame->toastTexts().contains(QString::fromUtf8(row.toast)); }));
    // After a failure the presented form stays open, and no phone is stored.
    EXPECT_EQ(frame->tabs()->presentedViewController(), form);
    EXPECT_TRUE(LoginInfo::sharedInstance().userPhone().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, SubmitFailureTest, testing::ValuesIn(kSubmitFailureRows), RowNamed());

TEST_F(RegisterScreenTest, AResetFromTheLoginStackPopsBackAfterItsToast)
{
    // The stack's root is taken before the push, because the successful reset has to pop back to
    // it.
    auto* root = frame->stack(0)->topViewController();
    RegisterViewController* form = pushForm(RegisterViewController::kTypeForgetPwd);
    EXPECT_EQ(form->registerView()->titleLab()->text(), "找回密码");
    // The reset form asks for a new password in the password placeholder.
    EXPECT_EQ(form->registerView()->pswTF()->placeholder(), "请输入新的密码");
    askForCode(form, QStringLiteral("13800138000"), QStringLiteral("777888"));
    fill(form, QStringLiteral("777888"), QStringLiteral("newpass1"));
    server.setEnvelope(QStringLiteral("ResetUserPassword"), 0, QJsonObject());
    tapThroughWindow(form->registerView()->okBtn());
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains("密码重置成功!"); }));
    const RecordedRequest sent = server.lastRequest(QStringLiteral("ResetUserPassword"));
    // The new password is sent as typed, together with the phone and the code.
    EXPECT_EQ(sent.params.value("password"), "newpass1");
    EXPECT_EQ(sent.params.value("phone"), "13800138000");
    EXPECT_EQ(sent.params.value("code"), "777888");
    EXPECT_TRUE(waitUntil([this, root] { return frame->stack(0)->topViewController() == root; }));
}

TEST_F(RegisterScreenTest, ThePasswordButtonsClearAndShowThePassword)
{
    RegisterViewController* form = pushForm(QString());
    RegisterView* view = form->registerView();
    view->pswTF()->setText(QStringLiteral("secret1"));
    EXPECT_TRUE(view->pswTF()->isSecureTextEntry());
    // Each tap on the show button flips secure entry, so two taps bring it back; the clear button
    // empties the field.
    tapThroughWindow(view->showPswBtn());
    EXPECT_FALSE(view->pswTF()->isSecureTextEntry());
    tapThroughWindow(view->showPswBtn());
    EXPECT_TRUE(view->pswTF()->isSecureTextEntry());
    tapThroughWindow(view->clearPswBtn());
    EXPECT_TRUE(view->pswTF()->text().isEmpty());
}

TEST_F(RegisterScreenTest, EveryFieldShowsOneClearButtonWhileEditing)
{
    RegisterViewController* form = pushForm(QString());
    RegisterView* view = form->registerView();
    // Counts the field's children named clearButton or clearPswBtn that would be visible within
    // the field, so that both the built-in button and the password's own button are counted.
    const auto clearButtonsShown = [](TextField* field) {
        int shown = 0;
        for (QWidget* child : field->findChildren<QWidget*>()) {
            const QString name = child->objectName();
            shown += (name == QLatin1String("clearButton") || name == QLatin1String("clearPswBtn")) && child->isVisibleTo(field) ? 1 : 0;
        }
        return shown;
    };
    for (TextField* field : { view->phoneTF(), view->captchaTF(), view->pswTF() }) {
        ASSERT_TRUE(field->becomeFirstResponder());
        ASSERT_TRUE(waitUntil([field] { return field->isFirstResponder(); }));
        typeInto(field->findChild<QLineEdit*>(), QStringLiteral("12345"));
        // Exactly one each, so in the password field its own clear button and the built-in one
        // never show together.
        EXPECT_EQ(clearButtonsShown(field), 1) << field->objectName().toStdString();
    }
}

TEST_F(RegisterScreenTest, TheFormLiftsSoThatTheOkButtonRestsOnTheKeyboard)
{
    RegisterViewController* form = pushForm(QString());
    RegisterView* view = form->registerView();
    ASSERT_TRUE(view->pswTF()->becomeFirstResponder());
    Keyboard* keyboard = Keyboard::forWindow(view->window());
    ASSERT_TRUE(keyboard->isOpen());
    // Finishing the animation makes endFrame the keyboard's final position before the lift is
    // measured.
    keyboard->finishAnimation();
    const double keyboardTop = keyboard->endFrame().top();
    // The lift is the distance by which the ok button's bottom reaches below the keyboard's top;
    // the test needs it to be above zero for the layout to have to move.
    const double lift = view->okBtn()->bottom() - keyboardTop;
    ASSERT_GT(lift, 0);
    // The view's top has to settle at minus the lift, give or take 0.01 for floating point, so
    // that the button rests on the keyboard; once the keyboard is dismissed the top goes back to
    // 0.
    EXPECT_TRUE(waitUntil([view, lift] { return qAbs(view->top() + lift) < 0.01; }));
    view->pswTF()->resignFirstResponder();
    EXPECT_TRUE(waitUntil([view] { return view->top() == 0; }));
}
