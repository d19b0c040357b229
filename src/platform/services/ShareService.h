#pragma once

#include "platform/services/ShareContent.h"
#include "platform/services/ShareResponse.h"
#include "platform/services/ShareSheetRequest.h"
#include "platform/services/SocialAccount.h"
#include "platform/services/SocialLoginResponse.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

// Sharing and social sign-on through WeChat, QQ and Weibo. Set up once at launch with the
// application key and each target's ids; it sees every address the application is opened with
// first and takes those of its own targets' schemes (their answers to a share or a sign-on).
// A share fills the default content object, then presents the sheet, which reports how the
// share ended exactly once.
class ShareService : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const ShareResponse& response)>;
    using LoginCompletion = std::function<void(const SocialLoginResponse& response)>;

    // The platform names of the social logins.
    static inline const QString kLoginWeChat = QStringLiteral("wxsession");
    static inline const QString kLoginSina = QStringLiteral("sina");
    static inline const QString kLoginQQ = QStringLiteral("qq");

    static ShareService* shared();
    static void install(ShareService* service);

    // Whether the service shows its own notice when a share has finished.
    virtual void setShowsShareResultToast(bool shows) = 0;
    virtual void setAppKey(const QString& appKey) = 0;
    virtual void setQQ(const QString& appId, const QString& appKey, const QString& url) = 0;
    virtual void setWeChat(const QString& appId, const QString& appSecret, const QString& url) = 0;
    virtual void setWeiboSignOn(const QString& appKey, const QString& appSecret, const QString& redirectURL) = 0;

    // True when the address is an answer of one of the registered targets, which the service
    // then handles; false for every other address.
    virtual bool handleOpenURL(const QUrl& url) = 0;

    // The one content object of the process; each share configures it anew just before it
    // presents the sheet.
    virtual ShareContent& defaultContent() = 0;
    // Presents the share sheet over the window of `view` with the request and the default
    // content as it is now. `completion` runs once, on the main thread, when the share has ended
    // (chosen, cancelled, or the sheet gone with its window), possibly after `view` is gone.
    // A sheet still up when another is presented ends as cancelled.
    virtual void presentShareSheet(QWidget* view, const ShareSheetRequest& request, Completion completion) = 0;

    // Signs the user in with the platform ("wxsession", "sina" or "qq"), presented over the window
    // of `view`. `completion` runs once, on the main thread, on a later turn of the run loop: code
    // 200 with the account's data (SocialLoginResponse) after the account was stored, another
    // code on cancel and failure. A login still running when another starts ends as cancelled.
    virtual void loginWithPlatform(const QString& platformName, QWidget* view, LoginCompletion completion) = 0;
    // The account store: the account of the platform's last successful login, if any.
    virtual std::optional<SocialAccount> accountForPlatform(const QString& platformName) const = 0;

protected:
    using QObject::QObject;
};
