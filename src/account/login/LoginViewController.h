#pragma once

#include <QJsonObject>
#include <QString>

#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "platform/services/SocialAccount.h"
#include "platform/ui/ViewController.h"

class LoginView;
struct Notification;

// The login screen, presented over everything inside its own navigation stack (bar hidden)
// whenever nobody is logged in. It logs in by phone and password ("UserLoginByMD5") or through a
// social platform and "UserThirdLogin", then fetches the user's details ("QueryUserInfoDetails")
// into the session. A user who follows a star ends the login at once ("LOGIN_SUCCEED_NOTIFICATION",
// then the whole stack goes); one who follows none is led through the follow guide, pushed on the
// same stack, which ends the login itself. Registration and password reset are pushed on the
// stack too; a completed registration ("REGISTER_SUCCEED") logs the new user in. The screen has
// no way out but a completed login.
class LoginViewController : public ViewController
{
    Q_OBJECT
public:
    static inline const QString kLoginSucceed = QStringLiteral("LOGIN_SUCCEED_NOTIFICATION");
    static inline const QString kLoginFailed = QStringLiteral("登录失败!");
    // Said when the platform reported success but left no account behind.
    static inline const QString kNoAccountFailed = QStringLiteral("登录失败！");

    explicit LoginViewController(QObject* parent = nullptr);
    ~LoginViewController() override;

    LoginView* loginView() const { return m_loginView; }

    void okBtnClick();
    void wechatBtnClick();
    void sinaBtnClick();
    void qqBtnClick();
    void registerBtnClick();
    void forgetPswBtnClick();
    // The platform login ("wxsession", "sina" or "qq", with its number 0, 1 or 2).
    void thirdLoginWithType(const QString& platformName, int typeNum);
    void thirdLoginRequest(const SocialAccount& account, int typeNum);
    // The user-details step after a successful login reply's data (`se` inside).
    void getUserInfoDetailWithDic(const QJsonObject& loginData);
    void registerSucceed(const Notification& notification);
    void showOrHiddenLoginInfoErrorPrompt(bool show);

    // Whether a user-details reply's data says the user follows a star: `attentionStarCount` as
    // text is not empty and its integer value is above 0. Missing, empty or no number: no.
    static bool followsAStar(const QJsonObject& details);
    // The `type` the server gets for a platform number; empty for another number.
    static QString serverTypeForTypeNum(int typeNum);

protected:
    void viewDidLoad() override;

private:
    void showError(const QString& text);
    void toast(const QString& text);
    // A failed step of the login: its spinner ends, and 登录失败! is told.
    RequestFailure loginStepFailure();
    void endLogin();
    // Whether a login is on its way (the platform's, the server's or the details step) or has
    // ended: a tap then starts none.
    bool isLoggingIn() const;
    // A login reply (by phone or social) that brings no session: its spinner ends, and the
    // refusal is told. Answers whether the login ended so.
    bool endedWithoutSession(const ApiReply& reply);
    // Sends one step of the login; the steps follow each other under one key, so that no tap
    // comes between them. A successful reply that lands after the session has changed (another
    // login, a logout) writes nothing: its spinner ends and 登录失败! is told.
    void sendLoginStep(SendRequest request, SingleSend::Succeed succeed);

    LoginView* m_loginView = nullptr;
    // A platform login runs (before the server's social login).
    bool m_platformLoginRunning = false;
    // The login has ended and the screen goes.
    bool m_loginEnded = false;
    RequestScope m_requests;
    SingleSend m_sends{ m_requests };
};
