// How the demo server is set up: where the sample content lies, the media server's upload token
// (the application's built-in token unless MIRELO_UPLOAD_TOKEN says otherwise), how long a
// session lives (0 = until logout or the admin request) and the time sessions and codes age by
// and the day the content is dated from (the system's unless a test hands in a clock it moves
// itself), and the file the accounts are kept in across restarts (none: nothing is kept).
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

struct DemoOptions
{
    QString dataDir = defaultDataDir();
    QString uploadToken = defaultUploadToken();
    int sessionTtlSeconds = 0;
    QString stateFile;
    std::function<QDateTime()> clock;

    static QString defaultDataDir();
    static QString defaultUploadToken();
    // "state.json" in the user's data folder for this program.
    static QString defaultStateFile();
};
