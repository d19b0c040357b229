#pragma once

#include <QHash>

#include "platform/services/ShareService.h"

// The share service on this machine. It needs no target's secret (and writes none to the log);
// it takes an opened address whose scheme belongs to a registered target: WeChat's
// application id, "tencent" with QQ's id or "QQ" with its eight hex digits, "wb" with Weibo's key.
// Writes to the service log ("share").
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

    bool showsShareResultToast() const { return m_showsToast; }
    QString appKey() const { return m_appKey; }
    // The address schemes taken, lower-case, with the target each belongs to.
    QHash<QString, QString> registeredSchemes() const { return m_schemes; }
    // Forgets the set-up, as a new launch would.
    void reset();

private:
    void registerTarget(const QString& target, const QStringList& schemes, const QVariantMap& details);

    bool m_showsToast = true;
    QString m_appKey;
    QHash<QString, QString> m_schemes;
};
