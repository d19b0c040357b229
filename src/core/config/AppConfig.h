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

private:
    static QString setting(const char* variable, const QString& fallback);
    static QString withTrailingSlash(const QString& address);
};
