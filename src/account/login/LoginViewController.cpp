#include "account/login/LoginViewController.h"

#include <QJsonValue>

#include "account/form/AccountFormParts.h"
#include "account/login/LoginView.h"
#include "account/perfect/PerfectInfoViewController.h"
#include "account/register/RegisterViewController.h"
#include "core/navigation/Router.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ShareService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

const QString kLoginKey = QStringLiteral("login");
const QString kDetailsSlot = QStringLiteral("details");

// A value of the reply's data as the session keeps it: a text as sent, a number as its digits.
QString textOf(const QJsonObject& data, const QString& key)
{
    const QJsonValue value = data.value(key);
    return value.isString() || value.isDouble() ? JsonText::describe(value) : QString();
}

} // namespace

LoginViewController::LoginViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("LoginViewController"));
}

LoginViewController::~LoginViewController()
{
    // A login cut short takes its spinner with it.
    if (m_sends.isRunning(kLoginKey) || m_requests.isRunning(kDetailsSlot))
        MyTools::dismissHUDShownFor(this);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

QString LoginViewController::serverTypeForTypeNum(int typeNum)
{
    switch (typeNum) {
    case 0:
        return QStringLiteral("weixin");
    case 1:
        return QStringLiteral("sina");
    case 2:
        return QStringLiteral("qq");
    default:
        return {};
    }
}

bool LoginViewController::followsAStar(const QJsonObject& details)
{
    const QString count = JsonText::describe(details, QStringLiteral("attentionStarCount"));
    return !count.isEmpty() && JsonText::integerFromText(count) > 0;
}

void LoginViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kFormBackground);
    NotificationCenter::defaultCenter()->addObserver(
        this, PerfectInfoViewController::kRegisterSucceed, [this](const Notification& notification) { registerSucceed(notification); });
    m_loginView = new LoginView(view());
    m_loginView->okBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { okBtnClick(); }));
    m_loginView->wechatBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { wechatBtnClick(); }));
    m_loginView->sinaBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { sinaBtnClick(); }));
    m_loginView->qqBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { qqBtnClick(); }));
    m_loginView->registerBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { registerBtnClick(); }));
    m_loginView->forgetPswBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { forgetPswBtnClick(); }));
}

void LoginViewController::toast(const QString& text) { MyTools::showTextHUDInView(view(), text); }

RequestFailure LoginViewController::loginStepFailure()
{
    // An expired session is told by the client alone: the step only takes its spinner away.
    return { [this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { toast(kLoginFailed); } };
}

bool LoginViewController::endedWithoutSession(const ApiReply& reply)
{
    if (reply.isSuccess())
        return false;
    MyTools::dismissHUDShownFor(this);
    toast(reply.message());
    return true;
}

bool LoginViewController::isLoggingIn() const
{
    return m_loginEnded || m_platformLoginRunning || m_sends.isRunning(kLoginKey) || m_requests.isRunning(kDetailsSlot);
}

void LoginViewController::sendLoginStep(SendRequest request, SingleSend::Succeed succeed)
{
    // The user is logging in now: an expired reply of what was asked before (logged out) ends
    // nothing of this login, neither its spinner nor the form.
    LoginInfo::loginBegins();
    const quint64 askedIn = LoginInfo::sessionGeneration();
    m_sends.send(
        kLoginKey, std::move(request),
        [this, askedIn, succeed = std::move(succeed)](const ApiReply& reply) {
            // Another login or a logout came about while this one was on its way: its session
            // belongs to nobody now, and the session that stands is not this login's to replace.
            if (reply.isSuccess() && askedIn != LoginInfo::sessionGeneration()) {
                MyTools::dismissHUDShownFor(this);
                toast(kLoginFailed);
                return;
            }
            succeed(reply);
        },
        loginStepFailure());
}

// ---- The error panel -----------------------------------------------------------------------------

void LoginViewController::showOrHiddenLoginInfoErrorPrompt(bool show)
{
    LoginView* form = m_loginView;
    const double offset = show ? 0 : form->titleOffset();
    Animation::animate(0.1, [form, show, offset] {
        form->titleLab()->setOrigin(QPointF(0, form->titleLabY() + offset));
        if (ImageView* logo = form->logoImgView())
            logo->setOrigin(QPointF(0, form->logoYPoint() + offset));
        form->promptImgView()->setAlpha(show ? 1 : 0);
    });
}

void LoginViewController::showError(const QString& text)
{
    showOrHiddenLoginInfoErrorPrompt(true);
    m_loginView->promptLab()->setText(text);
}

// ---- Phone login ---------------------------------------------------------------------------------

void LoginViewController::okBtnClick()
{
    TextInput::endEditing(m_loginView);
    // One login at a time: a second would leave the first one's session behind on the server.
    if (isLoggingIn())
        return;
    const QString phone = m_loginView->phoneTF()->text();
    const QString password = m_loginView->pswTF()->text();
    if (!MyTools::validatePhone(phone)) {
        showError(QStringLiteral("请输入正确的手机号"));
        return;
    }
    if (!MyTools::validatePsw(password)) {
        showError(QStringLiteral("请输入正确的密码"));
        return;
    }
    showOrHiddenLoginInfoErrorPrompt(false);
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    sendLoginStep(NetworkManager::getRequestForLoginWithPhone(phone, password), [this](const ApiReply& reply) {
        if (endedWithoutSession(reply))
            return;
        const QJsonObject data = reply.data().toObject();
        LoginInfo& session = LoginInfo::sharedInstance();
        session.setSession(textOf(data, QStringLiteral("se")));
        session.setUserID(textOf(data, QStringLiteral("userId")));
        getUserInfoDetailWithDic(data);
    });
}

// ---- The user's details --------------------------------------------------------------------------

void LoginViewController::getUserInfoDetailWithDic(const QJsonObject& loginData)
{
    const QString session = textOf(loginData, QStringLiteral("se"));
    // A read, but a step of the login all the same: it starts within the login's reply, and a tap
    // while it runs is ignored as during the login itself.
    const RequestTicket details = m_requests.renew(kDetailsSlot);
    details.keep(NetworkManager::getRequestQueryUserInfoDetailsWithSe(session, QStringLiteral(""), QStringLiteral(""),
        details.guard([this, session](const ApiReply& reply) {
            MyTools::dismissHUDShownFor(this);
            if (!reply.isSuccess()) {
                toast(reply.message());
                return;
            }
            // The session this login made has ended meanwhile (a logout, an expiry, another
            // login): the details belong to nobody now, and the login did not come about.
            if (!LoginInfo::isCurrentSession(session)) {
                toast(kLoginFailed);
                return;
            }
            const QJsonObject details = reply.data().toObject();
            LoginInfo::loginSucceed(details);
            // A count that is missing, empty or no number sends the user to the follow guide.
            if (followsAStar(details)) {
                endLogin();
                return;
            }
            Router::open(Route::to(Destination::StarGuide), navigationController());
        }),
        details.guardFailure(loginStepFailure())));
}

void LoginViewController::endLogin()
{
    m_loginEnded = true;
    NotificationCenter::defaultCenter()->postNotification(kLoginSucceed, this);
    if (!isBeingDismissed())
        dismissViewController(true);
}

// ---- Social login --------------------------------------------------------------------------------

void LoginViewController::wechatBtnClick() { thirdLoginWithType(ShareService::kLoginWeChat, 0); }

void LoginViewController::sinaBtnClick() { thirdLoginWithType(ShareService::kLoginSina, 1); }

void LoginViewController::qqBtnClick() { thirdLoginWithType(ShareService::kLoginQQ, 2); }

void LoginViewController::thirdLoginWithType(const QString& platformName, int typeNum)
{
    if (isLoggingIn())
        return;
    m_platformLoginRunning = true;
    ShareService::shared()->loginWithPlatform(
        platformName, view(), guardedCallback(this, [this, platformName, typeNum](const SocialLoginResponse& response) {
            m_platformLoginRunning = false;
            if (!response.isSuccess()) {
                toast(kLoginFailed);
                return;
            }
            const std::optional<SocialAccount> account = ShareService::shared()->accountForPlatform(platformName);
            if (!account) {
                toast(kNoAccountFailed);
                return;
            }
            thirdLoginRequest(*account, typeNum);
        }));
}

void LoginViewController::thirdLoginRequest(const SocialAccount& account, int typeNum)
{
    const QString stored = UserDefaults::standard().stringForKey(QStringLiteral("PUSH_DEVICE_TOKEN"));
    const QString deviceToken = stored.isEmpty() ? QStringLiteral("unknown") : stored;
    const QString type = serverTypeForTypeNum(typeNum);
    sendLoginStep(NetworkManager::getRequestForThirdLoginWithDeviceToken(
                      deviceToken, QStringLiteral("ios"), account.usid, type, account.userName, account.iconURL),
        [this](const ApiReply& reply) {
            if (endedWithoutSession(reply))
                return;
            // The user id comes with the details.
            const QJsonObject data = reply.data().toObject();
            LoginInfo::sharedInstance().setSession(textOf(data, QStringLiteral("se")));
            getUserInfoDetailWithDic(data);
        });
}

// ---- Registration and password reset -------------------------------------------------------------

void LoginViewController::registerBtnClick()
{
    auto* screen = new RegisterViewController;
    screen->setBindingOrLogin(1);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void LoginViewController::forgetPswBtnClick()
{
    auto* screen = new RegisterViewController;
    screen->setType(RegisterViewController::kTypeForgetPwd);
    screen->setBindingOrLogin(1);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void LoginViewController::registerSucceed(const Notification& notification)
{
    if (!m_loginView)
        return;
    m_loginView->phoneTF()->setText(notification.userInfo.value(PerfectInfoViewController::kPhoneKey).toString());
    m_loginView->pswTF()->setText(notification.userInfo.value(PerfectInfoViewController::kPswKey).toString());
    okBtnClick();
}
