/*
 * Each setting reads its environment variable on every call, trims it, and falls back to a
 * built-in default when the variable is unset or blank. The server roots also get a trailing
 * slash, so that paths can be appended to them. Nothing is cached, so a change to the environment
 * shows up on the next call.
 */
#include "core/config/AppConfig.h"

#include <QtGlobal>

QString AppConfig::apiServer() { return withTrailingSlash(setting("MIRELO_API_BASE", QStringLiteral("http://api.mirelo.example/"))); }

// Built on apiServer(), so overriding MIRELO_API_BASE moves this address as well. The slash added
// there keeps the path segment from running into the host name.
QString AppConfig::apiBase() { return apiServer() + QStringLiteral("mirelo-war-2.0.0/"); }

QString AppConfig::mediaBase() { return withTrailingSlash(setting("MIRELO_MEDIA_BASE", QStringLiteral("http://media.mirelo.example:8080/"))); }

QString AppConfig::uploadToken() { return setting("MIRELO_UPLOAD_TOKEN", QStringLiteral("8c3a1e70b5f92d46e0a7c3b19f58d264")); }

QString AppConfig::productSite() { return setting("MIRELO_PRODUCT_SITE", QStringLiteral("http://www.mirelo.example/")); }

// Fixed at build time by the MIRELO_VERSION macro; no environment variable overrides it.
QString AppConfig::shortVersion() { return QStringLiteral(MIRELO_VERSION); }

QString AppConfig::urlScheme() { return setting("MIRELO_URL_SCHEME", QStringLiteral("VevaraVur")); }

QString AppConfig::usageAnalyticsAppKey() { return setting("MIRELO_USAGE_ANALYTICS_KEY", QStringLiteral("5C89D8B670212336814C9547EB3859E7")); }

// Fixed; no environment variable overrides it.
QString AppConfig::usageAnalyticsChannel() { return QStringLiteral("AppStore"); }

QString AppConfig::serviceAppKey() { return setting("MIRELO_SERVICE_APP_KEY", QStringLiteral("5f0386922e01c33bb0b55a66")); }

QString AppConfig::mapAccessKey() { return setting("MIRELO_MAP_ACCESS_KEY", QStringLiteral("Mq7RtX2vLp9KdW4sNb6HyC3e")); }

QString AppConfig::qqAppId() { return setting("MIRELO_QQ_APP_ID", QStringLiteral("1104800000")); }

QString AppConfig::qqAppKey() { return setting("MIRELO_QQ_APP_KEY", QStringLiteral("kQ2aG2bO5xN1nW5t")); }

QString AppConfig::weChatAppId() { return setting("MIRELO_WECHAT_APP_ID", QStringLiteral("wx3d5f7a9b1c2e4f60")); }

QString AppConfig::weChatAppSecret() { return setting("MIRELO_WECHAT_APP_SECRET", QStringLiteral("0bb942088c92e44379190ff0e84dfcf7")); }

QString AppConfig::weiboAppKey() { return setting("MIRELO_WEIBO_APP_KEY", QStringLiteral("3725610048")); }

QString AppConfig::weiboAppSecret() { return setting("MIRELO_WEIBO_APP_SECRET", QStringLiteral("e1d4ea495d8d30805c57944dfc6a7b4b")); }

QString AppConfig::weiboRedirectURL() { return setting("MIRELO_WEIBO_REDIRECT_URL", QStringLiteral("http://share.mirelo.example/weibo/callback")); }

QString AppConfig::appStoreReviewURL()
{
    return setting("MIRELO_REVIEW_URL", QStringLiteral("itms-apps://itunes.apple.com/app/id1000000000?action=write-review"));
}

QString AppConfig::appStoreHost() { return setting("MIRELO_APP_STORE_HOST", QStringLiteral("itunes.apple.com")); }

QString AppConfig::appStoreId() { return setting("MIRELO_APP_STORE_ID", QStringLiteral("1000000000")); }

QString AppConfig::setting(const char* variable, const QString& fallback)
{
    // Trimming means a variable set only to spaces counts as unset and yields the default.
    const QString value = qEnvironmentVariable(variable).trimmed();
    return value.isEmpty() ? fallback : value;
}

// A root without a final "/" gains one, and a root that already ends in "/" is returned as it is,
// so a root never ends in two slashes from this step.
QString AppConfig::withTrailingSlash(const QString& address) { return address.endsWith(QLatin1Char('/')) ? address : address + QLatin1Char('/'); }
