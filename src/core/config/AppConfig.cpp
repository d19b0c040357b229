#include "core/config/AppConfig.h"

#include <QtGlobal>

QString AppConfig::apiServer()
{
    return withTrailingSlash(setting("MIRELO_API_BASE", QStringLiteral("http://api.mirelo.example/")));
}

QString AppConfig::apiBase() { return apiServer() + QStringLiteral("mirelo-war-2.0.0/"); }

QString AppConfig::mediaBase()
{
    return withTrailingSlash(setting("MIRELO_MEDIA_BASE", QStringLiteral("http://media.mirelo.example:8080/")));
}

QString AppConfig::uploadToken()
{
    return setting("MIRELO_UPLOAD_TOKEN", QStringLiteral("8c3a1e70b5f92d46e0a7c3b19f58d264"));
}

QString AppConfig::productSite()
{
    return setting("MIRELO_PRODUCT_SITE", QStringLiteral("http://www.mirelo.example/"));
}

QString AppConfig::setting(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable).trimmed();
    return value.isEmpty() ? fallback : value;
}

QString AppConfig::withTrailingSlash(const QString& address)
{
    return address.endsWith(QLatin1Char('/')) ? address : address + QLatin1Char('/');
}
