/*
 * Drives one form through registration, password reset and phone binding: viewDidLoad creates the
 * RegisterView, sets the per-flow texts and connects its buttons. The code button checks the
 * phone, starts a one-second countdown and sends the code request; a successful reply's code is
 * kept in m_captchaStr, and OK compares the typed code with it before anything is sent. OK then
 * either pushes the completion step, for registration, or sends the flow's request through submit,
 * whose success toasts and closes the form after a delay. Both requests go through m_sends under
 * their own key, and each send is refused while its key is running.
 */
#include "account/register/RegisterViewController.h"

#include <QJsonValue>

#include "account/form/AccountFormParts.h"
#include "account/perfect/PerfectInfoViewController.h"
#include "account/register/RegisterView.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

// The code button's title, put back whenever the countdown stops.
const QString kCaptchaTitle = QStringLiteral("获取验证码");
// Keys under which m_sends tracks the code request and the submit request.
const QString kCaptchaKey = QStringLiteral("captcha");
const QString kSubmitKey = QStringLiteral("submit");

// The form may outlive the session it was opened under (it is presented over the settings): the
// bound phone belongs to that session alone.
void keepPhoneFor(const QString& session, const QString& phone)
{
    // Writes only when the session captured before sending is still current, so a reply arriving
    // after a logout or relogin leaves the new session's phone untouched.
    if (LoginInfo::isCurrentSession(session))
        LoginInfo::sharedInstance().setUserPhone(phone);
}

} // namespace

// A non-empty string is taken as it is; a JSON number counts only when it is a non-negative whole
// number below 1e15, written without decimals: 4821.0 gives "4821", while 12.5, -3, an empty
// string or null give none.
std::optional<QString> RegisterViewController::captchaFromReply(const QJsonValue& data)
{
    if (data.isString() && !data.toString().isEmpty())
        return data.toString();
    if (data.isDouble()) {
        const double number = data.toDouble();
        // The equality rejects fractions, and the range keeps the qint64 cast within bounds.
        if (number >= 0 && number < 1e15 && number == double(qint64(number)))
            return QString::number(qint64(number));
    }
    return std::nullopt;
}

RegisterViewController::RegisterViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("RegisterViewController"));
}

// The HUD is shown by captchaBtnClick and dismissed by that request's reply or failure, so it can
// only be left over while the code key is running.
RegisterViewController::~RegisterViewController()
{
    // The code request's spinner must not outlive the form.
    if (m_sends.isRunning(kCaptchaKey))
        MyTools::dismissHUDShownFor(this);
}

void RegisterViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kFormBackground);
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
    m_registerView = new RegisterView(view());
    // Must come after the view exists, and reads m_type and the other settings, so the opener has
    // to set them before the view loads.
    setAttribute();
    m_registerView->dismissBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { dismissBtnClick(); }));
    m_registerView->okBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { okBtnClick(); }));
    m_registerView->loginBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { loginBtnClick(); }));
    m_registerView->captchaBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { captchaBtnClick(); }));
}

// Registration, an empty type, keeps the login link and gets an outlined OK; the other flows get a
// filled OK and hide the login row. Only the reset flow changes the password placeholder.
void RegisterViewController::setAttribute()
{
    RegisterView* form = m_registerView;
    Button* ok = form->okBtn();
    if (isRegistration()) {
        form->titleLab()->setText(QStringLiteral("手机号快速注册"));
        ok->setTitle(QStringLiteral("下一步"));
        ok->setBackgroundColor(Qt::transparent);
        ok->setBorderWidth(0.5);
        ok->setBorderColor(Palette::kRowTitleText);
        return;
    }
    form->titleLab()->setText(m_type == kTypeForgetPwd ? QStringLiteral("找回密码") : QStringLiteral("绑定手机号"));
    ok->setTitle(QStringLiteral("完成"));
    ok->setBackgroundColor(Palette::kYellowButton);
    form->noAccount()->setHidden(true);
    form->loginBtn()->setHidden(true);
    if (m_type == kTypeForgetPwd)
        form->pswTF()->setPlaceholder(QStringLiteral("请输入新的密码"));
}

void RegisterViewController::showOrHiddenLoginInfoErrorPrompt(bool show)
{
    RegisterView* form = m_registerView;
    // Shown, the title rises to titleLabY; hidden, it rests kTitleOffset lower, e.g. 165 against
    // 210.5 on a wide screen.
    const double titleY = form->titleLabY() + (show ? 0 : RegisterView::kTitleOffset);
    // The panel fades through alpha rather than being hidden, so its space stays and the rows
    // below never move.
    Animation::animate(0.1, [form, show, titleY] {
        form->titleLab()->setOrigin(QPointF(0, titleY));
        form->promptImgView()->setAlpha(show ? 1 : 0);
    });
}

void RegisterViewController::showError(const QString& text)
{
    // Opens the panel on every error, even when it is already open; the new text replaces the
    // earlier message.
    showOrHiddenLoginInfoErrorPrompt(true);
    m_registerView->promptLab()->setText(text);
}

// The toast covers the controller's whole view, not just the form.
void RegisterViewController::toast(const QString& text) { MyTools::showTextHUDInView(view(), text); }

// ---- The code button -----------------------------------------------------------------------------

void RegisterViewController::captchaBtnClick()
{
    // Checks in order: a running code request ignores the tap without a message, then an empty
    // phone, then its format; only when all pass does the countdown begin.
    const QString phone = m_registerView->phoneTF()->text();
    if (m_sends.isRunning(kCaptchaKey))
        return;
    if (phone.isEmpty()) {
        showError(QStringLiteral("请输入手机号"));
        return;
    }
    if (!MyTools::validatePhone(phone)) {
        showError(QStringLiteral("请输入正确的手机号"));
        return;
    }
    Button* button = m_registerView->captchaBtn();
    // The button takes no taps during the countdown; cancelTimer enables it again.
    button->setUserInteractionEnabled(false);
    // Any earlier timer is invalidated first, so two timers never tick the same count.
    if (m_captchaTimer)
        m_captchaTimer->invalidate();
    m_captchaTimer = Timer::scheduledTimer(this, 1.0, true, [this](Timer*) { captchaTimerFire(); });
    // The first tick comes a second later and shows "119s"; until then the button keeps its normal
    // title.
    m_surplusTime = kCountdownSeconds;
    // The HUD is tied to this controller so the reply, the failure path, submit and the destructor
    // can dismiss it.
    MyTools::showHUDInView(view(), this);

    // "1" for a reset, "0" for registration and binding.
    const QString type = m_type == kTypeForgetPwd ? QStringLiteral("1") : QStringLiteral("0");
    m_sends.send(kCaptchaKey, NetworkManager::getRequestForCaptchaWithPhone(phone, type),
        [this](const ApiReply& reply) {
            MyTools::dismissHUDShownFor(this);
            // A refusal toasts the server's message and stops the countdown so a new code can be
            // asked for at once; m_captchaStr keeps its earlier value then.
            if (!reply.isSuccess()) {
                toast(reply.message());
                cancelTimer();
                return;
            }
            // Replaced even when the reply carries no usable code, so an earlier code never
            // matches after a newer request.
            m_captchaStr = captchaFromReply(reply.data());
        },
        // The countdown was begun for this request: the button is free again however it failed.
        { [this] {
             MyTools::dismissHUDShownFor(this);
             cancelTimer();
         },
            [this](const HttpError&) { toast(QStringLiteral("获取验证码失败!")); } });
}

// Runs each second: starting from 120 the ticks show 119 down to 1, and the tick that finds 1 left
// stops the countdown, 120 seconds in all, without ever showing "0s".
void RegisterViewController::captchaTimerFire()
{
    if (m_surplusTime <= 1) {
        cancelTimer();
        return;
    }
    --m_surplusTime;
    m_registerView->captchaBtn()->setTitle(QStringLiteral("%1s").arg(m_surplusTime));
}

// Works also with no countdown running, only enabling the button and restoring its title, which
// the dismiss and login paths rely on.
void RegisterViewController::cancelTimer()
{
    if (m_captchaTimer)
        m_captchaTimer->invalidate();
    m_captchaTimer = nullptr;
    Button* button = m_registerView->captchaBtn();
    button->setUserInteractionEnabled(true);
    button->setTitle(kCaptchaTitle);
}

// ---- Submitting ----------------------------------------------------------------------------------

std::optional<QString> RegisterViewController::failedCheck() const
{
    // The checks run in this order and stop at the first failure, so one message shows at a time.
    const QString phone = m_registerView->phoneTF()->text();
    const QString code = m_registerView->captchaTF()->text();
    const QString password = m_registerView->pswTF()->text();
    if (phone.isEmpty())
        return QStringLiteral("请输入手机号");
    if (!MyTools::validatePhone(phone))
        return QStringLiteral("请输入正确的手机号");
    if (code.isEmpty())
        return QStringLiteral("请输入验证码");
    // With no stored code, before any request or after a reply without one, every typed code
    // fails; the comparison is exact text.
    if (!m_captchaStr || code != *m_captchaStr)
        return QStringLiteral("验证码不正确");
    if (password.isEmpty())
        return QStringLiteral("请输入密码");
    if (!MyTools::validatePsw(password))
        return QStringLiteral("请输入合法的密码");
    return std::nullopt;
}

void RegisterViewController::okBtnClick()
{
    if (const std::optional<QString> error = failedCheck()) {
        showError(*error);
        return;
    }
    // Registration sends nothing here: the code, phone and password go on to the next screen. A
    // binding picks bind or update from m_isFirstBinding, set by the opener; any other type passes
    // the checks and does nothing.
    if (isRegistration())
        goNextStep();
    else if (m_type == kTypeBinding)
        m_isFirstBinding ? okToBindingPhone() : okToUpdateUserPhone();
    else if (m_type == kTypeForgetPwd)
        okToResetPwd();
}

void RegisterViewController::goNextStep()
{
    // The panel is hidden before leaving so it is closed when the user comes back.
    showOrHiddenLoginInfoErrorPrompt(false);
    auto* next = new PerfectInfoViewController;
    // failedCheck has already required a stored code, so the empty fallback is never what gets
    // passed.
    next->setInfoDic({ { PerfectInfoViewController::kCaptchaKey, m_captchaStr.value_or(QString()) },
        { PerfectInfoViewController::kPhoneKey, m_registerView->phoneTF()->text() },
        { PerfectInfoViewController::kPswKey, m_registerView->pswTF()->text() } });
    // Without a navigation controller nothing would own the new screen, so it is deleted.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(next, true);
    else
        delete next;
}

void RegisterViewController::succeeded(const QString& text)
{
    // Set before the toast so further OK taps do nothing during the delay; kCloseDelaySeconds 2.5
    // becomes a 2500 ms wait before the close.
    m_done = true;
    toast(text);
    Clock::singleShot(qRound(kCloseDelaySeconds * 1000), this, [this] { dismissBtnClick(); });
}

void RegisterViewController::submit(SendRequest request, const std::function<void(const ApiReply& reply)>& onSuccess, const QString& failedText)
{
    // Refuses once done and while an earlier submit is running.
    if (m_done || m_sends.isRunning(kSubmitKey))
        return;
    // The form is sent with the code it holds: a new code still being asked for is not waited for,
    // and the spinner and countdown of that request end with it.
    if (m_sends.isRunning(kCaptchaKey)) {
        m_sends.cancel(kCaptchaKey);
        MyTools::dismissHUDShownFor(this);
        cancelTimer();
    }
    // Only a successful reply reaches onSuccess; a refusal toasts the server's message and leaves
    // the form open for another try, and a transport failure toasts failedText.
    m_sends.send(
        kSubmitKey, std::move(request),
        [this, onSuccess](const ApiReply& reply) {
            if (!reply.isSuccess()) {
                toast(reply.message());
                return;
            }
            onSuccess(reply);
        },
        RequestFailure::reporting([this, failedText](const HttpError&) { toast(failedText); }));
}

void RegisterViewController::okToBindingPhone()
{
    // The session is captured now so the success handler can check it is still current.
    const QString session = LoginInfo::sharedInstance().session();
    const QString phone = m_registerView->phoneTF()->text();
    const QString password = m_registerView->pswTF()->text();
    const QString code = m_registerView->captchaTF()->text();
    submit(
        NetworkManager::getRequestUserBindingPhoneWithSe(session, phone, password, code, QStringLiteral("1")),
        [this, session, phone](const ApiReply&) {
            keepPhoneFor(session, phone);
            succeeded(QStringLiteral("绑定成功!"));
        },
        QStringLiteral("绑定失败!"));
}

void RegisterViewController::okToUpdateUserPhone()
{
    const QString session = LoginInfo::sharedInstance().session();
    const QString phone = m_registerView->phoneTF()->text();
    const QString password = m_registerView->pswTF()->text();
    const QString code = m_registerView->captchaTF()->text();
    submit(
        NetworkManager::getRequestUpdateUserPhoneWithSe(session, phone, password, code),
        [this, session, phone](const ApiReply&) {
            keepPhoneFor(session, phone);
            succeeded(QStringLiteral("修改绑定成功!"));
        },
        QStringLiteral("修改绑定失败!"));
}

// Sent with the phone and code only, no session; success leaves the stored phone as it is.
void RegisterViewController::okToResetPwd()
{
    const QString code = m_registerView->captchaTF()->text();
    const QString password = m_registerView->pswTF()->text();
    const QString phone = m_registerView->phoneTF()->text();
    submit(
        NetworkManager::getRequestResetUserPasswordWithCode(code, password, phone),
        [this](const ApiReply&) { succeeded(QStringLiteral("密码重置成功!")); },
        // A reset that never reached the server says so rather than leaving the user guessing.
        QStringLiteral("密码重置失败!"));
}

// ---- Closing -------------------------------------------------------------------------------------

void RegisterViewController::dismissBtnClick()
{
    // Stops the countdown on every path so the timer never fires on a closed form.
    cancelTimer();
    NavigationController* navigation = navigationController();
    // Registration and a reset opened from the login stack (bindingOrLogin 1) were pushed, so they
    // pop; every other case was presented and is dismissed.
    const bool pops = isRegistration() || (m_type == kTypeForgetPwd && m_bindingOrLogin == 1);
    if (pops) {
        // Pops only while this is on top, so the delayed close after a manual back pops nothing
        // else.
        if (navigation && navigation->topViewController() == this)
            navigation->popViewControllerAnimated(true);
        return;
    }
    // Both the dismiss button and the delayed close from succeeded can reach here, and the second
    // finds the form already being dismissed.
    if (isBeingDismissed())
        return;
    std::function<void()> completion;
    // Only a binding hands refreshUI to the dismissal, to run once it has ended.
    if (m_type == kTypeBinding && m_refreshUI)
        completion = m_refreshUI;
    dismissViewController(true, std::move(completion));
}

void RegisterViewController::loginBtnClick()
{
    cancelTimer();
    // The same top check as the dismiss path, so a late tap never pops another screen.
    if (NavigationController* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}
