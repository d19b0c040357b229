// Every send of the account screens goes to the server once: a second tap while the server holds
// the first request, or while the screen closes after its result, sends nothing, and the result
// shows once. The server refuses every request after the first, as it would a repeated password
// change, phone binding or code: that refusal must never reach the user.
#include "account/edit/EditViewController.h"
#include "account/login/LoginView.h"
#include "account/login/LoginViewController.h"
#include "account/perfect/PerfectInfoView.h"
#include "account/perfect/PerfectInfoViewController.h"
#include "account/register/RegisterView.h"
#include "account/register/RegisterViewController.h"
#include "account/security/ModifyPswViewController.h"
#include "account/settings/SetViewController.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "core/session/LoginPresenter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/LocalShareService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "stars/StarScreens.h"
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

// The message that every request after the first is refused with. Each test checks that it never
// shows as a toast.
const QString kRefused = QStringLiteral("已被拒绝");
// Long enough for a second tap, short enough to wait for.
constexpr int kHeldMs = 400;

// Unchecked cast: the fixture must have installed the local share service, whose login outcome the
// tests script.
LocalShareService* share() { return static_cast<LocalShareService*>(ShareService::shared()); }

// A scripted reply with the body as compact JSON, answered after delayMs. With 0 it is answered at
// once.
ScriptedReply json(const QJsonObject& body, int delayMs = 0)
{
    return ScriptedReply{ .body = QJsonDocument(body).toJson(QJsonDocument::Compact), .delayMs = delayMs };
}

// The account actions' envelope: errorcode 0, the given message, and the payload under datastr.
QJsonObject envelope(const QJsonValue& data, const QString& message = QString())
{
    return QJsonObject{ { "errorcode", 0 }, { "message", message }, { "datastr", data } };
}

// The dialog shown last, or null while none shows.
DialogOverlay* shownDialog() { return DialogOverlay::shownDialogs().isEmpty() ? nullptr : DialogOverlay::shownDialogs().last(); }

// Answers the question showing, if one shows, with "确定".
void confirmAnyQuestion()
{
    DialogOverlay* dialog = shownDialog();
    // If no dialog shows, or none of its buttons is titled 确定, nothing is clicked.
    for (int i = 0; dialog && i < dialog->numberOfButtons(); ++i) {
        if (dialog->buttonTitleAtIndex(i) == QStringLiteral("确定")) {
            dialog->clickButtonAtIndex(i);
            return;
        }
    }
}

class AccountSendsOnceTest;

// One send under test. A row names the action the server holds, the answer that action finally
// gets, and the result text the user must see exactly once.
struct AccountSendRow
{
    const char* name;
    // The request the server holds, and its answer.
    const char* action;
    QJsonObject answer;
    // The text the answer shows; empty for a login, whose result is its notice.
    const char* result;
    // Opens the screen, its earlier steps answered, and answers the button that sends.
    std::function<Button*(AccountSendsOnceTest&)> open;
    // A tap asks first ("确定" answers it).
    bool asks = false;
    // The requests before the held one that must have gone once too (a login held at its
    // details: the login itself).
    QStringList alsoOnce = {};
    // Lets gtest print a row by its name instead of dumping its bytes.
    friend void PrintTo(const AccountSendRow& row, std::ostream* os) { *os << row.name; }
};

class AccountSendsOnceTest : public ApiTestFixture, public ::testing::WithParamInterface<AccountSendRow>
{
public:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        registerStarScreens();
        frame = std::make_unique<AppFrame>();
        // Counts login-success notifications. Rows whose result is empty count these in place of
        // toasts.
        NotificationCenter::defaultCenter()->addObserver(&observer, LoginViewController::kLoginSucceed, [this](const Notification&) { ++logins; });
    }
    void TearDown() override
    {
        // The clock goes first, so time moves again before the wait for an idle network and any
        // later teardown.
        clock.reset();
        EXPECT_TRUE(waitForIdleNetwork());
        frame.reset();
        // The scripted share outcome and picker result outlive a test, so each is cleared before
        // the next row runs.
        share()->reset();
        PhotoPicker::clearScriptedResultForTesting();
        NotificationCenter::defaultCenter()->removeObserver(&observer);
        ApiTestFixture::TearDown();
    }

    // How many times the row's result showed.
    int shown(const AccountSendRow& row) const
    {
        const QString result = QString::fromUtf8(row.result);
        // For a login row, the number of success notifications. For any other row, the number of
        // toasts with exactly the row's text.
        return result.isEmpty() ? logins : int(frame->toastTexts().count(result));
    }

    void tap(const AccountSendRow& row, Button* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        if (row.asks)
            confirmAnyQuestion();
    }

    // Opens the row's screen and stops the clock; the server answers the first request of the
    // row's action after `delayMs` and refuses every later one. Answers the button that sends.
    Button* openAndScript(const AccountSendRow& row, int delayMs)
    {
        // The screen opens before the clock is made, so its loading and earlier steps run in real
        // time. Only what follows the open stands still.
        Button* button = row.open(*this);
        clock.emplace();
        const QString action = QString::fromLatin1(row.action);
        server.enqueueReply(action, json(row.answer, delayMs));
        // The enqueued answer serves only the first request. This standing reply answers each
        // later one with code 2 and kRefused.
        server.setReply(action, json(QJsonObject{ { "errorcode", 2 }, { "errorid", 2 }, { "message", kRefused } }));
        return button;
    }

    template<class Screen>
    Screen* push(Screen* screen)
    {
        frame->stack(0)->pushViewController(screen, false);
        // This is EXPECT rather than ASSERT because gtest's ASSERT can only return from a void
        // function, and this one returns the screen.
        EXPECT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() == screen && screen->isViewLoaded(); }));
        return screen;
    }

    // ---- The screens -------------------------------------------------------------------------

    Button* passwordChange()
    {
        logIn(QStringLiteral("S-1"), QStringLiteral("u1"));
        auto* screen = push(new ModifyPswViewController);
        screen->oldPswTF()->setText(QStringLiteral("old-pass1"));
        screen->theNewPswTF()->setText(QStringLiteral("new-pass1"));
        return screen->okButton();
    }

    // The form presented over the tabs with a code asked for and typed in.
    Button* verificationForm(const QString& type, bool firstBinding)
    {
        logIn(QStringLiteral("S-1"), QStringLiteral("u1"));
        auto* form = new RegisterViewController;
        form->setType(type);
        form->setBindingOrLogin(0);
        form->setIsFirstBinding(firstBinding);
        frame->tabs()->presentViewController(form, false);
        // Waits until the form's view is on screen before typing into it.
        EXPECT_TRUE(waitUntil([form] { return form->registerView() && form->registerView()->isVisible(); }));
        // The code request is answered with the code itself. The form keeps it, and the same
        // digits are typed back in after the wait below.
        server.setEnvelope(QStringLiteral("UserSendCode"), 0, QStringLiteral("482913"));
        form->registerView()->phoneTF()->setText(QStringLiteral("13900139000"));
        QTest::mouseClick(form->registerView()->captchaBtn(), Qt::LeftButton);
        // The tap on the code button must have been answered before the form's okBtn is returned.
        EXPECT_TRUE(waitUntil([form] { return form->captchaStr().has_value(); }));
        form->registerView()->captchaTF()->setText(QStringLiteral("482913"));
        form->registerView()->pswTF()->setText(QStringLiteral("secret1"));
        return form->registerView()->okBtn();
    }

    LoginViewController* loginScreen()
    {
        // The login comes up the way the app brings it up. The login controller is the root of the
        // stack the frame reports as presented.
        EXPECT_TRUE(LoginPresenter::presentLoginScreen());
        auto* stack = qobject_cast<NavigationController*>(frame->presentedLoginStack());
        // value(0) yields null on an empty stack, so a missing login fails the expectation instead
        // of crashing.
        auto* login = stack ? qobject_cast<LoginViewController*>(stack->viewControllers().value(0)) : nullptr;
        EXPECT_TRUE(login && waitUntil([login] { return login->isViewLoaded() && login->loginView() && login->loginView()->isVisible(); }));
        return login;
    }

    void scriptLogin()
    {
        // All three login answers are set, so a login runs to its end. For a row that holds one of
        // them, openAndScript later enqueues the held answer and replaces that action's standing
        // reply with the refusal.
        server.setReply(QStringLiteral("UserLoginByMD5"), json(envelope(QJsonObject{ { "se", "S-1" }, { "userId", "u1" } })));
        server.setReply(QStringLiteral("UserThirdLogin"), json(envelope(QJsonObject{ { "se", "S-1" } })));
        server.setReply(QStringLiteral("QueryUserInfoDetails"), json(envelope(QJsonObject{ { "userId", "u1" }, { "attentionStarCount", 1 } })));
    }

    Button* phoneLogin()
    {
        scriptLogin();
        LoginViewController* login = loginScreen();
        login->loginView()->phoneTF()->setText(QStringLiteral("13800138000"));
        login->loginView()->pswTF()->setText(QStringLiteral("mirelo123"));
        return login->loginView()->okBtn();
    }

    Button* socialLogin()
    {
        scriptLogin();
        // The local share service is scripted to succeed, so a tap on the WeChat button goes on to
        // the server login.
        share()->setScriptedLoginOutcome(LocalShareService::LoginOutcome::Success);
        return loginScreen()->loginView()->wechatBtn();
    }

    Button* settings(const QString& qqId)
    {
        logIn(QStringLiteral("S-1"), QStringLiteral("u1"));
        share()->setScriptedLoginOutcome(LocalShareService::LoginOutcome::Success);
        auto* page = new SetViewController;
        // An empty id makes the QQ button bind at once. A set id makes it unbind after a question,
        // which is why only the unbind row has asks set.
        page->setQqId(qqId);
        return push(page)->platformButton(SetViewController::QQ);
    }

    // The registration's last step, pushed over the login screen as the login's 免费注册 does.
    Button* registration(bool withPicture)
    {
        scriptLogin();
        LoginViewController* login = loginScreen();
        // The upload and the registration are answered up front, so the picture row and the plain
        // row both run through to 注册成功!.
        server.setReply(QStringLiteral("media/upload.do"), json(QJsonObject{ { "errorid", 0 }, { "relurls", "/up/head.png" } }));
        server.setReply(QStringLiteral("UserRegistByMD5"), json(envelope(QJsonObject())));
        auto* screen = new PerfectInfoViewController;
        screen->setInfoDic({ { PerfectInfoViewController::kPhoneKey, QStringLiteral("13912345678") },
            { PerfectInfoViewController::kPswKey, QStringLiteral("mirelo123") }, { PerfectInfoViewController::kCaptchaKey, QStringLiteral("482193") } });
        // The registration step is pushed onto the login's own stack. Without that stack the
        // method returns null, and openAndScript's caller fails on it.
        auto* stack = login ? login->navigationController() : nullptr;
        EXPECT_TRUE(stack);
        if (!stack)
            return nullptr;
        stack->pushViewController(screen, false);
        EXPECT_TRUE(waitUntil([&] { return stack->visibleViewController() == screen && screen->perfectInfoView(); }));
        screen->perfectInfoView()->nickNameTF()->setText(QStringLiteral("阿青"));
        if (withPicture) {
            QImage picture(40, 40, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            PhotoPicker::setScriptedResultForTesting(picture);
            QTest::mouseClick(screen->perfectInfoView()->cameraBtn(), Qt::LeftButton);
            // The camera button opens a sheet. Its 从相册选择 button takes the scripted picture.
            EXPECT_TRUE(waitUntil([] { return shownDialog() && shownDialog()->isShown(); }));
            DialogOverlay* sheet = shownDialog();
            for (int i = 0; sheet && i < sheet->numberOfButtons(); ++i) {
                if (sheet->buttonTitleAtIndex(i) == QStringLiteral("从相册选择"))
                    sheet->clickButtonAtIndex(i);
            }
            // Waits until the picture is held and the picker is gone, so the send starts with
            // nothing else pending.
            EXPECT_TRUE(waitUntil([screen] { return !screen->headImg().isNull() && screen->findChildren<PhotoPicker*>().isEmpty(); }));
        }
        return screen->perfectInfoView()->okBtn();
    }

    Button* logout()
    {
        logIn(QStringLiteral("S-1"), QStringLiteral("u1"));
        return push(new SetViewController)->exitButton();
    }

    Button* profile(bool newPicture)
    {
        logIn(QStringLiteral("S-1"), QStringLiteral("u1"));
        server.setReply(QStringLiteral("UserUpdateInfo"), json(QJsonObject{ { "errorcode", 0 }, { "message", "成功" } }));
        server.setReply(QStringLiteral("media/upload.do"), json(QJsonObject{ { "errorid", 0 }, { "relurls", "/up/head.png" } }));
        auto* editor = push(new EditViewController);
        if (newPicture) {
            // Tapped through the window, so a view lying over the strip fails the test instead of
            // letting the tap pass unseen.
            tapThroughWindow(editor->view()->findChild<QWidget*>(QStringLiteral("avatarStrip")));
            EXPECT_TRUE(waitUntil([] { return shownDialog() && shownDialog()->isShown(); }));
            QImage picture(40, 40, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            // The result is scripted after the sheet shows and before its button is clicked, so
            // the picker finds it waiting.
            PhotoPicker::setScriptedResultForTesting(picture);
            DialogOverlay* sheet = shownDialog();
            for (int i = 0; sheet && i < sheet->numberOfButtons(); ++i) {
                if (sheet->buttonTitleAtIndex(i) == QStringLiteral("从图库获取"))
                    sheet->clickButtonAtIndex(i);
            }
            // Waits until the editor holds the new picture and its picker is gone.
            EXPECT_TRUE(waitUntil([editor] { return editor->notOriginalImg() && editor->findChildren<PhotoPicker*>().isEmpty(); }));
        }
        return editor->doneButton();
    }

    std::unique_ptr<AppFrame> frame;
    // Time stands still once the screen shows: toasts stay, and a screen stays until its close.
    std::optional<ManualClock> clock;
    QObject observer;
    int logins = 0;
};

// Answers shared by several rows: a bare success, a login with session and user, and the user
// details a login fetches next.
const QJsonObject kAccepted = envelope(QJsonObject());
const QJsonObject kLoggedIn = envelope(QJsonObject{ { "se", "S-1" }, { "userId", "u1" } });
const QJsonObject kDetails = envelope(QJsonObject{ { "userId", "u1" }, { "attentionStarCount", 1 } });

// Rows with asks set confirm one question after each tap. The two details rows hold the second
// step of a login, and alsoOnce checks that its first step went only once too.
const AccountSendRow kSendRows[] = {
    { "password change", "UpdateUserPasswordByMD5", kAccepted, "修改密码成功", [](AccountSendsOnceTest& t) { return t.passwordChange(); } },
    { "password reset", "ResetUserPassword", kAccepted, "密码重置成功!",
        [](AccountSendsOnceTest& t) { return t.verificationForm(RegisterViewController::kTypeForgetPwd, false); } },
    { "first phone binding", "UserPhoneBind", kAccepted, "绑定成功!",
        [](AccountSendsOnceTest& t) { return t.verificationForm(RegisterViewController::kTypeBinding, true); } },
    { "phone rebinding", "UpdateUserPhone", kAccepted, "修改绑定成功!",
        [](AccountSendsOnceTest& t) { return t.verificationForm(RegisterViewController::kTypeBinding, false); } },
    { "phone login", "UserLoginByMD5", kLoggedIn, "", [](AccountSendsOnceTest& t) { return t.phoneLogin(); } },
    { "phone login details", "QueryUserInfoDetails", kDetails, "", [](AccountSendsOnceTest& t) { return t.phoneLogin(); }, false,
        { "UserLoginByMD5" } },
    { "social login", "UserThirdLogin", envelope(QJsonObject{ { "se", "S-1" } }), "", [](AccountSendsOnceTest& t) { return t.socialLogin(); } },
    { "social login details", "QueryUserInfoDetails", kDetails, "", [](AccountSendsOnceTest& t) { return t.socialLogin(); }, false,
        { "UserThirdLogin" } },
    { "social bind", "UserThirdBind", kAccepted, "绑定成功", [](AccountSendsOnceTest& t) { return t.settings(QString()); } },
    { "social unbind", "UserUnThirdBind", kAccepted, "已取消绑定", [](AccountSendsOnceTest& t) { return t.settings(QStringLiteral("qq-3")); }, true },
    { "profile save", "UserUpdateInfo", QJsonObject{ { "errorcode", 0 }, { "message", "成功" } }, "保存成功！",
        [](AccountSendsOnceTest& t) { return t.profile(false); } },
    { "profile save with a new picture", "media/upload.do", QJsonObject{ { "errorid", 0 }, { "relurls", "/up/head.png" } }, "保存成功！",
        [](AccountSendsOnceTest& t) { return t.profile(true); } },
    { "registration", "UserRegistByMD5", kAccepted, "注册成功!", [](AccountSendsOnceTest& t) { return t.registration(false); } },
    { "registration with a picture", "media/upload.do", QJsonObject{ { "errorid", 0 }, { "relurls", "/up/head.png" } }, "注册成功!",
        [](AccountSendsOnceTest& t) { return t.registration(true); } },
    { "logout", "UserLoginOut", kAccepted, "退出成功！", [](AccountSendsOnceTest& t) { return t.logout(); }, true },
};

// With the first request held 400 ms, a second request sent by the second tap would meet the
// refusal and show kRefused. A correct screen sends nothing, so the count stays at 1.
TEST_P(AccountSendsOnceTest, ASecondTapWhileTheFirstIsHeldSendsNothing)
{
    const AccountSendRow& row = GetParam();
    const QString action = QString::fromLatin1(row.action);
    Button* button = openAndScript(row, kHeldMs);
    ASSERT_TRUE(button);

    tap(row, button);
    // Waiting for the first request to reach the server makes the second tap land inside the hold,
    // not before the first send.
    ASSERT_TRUE(server.waitForRequests(action, 1));
    tap(row, button);
    EXPECT_TRUE(waitUntil([&] { return shown(row) == 1; }));
    // The requests are counted only once the network is idle, so a second request still in flight
    // is counted too.
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(action), 1);
    for (const QString& earlier : row.alsoOnce)
        EXPECT_EQ(server.requestCount(earlier), 1) << earlier.toStdString();
    // Checked again after idle, so a result that shows late a second time is caught.
    EXPECT_EQ(shown(row), 1);
    EXPECT_FALSE(frame->toastTexts().contains(kRefused));
}

INSTANTIATE_TEST_SUITE_P(Sends, AccountSendsOnceTest, ::testing::ValuesIn(kSendRows), RowNamed());

// The screens that close a while after their result: a tap meanwhile sends nothing either.
class AccountSendsOnceWhileClosingTest : public AccountSendsOnceTest
{
};

// Here the answer comes at once. The screen has its result but, with the clock stopped, it has not
// closed yet when the second tap meets it.
TEST_P(AccountSendsOnceWhileClosingTest, ATapAfterTheResultSendsNothing)
{
    const AccountSendRow& row = GetParam();
    const QString action = QString::fromLatin1(row.action);
    Button* button = openAndScript(row, 0);
    ASSERT_TRUE(button);

    tap(row, button);
    ASSERT_TRUE(waitUntil([&] { return shown(row) == 1; }));
    ASSERT_TRUE(waitForIdleNetwork());
    tap(row, button);
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(action), 1);
    EXPECT_EQ(shown(row), 1);
    EXPECT_FALSE(frame->toastTexts().contains(kRefused));
}

// Rows 0 to 4 and 10: the password change, the reset, both phone bindings, the phone login and the
// profile save. These are the screens that close some time after their result.
INSTANTIATE_TEST_SUITE_P(Sends, AccountSendsOnceWhileClosingTest,
    ::testing::Values(kSendRows[0], kSendRows[1], kSendRows[2], kSendRows[3], kSendRows[4], kSendRows[10]), RowNamed());

// The registration's success starts the login with the new account; a tap on 完成 while that login
// runs registers nothing again, and the screen never says the registration failed.
TEST_F(AccountSendsOnceTest, ATapDuringTheAutomaticLoginRegistersNothingMore)
{
    Button* button = registration(false);
    ASSERT_TRUE(button);
    // Standing replies replace the ones scripted earlier: the registration is accepted, and the
    // login that follows is held 400 ms, so the second tap falls inside it.
    server.setReply(QStringLiteral("UserRegistByMD5"), json(kAccepted));
    server.setReply(QStringLiteral("UserLoginByMD5"), json(kLoggedIn, kHeldMs));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserLoginByMD5"), 1));
    // The success toast must already show while the login is held, so the second tap comes after
    // the registration's result.
    ASSERT_TRUE(frame->toastTexts().contains(QStringLiteral("注册成功!")));
    QTest::mouseClick(button, Qt::LeftButton);
    // The held login still ends once, with exactly one success notification.
    ASSERT_TRUE(waitUntil([this] { return logins == 1; }));
    ASSERT_TRUE(waitForIdleNetwork());
    // One registration and one login: the second tap repeated neither.
    EXPECT_EQ(server.requestCount(QStringLiteral("UserRegistByMD5")), 1);
    EXPECT_EQ(server.requestCount(QStringLiteral("UserLoginByMD5")), 1);
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("注册失败!")));
}

// The code button is held by its countdown; the request is held by itself all the same: a second
// ask while the first runs sends nothing.
TEST_F(AccountSendsOnceTest, ACodeAskedForTwiceWhileTheFirstIsHeldGoesOnce)
{
    logIn(QStringLiteral("S-1"), QStringLiteral("u1"));
    auto* form = new RegisterViewController;
    form->setType(RegisterViewController::kTypeForgetPwd);
    form->setBindingOrLogin(0);
    frame->tabs()->presentViewController(form, false);
    ASSERT_TRUE(waitUntil([form] { return form->registerView() && form->registerView()->isVisible(); }));
    // Only the first code request gets the code, after the hold. Every later request is refused.
    server.enqueueReply(QStringLiteral("UserSendCode"), json(envelope(QStringLiteral("482913")), kHeldMs));
    server.setReply(QStringLiteral("UserSendCode"), json(QJsonObject{ { "errorcode", 2 }, { "message", kRefused } }));
    form->registerView()->phoneTF()->setText(QStringLiteral("13900139000"));
    form->captchaBtnClick();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserSendCode"), 1));
    // Called directly, past the button and its countdown, so only the request's own guard can keep
    // this from sending.
    form->captchaBtnClick();
    ASSERT_TRUE(waitUntil([form] { return form->captchaStr().has_value(); }));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(QStringLiteral("UserSendCode")), 1);
    // The form keeps the first answer's code. A refusal never replaced it.
    EXPECT_EQ(form->captchaStr(), std::optional<QString>(QStringLiteral("482913")));
    EXPECT_FALSE(frame->toastTexts().contains(kRefused));
}

// Two taps on a bound platform before the question is answered ask once: the question cannot be
// answered twice into two unbinds.
TEST_F(AccountSendsOnceTest, ABoundPlatformAsksOnceForTwoTaps)
{
    Button* button = settings(QStringLiteral("qq-3"));
    server.setReply(QStringLiteral("UserUnThirdBind"), json(kAccepted));
    QTest::mouseClick(button, Qt::LeftButton);
    // Both taps land before any question is answered.
    QTest::mouseClick(button, Qt::LeftButton);
    // Two taps must show a single question.
    EXPECT_EQ(DialogOverlay::shownDialogs().size(), 1);
    // Answers each question that shows. If a second one appeared, answering it would send a second
    // unbind, which the count below catches.
    while (shownDialog() && shownDialog()->isShown())
        confirmAnyQuestion();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserUnThirdBind"), 1));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(QStringLiteral("UserUnThirdBind")), 1);
}

} // namespace
