#pragma once

#include "platform/services/ShareContent.h"
#include "platform/services/ShareResponse.h"
#include "platform/services/ShareSheetRequest.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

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

protected:
    using QObject::QObject;
};
