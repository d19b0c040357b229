// How the demo server is set up: where the sample content lies, the media server's upload token
// (the application's built-in token unless MIRELO_UPLOAD_TOKEN says otherwise), how long a
// session lives (0 = until logout or the admin request) and the time sessions and codes age by
// and the day the content is dated from (the system's unless a test hands in a clock it moves
// itself).
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

struct DemoOptions
{
    QString dataDir = defaultDataDir();
    QString uploadToken = defaultUploadToken();
    int sessionTtlSeconds = 0;
    std::function<QDateTime()> clock;

    static QString defaultDataDir();
    static QString defaultUploadToken();
};
