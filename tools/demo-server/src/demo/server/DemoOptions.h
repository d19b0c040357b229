// How the demo server is set up: where the sample content lies, the media server's upload token
// (the application's built-in token unless MIRELO_UPLOAD_TOKEN says otherwise) and how long a
// session lives (0 = until logout or the admin request).
#pragma once

#include <QString>

struct DemoOptions
{
    QString dataDir = defaultDataDir();
    QString uploadToken = defaultUploadToken();
    int sessionTtlSeconds = 0;

    static QString defaultDataDir();
    static QString defaultUploadToken();
};
