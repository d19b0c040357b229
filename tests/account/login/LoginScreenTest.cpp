// The login screen against the scripted server: the phone login with its transfer form and the
// user-details step, the end of the login or the follow guide by the followed-star count, the
// social logins through the share service's stand-in, the error panel, the automatic login after
// a registration, and the layout on the screen sizes of the phones.
#include "account/login/LoginView.h"
#include "account/login/LoginViewController.h"
#include "account/perfect/PerfectInfoViewController.h"
#include "account/register/RegisterViewController.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/session/LoginPresenter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/LocalShareService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "stars/StarScreens.h"
#include "support/ApiTestFixture.h"
#include "support/RowName.h"
#include "support/ScreenSize.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/Typing.h"
#include "support/WaitUntil.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QRegularExpression>

#include <memory>

namespace {

// The static_cast relies on the shared ShareService being a LocalShareService in these tests; its
// scripted outcomes, recorded platform requests and account sheet are all reached through it.
LocalShareService* share() { return static_cast<LocalShareService*>(ShareService::shared()); }

// Lowercase hex MD5 of the UTF-8 bytes, always 32 characters; the tests compare it with the sent
// password from character 6 onwards.
QString md5(const QString& text) { return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()); }

class LoginScreenTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        registerStarScreens();
        frame = std::make_unique<AppFrame>();
        // Each kLoginSucceed notification's object is appended to senders, so tests can check both
        // whether the login was announced and by whom.
        NotificationCenter::defaultCenter()->addObserver(
            &observer, LoginViewController::kLoginSucceed, [this](const Notification& notification) { senders << notification.object; });
    }
    void TearDown() override
    {
        frame.reset();
        // The share service is reset here so a scripted outcome or recorded request cannot carry
        // over into the next test.
        share()->reset();
        NotificationCenter::defaultCenter()->removeObserver(&observer);
        ApiTestFixture::TearDown();
    }

    // Returns the root controller of the presented login stack, or nullptr when no stack exists;
    // it uses EXPECT rather than ASSERT because it returns a value, so callers ASSERT on the
    // result themselves.
    LoginViewController* presentLogin()
    {
        EXPECT_TRUE(LoginPresenter::presentLoginScreen());
        auto* stack = qobject_cast<NavigationController*>(frame->presentedLoginStack());
        if (!stack)
            return nullptr;
        auto* login = qobject_cast<LoginViewController*>(stack->viewControllers().value(0));
        // Once the presentation has slid the stack up into place.
        EXPECT_TRUE(login && waitUntil([login] {
            return login->isViewLoaded() && login->loginView() && login->loginView()->isVisible()
                   && login->view()->mapTo(login->view()->window(), QPoint(0, 0)).y() <= 20;
        }));
        return login;
    }
    NavigationController* loginStack() const { return qobject_cast<NavigationController*>(frame->presentedLoginStack()); }

    // The login reply gives session "S-1" and a numeric userId 77. attentionStarCount is added to
    // the details only when it is not Undefined, so an Undefined value sends details without that
    // key at all.
    void scriptLoginAndDetails(const QJsonValue& attentionStarCount)
    {
        server.setEnvelope(QStringLiteral("UserLoginByMD5"), 0, QJsonObject{ { "se", "S-1" }, { "userId", 77 } });
        QJsonObject details{ { "nickName", "小满" }, { "userId", "77" }, { "userInfoId", "6180077" } };
        if (!attentionStarCount.isUndefined())
            details.insert(QStringLiteral("attentionStarCount"), attentionStarCount);
        server.setEnvelope(QStringLiteral("QueryUserInfoDetails"), 0, details);
    }

    // The fields are filled directly, but the button is tapped through the window so the press
    // goes through the real hit testing.
    void typeAndLogIn(LoginViewController* login, const QString& phone, const QString& password)
    {
        login->loginView()->phoneTF()->setText(phone);
        login->loginView()->pswTF()->setText(password);
        tapThroughWindow(login->loginView()->okBtn());
    }

    // The login counts as ended once the frame no longer presents a login stack.
    bool loginEnded()
    {
        return waitUntil([this] { return !frame->presentedLoginStack(); });
    }

    std::unique_ptr<AppFrame> frame;
    QObject observer;
    QList<QObject*> senders;
};

} // namespace

TEST_F(LoginScreenTest, APhoneLoginSendsTheTransferFormFetchesTheDetailsAndEnds)
{
    // A count of 2 means stars are already followed, so the login ends instead of opening the
    // follow guide.
    scriptLoginAndDetails(2);
    LoginViewController* login = presentLogin();
    ASSERT_TRUE(login);
    typeAndLogIn(login, QStringLiteral("13800138000"), QStringLiteral("mirelo123"));
    ASSERT_TRUE(loginEnded());

    const RecordedRequest sent = server.lastRequest(QStringLiteral("UserLoginByMD5"));
    EXPECT_EQ(sent.params.value("phone"), "13800138000");
    const QString password = sent.params.value("password");
    // 38 characters are a 6-character prefix of lowercase letters or digits followed by the 32 hex
    // digits of the password's MD5.
    ASSERT_EQ(password.size(), 38);
    EXPECT_TRUE(password.left(6).contains(QRegularExpression(QStringLiteral("^[0-9a-z]{6}$"))));
    EXPECT_EQ(password.mid(6), md5(QStringLiteral("mirelo123")));
    // The phone login sends "iOS" while the social login sends "ios"; each spelling is asserted as
    // it is.
    EXPECT_EQ(sent.params.value("deviceType"), "iOS");
    // With no push token stored, the literal "unknown" is sent.
    EXPECT_EQ(sent.params.value("deviceToken"), "unknown");

    const RecordedRequest details = server.lastRequest(QStringLiteral("QueryUserInfoDetails"));
    EXPECT_EQ(details.params.value("se"), "S-1");
    // The details request carries userId and userInfoId as present but empty keys, so only "se"
    // identifies the user.
    EXPECT_TRUE(details.params.contains("userId") && details.params.value("userId").isEmpty());
    EXPECT_TRUE(details.params.contains("userInfoId") && details.params.value("userInfoId").isEmpty());

    EXPECT_EQ(LoginInfo::sharedInstance().session(), "S-1");
    EXPECT_EQ(LoginInfo::sharedInstance().nickName(), "小满");
    ASSERT_EQ(senders.size(), 1);
    EXPECT_EQ(senders.first(), login);
}

struct StarCountRow
{
    const char* name;
    QJsonValue count;
    bool guide;
};

class FollowGuideAfterLoginTest : public LoginScreenTest, public testing::WithParamInterface<StarCountRow>
{
};

// From these rows, text "0", a missing key, non-numeric text and empty text all lead to the guide,
// while "1" as text and 3 as a number end the login; a count is accepted as text or as a number.
const StarCountRow kStarCountRows[] = {
    { "zero as text", QJsonValue(QStringLiteral("0")), true },
    { "missing", QJsonValue(QJsonValue::Undefined), true },
    { "not a number", QJsonValue(QStringLiteral("许多")), true },
    { "empty", QJsonValue(QStringLiteral("")), true },
    { "one as text", QJsonValue(QStringLiteral("1")), false },
    { "three as a number", QJsonValue(3), false },
};

TEST_P(FollowGuideAfterLoginTest, AUserWhoFollowsNoStarIsLedToTheGuide)
{
    const StarCountRow& row = GetParam();
    scriptLoginAndDetails(row.count);
    LoginViewController* login = presentLogin();
    ASSERT_TRUE(login);
    // The stack is fetched before the login, since the guide is pushed onto this same stack and
    // the wait below watches it.
    NavigationController* stack = loginStack();
    typeAndLogIn(login, QStringLiteral("13800138000"), QStringLiteral("mirelo123"));
    if (!row.guide) {
        EXPECT_TRUE(loginEnded());
        EXPECT_EQ(senders.size(), 1);
        return;
    }
    // The guide is recognised by its objectName on top of the stack; while it shows, no
    // kLoginSucceed is posted and the login stack stays presented.
    ASSERT_TRUE(waitUntil([stack] { return stack->topViewController() && stack->topViewController()->objectName() == "StarGuideVC"; }));
    EXPECT_TRUE(senders.isEmpty());
    EXPECT_TRUE(frame->presentedLoginStack());
}

INSTANTIATE_TEST_SUITE_P(Rows, FollowGuideAfterLoginTest, testing::ValuesIn(kStarCountRows), RowNamed());

struct EndedSessionRow
{
    const char* name;
    bool anotherLogin;
};

class DetailsAfterTheSessionEndedTest : public LoginScreenTest, public testing::WithParamInterface<EndedSessionRow>
{
};

// The session the login made ends while its details are on their way (a logout, or another
// account's login): the details belong to nobody and the login did not come about.
TEST_P(DetailsAfterTheSessionEndedTest, WriteNothingAndLeaveTheLoginScreen)
{
    const bool anotherLogin = GetParam().anotherLogin;
    server.setEnvelope(QStringLiteral("UserLoginByMD5"), 0, QJsonObject{ { "se", "S-1" }, { "userId", 77 } });
    ScriptedReply details;
    details.body = R"({"errorcode":0,"datastr":{"nickName":"小满","userId":"77","userInfoId":"6180077","userAllPoint":5,"attentionStarCount":2}})";
    // The 400 ms delay keeps the details in flight while the session is ended, and possibly
    // replaced, below.
    details.delayMs = 400;
    server.setReply(QStringLiteral("QueryUserInfoDetails"), details);
    LoginViewController* login = presentLogin();
    ASSERT_TRUE(login);
    typeAndLogIn(login, QStringLiteral("13800138000"), QStringLiteral("mirelo123"));
    // Waiting until the server has received the details request makes sure the session ends after
    // the request left, not before.
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryUserInfoDetails"), 1));
    LoginInfo::exitLogin();
    if (anotherLogin)
        logIn(QStringLiteral("S-2"), QStringLiteral("u2"));
    ASSERT_TRUE(waitForIdleNetwork());

    EXPECT_TRUE(senders.isEmpty());
    // The same login stack is still presented with the login screen on top, so the late details
    // neither ended the login nor pushed a guide.
    EXPECT_EQ(loginStack(), frame->presentedLoginStack());
    ASSERT_TRUE(loginStack());
    EXPECT_EQ(loginStack()->topViewController(), login);
    // Nothing in memory, nothing on disk.
    for (int launch = 0; launch < 2; ++launch) {
        const LoginInfo& session = LoginInfo::sharedInstance();
        EXPECT_EQ(session.session(), anotherLogin ? QStringLiteral("S-2") : QString());
        EXPECT_EQ(session.userID(), anotherLogin ? QStringLiteral("u2") : QString());
        EXPECT_EQ(session.nickName(), QString());
        EXPECT_EQ(session.userInfoId(), QString());
        // The 5 points in the delayed details must not have been written.
        EXPECT_NE(session.userAllPoint(), QStringLiteral("5"));
        // The first pass checks memory; reloading then makes the second pass check what was read
        // back from storage.
        LoginInfo::reloadForTesting();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DetailsAfterTheSessionEndedTest,
    testing::Values(EndedSessionRow{ "logged out", false }, EndedSessionRow{ "another account", true }), RowNamed());

struct LateLoginRow
{
    const char* name;
    bool social;
};

class LoginReplyAfterAnotherLoginTest : public LoginScreenTest, public testing::WithParamInterface<LateLoginRow>
{
};

// Another account logs in while this login is on its way: the reply, landing late, belongs to
// nobody. The other account's session stays, in memory and on disk, and this login ends untold
// of any user but as a failure.
TEST_P(LoginReplyAfterAnotherLoginTest, LeavesTheOtherSessionAndEndsAsAFailure)
{
    const bool social = GetParam().social;
    // The phone login and the social login use different endpoints but get the same delayed
    // success reply.
    const QString endpoint = social ? QStringLiteral("UserThirdLogin") : QStringLiteral("UserLoginByMD5");
    ScriptedReply late;
    late.body = R"({"errorcode":0,"datastr":{"se":"S-1","userId":"77"}})";
    late.delayMs = 400;
    server.setReply(endpoint, late);
    // Details are scripted anyway, so an unexpected details request would succeed and be counted
    // rather than fail.
    server.setEnvelope(QStringLiteral("QueryUserInfoDetails"), 0, QJsonObject{ { "userId", "77" }, { "attentionStarCount", 2 } });
    LoginViewController* login = presentLogin();
    ASSERT_TRUE(login);
    if (social) {
        // A scripted Success makes the platform answer at once, so the server's social login goes
        // out.
        share()->setScriptedLoginOutcome(LocalShareService::LoginOutcome::Success);
        tapThroughWindow(login->loginView()->wechatBtn());
    } else {
        typeAndLogIn(login, QStringLiteral("13800138000"), QStringLiteral("mirelo123"));
    }
    ASSERT_TRUE(server.waitForRequests(endpoint, 1));
    // Another account logs in during the reply's 400 ms delay.
    logIn(QStringLiteral("S-2"), QStringLiteral("u2"));

    EXPECT_TRUE(waitUntil([this] { return frame->toastTexts().contains("登录失败!"); }));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(waitUntil([this] { return !spinnerShowing(frame->window()); }));
    // The late reply must not lead on to the details step.
    EXPECT_EQ(server.requestCount(QStringLiteral("QueryUserInfoDetails")), 0);
    EXPECT_TRUE(senders.isEmpty());
    EXPECT_TRUE(frame->presentedLoginStack());
    // As above, the first pass reads memory and the second reads storage after the reload.
    for (int launch = 0; launch < 2; ++launch) {
        EXPECT_EQ(LoginInfo::sharedInstance().session(), "S-2");
        EXPECT_EQ(LoginInfo::sharedInstance().userID(), "u2");
        LoginInfo::reloadForTesting();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LoginReplyAfterAnotherLoginTest,
    testing::Values(LateLoginRow{ "phone", false }, LateLoginRow{ "social", true }), RowNamed());

TEST_F(LoginScreenTest, TheFormIsCheckedBeforeAnythingIsSent)
{
    LoginViewController* login = presentLogin();
    ASSERT_TRUE(login);
    LoginView* view = login->loginView();
    // The prompt panel starts hidden, at alpha 0.
    EXPECT_EQ(view->promptImgView()->alpha(), 0);
    // An empty phone number is reported before the password is checked; the empty password is
    // checked in a second attempt.
    typeAndLogIn(login, QString(), QStringLiteral("mirelo123"));
    EXPECT_EQ(view->promptLab()->text(), "请输入正确的手机号");
    ASSERT_TRUE(waitUntil([view] { return view->promptImgView()->alpha() == 1; }));
    // The logo and the title move up to make room for the panel.
    EXPECT_DOUBLE_EQ(view->titleLab()->top(), view->titleLabY());
    EXPECT_DOUBLE_EQ(view->logoImgView()->top(), view->logoYPoint());

    typeAndLogIn(login, QStringLiteral("13800138000"), QString());
    EXPECT_EQ(view->promptLab()->text(), "请输入正确的密码");
    // Neither invalid form reached the server.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(LoginScreenTest, RefusalsAndFailuresAreToastedAndTheScreenStays)
{
    LoginViewController* login = presentLogin();
    ASSERT_TRUE(login);

    // A non-zero errorcode with a message shows the server's message as the toast and stores no
    // session.
    server.setEnvelope(QStringLiteral("UserLoginByMD5"), 2, QJsonValue(QJsonValue::Undefined), QStringLiteral("手机号或密码错误"));
    typeAndLogIn(login, QStringLiteral("13800138000"), QStringLiteral("wrong-pass"));
    EXPECT_TRUE(waitUntil([this] { return frame->toastTexts().contains("手机号或密码错误"); }));
    EXPECT_TRUE(LoginInfo::sharedInstance().session().isEmpty());

    ScriptedReply dropped;
    // Dropping the connection before any reply gives the generic "登录失败!" toast rather than a
    // server message.
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(QStringLiteral("UserLoginByMD5"), dropped);
    typeAndLogIn(login, QStringLiteral("13800138000"), QStringLiteral("mirelo123"));
    EXPECT_TRUE(waitUntil([this] { return frame->toastTexts().contains("登录失败!"); }));

    // The details refused: the session stays stored, the screen stays.
    server.setEnvelope(QStringLiteral("UserLoginByMD5"), 0, QJsonObject{ { "se", "S-2" }, { "userId", "u2" } });
    // This time the login reply succeeds but the details return errorcode 3, whose message is
    // toasted.
    server.setEnvelope(QStringLiteral("QueryUserInfoDetails"), 3, QJsonValue(QJsonValue::Undefined), QStringLiteral("用户已冻结"));
    typeAndLogIn(login, QStringLiteral("13800138000"), QStringLiteral("mirelo123"));
    EXPECT_TRUE(waitUntil([this] { return frame->toastTexts().contains("用户已冻结"); }));
    EXPECT_EQ(LoginInfo::sharedInstance().session(), "S-2");
    EXPECT_EQ(LoginInfo::sharedInstance().userID(), "u2");
    EXPECT_TRUE(frame->presentedLoginStack());
    // No kLoginSucceed was posted for any of the three attempts.
    EXPECT_TRUE(senders.isEmpty());
}

struct SocialRow
{
    const char* name;
    // typeNum indexes the platforms, types and buttons arrays in the test: 0 WeChat, 1 Weibo, 2
    // QQ.
    int typeNum;
    LocalShareService::LoginOutcome outcome;
    const char* toast; // empty: the server's social login follows
};

class SocialLoginTest : public LoginScreenTest, public testing::WithParamInterface<SocialRow>
{
};

using Outcome = LocalShareService::LoginOutcome;
// Cancel and Failure expect "登录失败!" with an ASCII "!", while SuccessWithoutAccount expects "登录失败！"
// with a full-width "！"; the rows tell the two texts apart.
const SocialRow kSocialRows[] = {
    { "wechat success", 0, Outcome::Success, "" },
    { "weibo success", 1, Outcome::Success, "" },
    { "qq success", 2, Outcome::Success, "" },
    { "wechat cancel", 0, Outcome::Cancel, "登录失败!" },
    { "weibo failure", 1, Outcome::Failure, "登录失败!" },
    { "qq failure", 2, Outcome::Failure, "登录失败!" },
    { "wechat without stored account", 0, Outcome::SuccessWithoutAccount, "登录失败！" },
    { "qq without stored account", 2, Outcome::SuccessWithoutAccount, "登录失败！" },
};

TEST_P(SocialLoginTest, ThePlatformsAnswerDecidesWhatFollows)
{
    const SocialRow& row = GetParam();
    // platforms are the names the share service is asked to log in with; types are the values sent
    // to the server as "type", for the same index.
    const QString platforms[] = { QStringLiteral("wxsession"), QStringLiteral("sina"), QStringLiteral("qq") };
    const QString types[] = { QStringLiteral("weixin"), QStringLiteral("sina"), QStringLiteral("qq") };
    server.setEnvelope(QStringLiteral("UserThirdLogin"), 0, QJsonObject{ { "se", "S-3" } });
    // A count of "4" as text ends the login without the guide.
    server.setEnvelope(QStringLiteral("QueryUserInfoDetails"), 0, QJsonObject{ { "userId", "u3" }, { "attentionStarCount", "4" } });
    LoginViewController* login = presentLogin();
    ASSERT_TRUE(login);
    share()->setScriptedLoginOutcome(row.outcome);
    Button* buttons[] = { login->loginView()->wechatBtn(), login->loginView()->sinaBtn(), login->loginView()->qqBtn() };
    tapThroughWindow(buttons[row.typeNum]);
    // Each tap must make exactly one platform login request, naming the platform of the tapped
    // button.
    ASSERT_TRUE(waitUntil([] { return share()->loginRequests().size() == 1; }));
    EXPECT_EQ(share()->loginRequests().first(), platforms[row.typeNum]);

    // A non-empty toast means the platform's answer stops the flow before the server; *row.toast
    // is false only for an empty string.
    if (*row.toast) {
        EXPECT_TRUE(waitUntil([this, &row] { return frame->toastTexts().contains(QString::fromUtf8(row.toast)); }));
        EXPECT_TRUE(server.requests().isEmpty());
        EXPECT_TRUE(frame->presentedLoginStack());
        return;
    }
    ASSERT_TRUE(loginEnded());
    // The expected parameters come from the platform's first fixture account, which a scripted
    // Success uses.
    const SocialAccount account = LocalShareService::fixtureAccounts(platforms[row.typeNum]).first();
    const RecordedRequest sent = server.lastRequest(QStringLiteral("UserThirdLogin"));
    EXPECT_EQ(sent.params.value("deviceType"), "ios");
    EXPECT_EQ(sent.params.value("deviceToken"), "unknown");
    EXPECT_EQ(sent.params.value("uuid"), account.usid);
    EXPECT_EQ(sent.params.value("type"), types[row.typeNum]);
    EXPECT_EQ(sent.params.value("nickName"), account.userName);
    EXPECT_EQ(sent.params.value("headImg"), account.iconURL);
    EXPECT_EQ(server.lastRequest(QStringLiteral("QueryUserInfoDetails")).params.value("se"), "S-3");
    EXPECT_EQ(LoginInfo::sharedInstance().session(), "S-3");
    EXPECT_EQ(LoginInfo::sharedInstance().userID(), "u3");
}

INSTANTIATE_TEST_SUITE_P(Rows, SocialLoginTest, testing::ValuesIn(kSocialRows), RowNamed());

TEST_F(LoginScreenTest, TheAccountSheetOffersTheFixtureAccountsAndAStoredDeviceTokenIsSent)
{
    // A push token stored under PUSH_DEVICE_TOKEN replaces "unknown" as the deviceToken.
    UserDefaults::standard().setString(QStringLiteral("token-abc"), QStringLiteral("PUSH_DEVICE_TOKEN"));
    server.setEnvelope(QStringLiteral("UserThirdLogin"), 0, QJsonObject{ { "se", "S-4" } });
    server.setEnvelope(QStringLiteral("QueryUserInfoDetails"), 0, QJsonObject{ { "attentionStarCount", 1 } });
    LoginViewController* login = presentLogin();
    ASSERT_TRUE(login);
    tapThroughWindow(login->loginView()->wechatBtn());
    // Here the share service shows its account sheet, and choosing index 1 must send that second
    // fixture account's usid.
    ASSERT_TRUE(waitUntil([] { return share()->shownLoginSheet() != nullptr; }));
    ASSERT_TRUE(share()->chooseLoginAccount(1));
    ASSERT_TRUE(loginEnded());
    const RecordedRequest sent = server.lastRequest(QStringLiteral("UserThirdLogin"));
    EXPECT_EQ(sent.params.value("uuid"), LocalShareService::fixtureAccounts(QStringLiteral("wxsession")).at(1).usid);
    EXPECT_EQ(sent.params.value("deviceToken"), "token-abc");
}

TEST_F(LoginScreenTest, ACompletedRegistrationLogsTheNewUserIn)
{
    // The count as text "2" ends the login without the guide.
    scriptLoginAndDetails(QStringLiteral("2"));
    LoginViewController* login = presentLogin();
    ASSERT_TRUE(login);
    QObject lastStep;
    // A kRegisterSucceed notification with PhoneKey and PswKey makes the login screen log in with
    // that pair.
    NotificationCenter::defaultCenter()->postNotification(PerfectInfoViewController::kRegisterSucceed, &lastStep,
        { { "PhoneKey", "13900139000" }, { "PswKey", "new-pass1" }, { "CaptchaKey", "123456" } });
    ASSERT_TRUE(loginEnded());
    EXPECT_EQ(server.lastRequest(QStringLiteral("UserLoginByMD5")).params.value("phone"), "13900139000");
    // The password is sent with the same prefix-plus-MD5 form, here hashing the new password.
    EXPECT_EQ(server.lastRequest(QStringLiteral("UserLoginByMD5")).params.value("password").mid(6), md5(QStringLiteral("new-pass1")));
}

TEST_F(LoginScreenTest, ARegistrationWithAnInvalidPairShowsTheErrorInsteadOfARequest)
{
    LoginViewController* login = presentLogin();
    ASSERT_TRUE(login);
    NotificationCenter::defaultCenter()->postNotification(
        PerfectInfoViewController::kRegisterSucceed, nullptr, { { "PhoneKey", "13900139000" }, { "PswKey", "x" } });
    EXPECT_EQ(login->loginView()->promptLab()->text(), "请输入正确的密码");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(LoginScreenTest, TheLinksPushRegistrationAndPasswordResetOnTheLoginStack)
{
    LoginViewController* login = presentLogin();
    ASSERT_TRUE(login);
    NavigationController* stack = loginStack();
    tapThroughWindow(login->loginView()->registerBtn());
    auto* registration = qobject_cast<RegisterViewController*>(stack->topViewController());
    ASSERT_TRUE(registration);
    // Registration opens with an empty type and password reset with "forgetPwd"; both get
    // bindingOrLogin 1.
    EXPECT_TRUE(registration->type().isEmpty());
    EXPECT_EQ(registration->bindingOrLogin(), 1);
    // Popping without animation puts the login screen back on top at once, before the next tap.
    stack->popViewControllerAnimated(false);

    tapThroughWindow(login->loginView()->forgetPswBtn());
    auto* reset = qobject_cast<RegisterViewController*>(stack->topViewController());
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->type(), "forgetPwd");
    EXPECT_EQ(reset->bindingOrLogin(), 1);
}

struct LayoutRow
{
    const char* name;
    double width;
    double height;
    // okY and headingY of 0 mean that position is not checked for the row.
    double logoY; // at rest, the panel hidden
    double titleY;
    double panelY;
    double okY;
    double headingY;
    double noAccountY;
};

class LoginLayoutTest : public testing::TestWithParam<LayoutRow>
{
};

// noAccountY is the height minus 36 on the 480 screen and minus 51 on the others; for example 667
// - 51 = 616.
const LayoutRow kLayoutRows[] = {
    { "iPhone 4 320x480", 320, 480, 10, 79, 87, 0, 0, 480 - 36 },
    { "iPhone 5 320x568", 320, 568, 85.5, 169.5, 162, 0, 0, 568 - 51 },
    { "iPhone 6 375x667", 375, 667, 116.5, 222.5, 215, 412.5, 510, 616 },
    { "iPhone 6 Plus 414x736", 414, 736, 116.5, 222.5, 215, 0, 0, 736 - 51 },
};

TEST_P(LoginLayoutTest, TheFormFollowsTheScreensSize)
{
    const LayoutRow& row = GetParam();
    // The size object stays in scope while the view is built, so the view lays out for that
    // screen.
    ScreenSize size(row.width, row.height);
    LoginView view;
    EXPECT_DOUBLE_EQ(view.logoImgView()->top(), row.logoY);
    EXPECT_DOUBLE_EQ(view.titleLab()->top(), row.titleY);
    EXPECT_DOUBLE_EQ(view.promptImgView()->top(), row.panelY);
    // The panel is 35.5 tall, and the phone field's container starts 10 below it.
    const double panelBottom = row.panelY + 35.5;
    EXPECT_DOUBLE_EQ(view.phoneTF()->parentWidget() ? qobject_cast<View*>(view.phoneTF()->parentWidget())->top() : -1, panelBottom + 10);
    // Traced for 375x667: 215 + 35.5 = 250.5, plus 67 + 47 gives 364.5, and 364.5 + 375 * 48 / 375
    // = 412.5, the row's okY.
    const double pswBottom = panelBottom + 67 + 47;
    EXPECT_DOUBLE_EQ(view.okBtn()->top(), pswBottom + row.width * 48 / 375);
    EXPECT_DOUBLE_EQ(view.forgetPswBtn()->top(), pswBottom + 10);
    // Screens narrower than 370 get a fixed gap of 20; wider ones scale it, e.g. 414 * 57.5 / 375
    // ≈ 63.5.
    const double gap = row.width < 370 ? 20 : row.width * 57.5 / 375;
    EXPECT_DOUBLE_EQ(view.thirdPartyLab()->top(), view.okBtn()->bottom() + gap);
    // The social buttons span 250 and are centred, with QQ 200 to the right of WeChat; on a width
    // of 320 WeChat starts at 35.
    EXPECT_DOUBLE_EQ(view.wechatBtn()->left(), (row.width - 250) / 2);
    EXPECT_DOUBLE_EQ(view.qqBtn()->left(), (row.width - 250) / 2 + 200);
    EXPECT_DOUBLE_EQ(view.wechatBtn()->top(), view.thirdPartyLab()->bottom() + 18);
    auto* noAccount = view.findChild<Label*>(QStringLiteral("noAccountLab"));
    ASSERT_TRUE(noAccount);
    EXPECT_DOUBLE_EQ(noAccount->top(), row.noAccountY);
    // The register link sits 18 to the right of the no-account label.
    EXPECT_DOUBLE_EQ(view.registerBtn()->left(), noAccount->right() + 18);
    if (row.okY > 0) {
        EXPECT_DOUBLE_EQ(view.okBtn()->top(), row.okY);
    }
    if (row.headingY > 0) {
        EXPECT_DOUBLE_EQ(view.thirdPartyLab()->top(), row.headingY);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LoginLayoutTest, testing::ValuesIn(kLayoutRows), RowNamed());
