#include "demo/server/DemoOptions.h"

#include <QStandardPaths>
#include <QtGlobal>

QString DemoOptions::defaultDataDir()
{
    // The data folder of the source tree; the build runs the server from there.
    return QStringLiteral(MIRELO_DEMO_DATA_DIR);
}

QString DemoOptions::defaultUploadToken()
{
    const QString configured = qEnvironmentVariable("MIRELO_UPLOAD_TOKEN").trimmed();
    return configured.isEmpty() ? QStringLiteral("8c3a1e70b5f92d46e0a7c3b19f58d264") : configured;
}

QString DemoOptions::defaultStateFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/state.json");
}
