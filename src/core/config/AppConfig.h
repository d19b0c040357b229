#pragma once

#include <QString>

// Where the application's servers are and the few values it shares with them. Each has a
// built-in default; the environment overrides it so that tests and the demo point the
// application at a local server.
class AppConfig
{
public:
    // The API server's root, ending in "/" (MIRELO_API_BASE).
    static QString apiServer();
    // The API base address: the root followed by "mirelo-war-2.0.0/".
    static QString apiBase();
    // The media upload server's root, ending in "/" (MIRELO_MEDIA_BASE).
    static QString mediaBase();
    // The access token of the media upload server (MIRELO_UPLOAD_TOKEN).
    static QString uploadToken();
    // The product's web site, the target of links in rendered replies (MIRELO_PRODUCT_SITE).
    static QString productSite();

    // The version the application reports ("CFBundleShortVersionString" on the phone).
    static QString shortVersion();
    // The address scheme other applications (the payment client, the share targets) return by
    // (MIRELO_URL_SCHEME, "VevaraVur").
    static QString urlScheme();

    // Outside services. Application keys and ids are sent to their services; the secrets are
    // handed over only and never written to a log line.
    // Usage analytics: 32 upper-case hex digits (MIRELO_USAGE_ANALYTICS_KEY), channel "AppStore".
    static QString usageAnalyticsAppKey();
    static QString usageAnalyticsChannel();
    // The key shared by session analytics, push notices and sharing: 24 lower-case hex digits
    // (MIRELO_SERVICE_APP_KEY).
    static QString serviceAppKey();
    // The map service's access key: 24 letters and digits (MIRELO_MAP_ACCESS_KEY).
    static QString mapAccessKey();
    // QQ: an application id of 10 digits (MIRELO_QQ_APP_ID) and a key of 16 letters and digits
    // (MIRELO_QQ_APP_KEY, secret).
    static QString qqAppId();
    static QString qqAppKey();
    // WeChat: "wx" and 16 hex digits (MIRELO_WECHAT_APP_ID); a secret of 32 lower-case hex digits
    // (MIRELO_WECHAT_APP_SECRET).
    static QString weChatAppId();
    static QString weChatAppSecret();
    // Weibo: a key of 10 digits (MIRELO_WEIBO_APP_KEY), a secret of 32 lower-case hex digits
    // (MIRELO_WEIBO_APP_SECRET) and the share service's sign-on redirect (MIRELO_WEIBO_REDIRECT_URL).
    static QString weiboAppKey();
    static QString weiboAppSecret();
    static QString weiboRedirectURL();
    // The application's review page in the store, carrying its store id (MIRELO_REVIEW_URL).
    static QString appStoreReviewURL();
    // The store's host and the application's store identifier, for the store's review page
    // (MIRELO_APP_STORE_HOST, MIRELO_APP_STORE_ID).
    static QString appStoreHost();
    static QString appStoreId();

private:
    static QString setting(const char* variable, const QString& fallback);
    static QString withTrailingSlash(const QString& address);
};
