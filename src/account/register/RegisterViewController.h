#pragma once

#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "platform/ui/ViewController.h"

class RegisterView;
class Timer;

// One form (phone number, SMS code, password) for four flows, chosen by `type` and
// `isFirstBinding` before the screen shows:
//
//   type        isFirstBinding  flow                opened             submit sends
//   (empty)     -               registration        pushed from login  nothing: the completion step
//   "forgetPwd" -               password reset      pushed (login) or  "ResetUserPassword"
//                                                   presented (1 / 0)
//   "binding"   true            first phone binding presented          "UserPhoneBind"
//   "binding"   false           phone rebinding     presented          "UpdateUserPhone"
//
// `bindingOrLogin` is 1 when the screen is pushed on the login stack, 0 when it is presented from
// the account screens; a binding runs `refreshUI` once its dismissal has ended. The code is asked
// for with "UserSendCode" and checked on the device before anything else is sent; the code button
// counts 120 seconds down meanwhile.
class RegisterViewController : public ViewController
{
    Q_OBJECT
public:
    static inline const QString kTypeBinding = QStringLiteral("binding");
    static inline const QString kTypeForgetPwd = QStringLiteral("forgetPwd");
    static constexpr int kCountdownSeconds = 120;
    static constexpr double kCloseDelaySeconds = 2.5;

    explicit RegisterViewController(QObject* parent = nullptr);
    ~RegisterViewController() override;

    QString type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }
    int bindingOrLogin() const { return m_bindingOrLogin; }
    void setBindingOrLogin(int bindingOrLogin) { m_bindingOrLogin = bindingOrLogin; }
    bool isFirstBinding() const { return m_isFirstBinding; }
    void setIsFirstBinding(bool isFirstBinding) { m_isFirstBinding = isFirstBinding; }
    std::function<void()> refreshUI() const { return m_refreshUI; }
    void setRefreshUI(std::function<void()> refreshUI) { m_refreshUI = std::move(refreshUI); }

    RegisterView* registerView() const { return m_registerView; }
    // The code of the last code reply that carried one; none before.
    std::optional<QString> captchaStr() const { return m_captchaStr; }
    // Seconds left on the code button; meaningful while the countdown runs.
    unsigned surplusTime() const { return m_surplusTime; }
    bool isCountingDown() const { return m_captchaTimer != nullptr; }

    void captchaBtnClick();
    void okBtnClick();
    void dismissBtnClick();
    void loginBtnClick();
    void showOrHiddenLoginInfoErrorPrompt(bool show);

    // The code a code reply's data carries: a text, or a whole number as its digits. Anything else
    // (no data, null, an object) carries none, and the form then refuses every typed code.
    static std::optional<QString> captchaFromReply(const QJsonValue& data);

protected:
    void viewDidLoad() override;

private:
    void setAttribute();
    void showError(const QString& text);
    void captchaTimerFire();
    void cancelTimer();
    // The first failed check's message, or nothing when the form may be sent.
    std::optional<QString> failedCheck() const;
    void goNextStep();
    void okToBindingPhone();
    void okToUpdateUserPhone();
    void okToResetPwd();
    // Sends the flow's request once: taps while it runs, or after its success while the form
    // closes, send nothing.
    void submit(SendRequest request, const std::function<void(const ApiReply& reply)>& onSuccess, const QString& failedText);
    // A successful submit: the toast, then the close 2.5 seconds later.
    void succeeded(const QString& text);
    void toast(const QString& text);
    bool isRegistration() const { return m_type.isEmpty(); }

    QString m_type;
    int m_bindingOrLogin = 0;
    bool m_isFirstBinding = false;
    std::function<void()> m_refreshUI;
    RegisterView* m_registerView = nullptr;
    std::optional<QString> m_captchaStr;
    Timer* m_captchaTimer = nullptr;
    unsigned m_surplusTime = 0;
    // The flow's request succeeded and the form is closing.
    bool m_done = false;
    RequestScope m_requests;
    SingleSend m_sends{ m_requests };
};
