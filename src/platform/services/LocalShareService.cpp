#include "platform/services/LocalShareService.h"

#include "platform/services/ServiceLog.h"

namespace {
const QString kService = QStringLiteral("share");
}

LocalShareService::LocalShareService(QObject* parent)
    : ShareService(parent)
{
}

void LocalShareService::setShowsShareResultToast(bool shows)
{
    m_showsToast = shows;
    ServiceLog::shared()->append(kService, QStringLiteral("result-toast"), { { QStringLiteral("on"), shows } });
}

void LocalShareService::setAppKey(const QString& appKey)
{
    m_appKey = appKey;
    ServiceLog::shared()->append(kService, QStringLiteral("app-key"), { { QStringLiteral("appKey"), appKey } });
}

void LocalShareService::setQQ(const QString& appId, const QString& appKey, const QString& url)
{
    QStringList schemes{ QStringLiteral("tencent") + appId };
    bool numeric = false;
    const qulonglong number = appId.toULongLong(&numeric);
    if (numeric)
        schemes << QStringLiteral("QQ") + QStringLiteral("%1").arg(number, 8, 16, QLatin1Char('0')).toUpper();
    registerTarget(QStringLiteral("qq"), schemes, { { QStringLiteral("appId"), appId }, { QStringLiteral("url"), url } });
}

void LocalShareService::setWeChat(const QString& appId, const QString& appSecret, const QString& url)
{
    registerTarget(QStringLiteral("wechat"), { appId }, { { QStringLiteral("appId"), appId }, { QStringLiteral("url"), url } });
}

void LocalShareService::setWeiboSignOn(const QString& appKey, const QString& appSecret, const QString& redirectURL)
{
    registerTarget(QStringLiteral("weibo"), { QStringLiteral("wb") + appKey },
                   { { QStringLiteral("appKey"), appKey }, { QStringLiteral("redirectURL"), redirectURL } });
}

void LocalShareService::registerTarget(const QString& target, const QStringList& schemes, const QVariantMap& details)
{
    // A target registered again replaces its earlier schemes.
    for (auto it = m_schemes.begin(); it != m_schemes.end();) {
        if (it.value() == target)
            it = m_schemes.erase(it);
        else
            ++it;
    }
    for (const QString& scheme : schemes) {
        if (!scheme.isEmpty())
            m_schemes.insert(scheme.toLower(), target);
    }
    QVariantMap logged = details;
    logged.insert(QStringLiteral("target"), target);
    logged.insert(QStringLiteral("schemes"), schemes);
    ServiceLog::shared()->append(kService, QStringLiteral("register"), logged);
}

bool LocalShareService::handleOpenURL(const QUrl& url)
{
    const auto target = m_schemes.constFind(url.scheme().toLower());
    if (url.scheme().isEmpty() || target == m_schemes.constEnd())
        return false;
    // An answer carries access tokens in its query: only where it came from is written down.
    ServiceLog::shared()->append(kService, QStringLiteral("open-url"),
                                 { { QStringLiteral("target"), target.value() },
                                   { QStringLiteral("scheme"), url.scheme() },
                                   { QStringLiteral("host"), url.host() } });
    return true;
}

void LocalShareService::reset()
{
    m_showsToast = true;
    m_appKey.clear();
    m_schemes.clear();
}
