#pragma once

#include <QHash>
#include <QList>
#include <QPointer>

#include "platform/services/ShareService.h"

class ActionSheet;
class ShareSheet;

// The share service on this machine. It needs no target's secret (and writes none to the log);
// it takes an opened address whose scheme belongs to a registered target: WeChat's
// application id, "tencent" with QQ's id or "QQ" with its eight hex digits, "wb" with Weibo's key.
// Its share sheet is drawn here and answers 200 when a target is tapped, ShareResponse::kCancelled
// when it is closed. Tests drive it in code (chooseTarget, cancelShareSheet) and read what each
// sheet was presented with.
//
// Its social login offers the platform's fixture accounts on an action sheet (fixtureAccounts);
// choosing one stores it and answers 200, the cancel button answers SocialLoginResponse::kCancelled.
// Tests choose on the sheet (chooseLoginAccount, cancelLoginSheet) or script how the next logins
// end without a sheet (setScriptedLoginOutcome). Writes to the service log ("share").
class LocalShareService : public ShareService
{
    Q_OBJECT
public:
    explicit LocalShareService(QObject* parent = nullptr);

    void setShowsShareResultToast(bool shows) override;
    void setAppKey(const QString& appKey) override;
    void setQQ(const QString& appId, const QString& appKey, const QString& url) override;
    void setWeChat(const QString& appId, const QString& appSecret, const QString& url) override;
    void setWeiboSignOn(const QString& appKey, const QString& appSecret, const QString& redirectURL) override;
    bool handleOpenURL(const QUrl& url) override;
    ShareContent& defaultContent() override { return m_content; }
    void presentShareSheet(QWidget* view, const ShareSheetRequest& request, Completion completion) override;

    // The sheet on screen, or null.
    ShareSheet* shownShareSheet() const;
    // Taps the target's tile on the sheet on screen; false when there is no sheet or no such tile.
    bool chooseTarget(const QString& target);
    // Taps the sheet's cancel button; false when no sheet is on screen.
    bool cancelShareSheet();
    // What every sheet was presented with (the content as it was then), oldest first.
    QList<ShareSheetRequest> presentedSheets() const { return m_presented; }

    bool showsShareResultToast() const { return m_showsToast; }
    QString appKey() const { return m_appKey; }
    // The address schemes taken, lower-case, with the target each belongs to.
    QHash<QString, QString> registeredSchemes() const { return m_schemes; }
    // Forgets the set-up, as a new launch would (the stored social accounts and the login script
    // included).
    void reset();

    // ---- Social login ------------------------------------------------------------------------
    enum class LoginOutcome {
        // The account sheet shows and the user chooses (the default).
        AskUser,
        // Without a sheet: the platform's first fixture account, stored, code 200.
        Success,
        Cancel,
        Failure,
        // Code 200, but the platform's stored account is dropped and no data comes with it.
        SuccessWithoutAccount,
    };
    void loginWithPlatform(const QString& platformName, QWidget* view, LoginCompletion completion) override;
    std::optional<SocialAccount> accountForPlatform(const QString& platformName) const override;

    void setScriptedLoginOutcome(LoginOutcome outcome) { m_loginOutcome = outcome; }
    LoginOutcome scriptedLoginOutcome() const { return m_loginOutcome; }
    // The accounts the sheet offers for a platform, in order; none for an unknown platform.
    static QList<SocialAccount> fixtureAccounts(const QString& platformName);
    // The account sheet on screen, or null.
    ActionSheet* shownLoginSheet() const;
    // Taps the sheet's row of the fixture account at `index`; false without a sheet or such a row.
    bool chooseLoginAccount(int index);
    // Taps the sheet's cancel button; false when no sheet is on screen.
    bool cancelLoginSheet();
    // The platform names of every login asked for, oldest first.
    QStringList loginRequests() const { return m_loginRequests; }
    void forgetAccounts() { m_accounts.clear(); }

private:
    void registerTarget(const QString& target, const QStringList& schemes, const QVariantMap& details);
    // Ends the pending share with the response: it is reported once, and only for that sheet.
    void finish(ShareSheet* sheet, const ShareResponse& response);
    // Ends the pending login: once, and only for the login `serial`.
    void finishLogin(quint64 serial, const SocialLoginResponse& response);
    SocialLoginResponse storeAccount(const SocialAccount& account);

    bool m_showsToast = true;
    QString m_appKey;
    QHash<QString, QString> m_schemes;
    ShareContent m_content;
    QList<ShareSheetRequest> m_presented;
    QPointer<ShareSheet> m_sheet;
    ShareSheet* m_pendingSheet = nullptr; // compared only; may be gone
    Completion m_pending;

    LoginOutcome m_loginOutcome = LoginOutcome::AskUser;
    QHash<QString, SocialAccount> m_accounts; // by platform name
    QStringList m_loginRequests;
    QPointer<ActionSheet> m_loginSheet;
    quint64 m_loginSerial = 0;
    quint64 m_pendingLogin = 0; // 0: none
    LoginCompletion m_loginCompletion;
};
