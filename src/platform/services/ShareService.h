#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// Sharing and social sign-on through WeChat, QQ and Weibo. Set up once at launch with the
// application key and each target's ids; it sees every address the application is opened with
// first and takes those of its own targets' schemes (their answers to a share or a sign-on).
class ShareService : public QObject
{
    Q_OBJECT
public:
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

protected:
    using QObject::QObject;
};
