#include "platform/media/StreamEngineLoader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

struct FindState
{
    bool disabled = false;
    bool tried = false;
    QString path;
    QString error;
};

FindState& state()
{
    static FindState found;
    return found;
}

QString programIn(const QString& folder) { return QDir(folder).filePath(QLatin1String(StreamEngineLoader::programName)); }

} // namespace

QStringList StreamEngineLoader::candidatePaths()
{
    QStringList paths;
    const QString override = qEnvironmentVariable(overrideVariable);
    if (!override.isEmpty())
        paths << (QFileInfo(override).isDir() ? programIn(override) : override);
    if (QCoreApplication::instance()) {
        const QString appDir = QCoreApplication::applicationDirPath();
        paths << programIn(appDir) << programIn(QDir(appDir).filePath(QStringLiteral("plugins")));
    }
#ifdef MIRELO_MEDIA_PROGRAM_DIR
    paths << programIn(QStringLiteral(MIRELO_MEDIA_PROGRAM_DIR));
#endif
    paths.removeDuplicates();
    return paths;
}

QString StreamEngineLoader::programPath()
{
    FindState& found = state();
    if (found.disabled)
        return {};
    if (found.tried)
        return found.path;
    found.tried = true;
    for (const QString& path : candidatePaths()) {
        const QFileInfo file(path);
        if (file.isFile() && file.isExecutable()) {
            found.path = file.absoluteFilePath();
            qInfo() << "player: media program" << found.path;
            return found.path;
        }
    }
    found.error = QStringLiteral("no media program among ") + candidatePaths().join(QStringLiteral(", "));
    qWarning() << "player: no decoder:" << found.error;
    return {};
}

QString StreamEngineLoader::errorString() { return state().error; }

void StreamEngineLoader::setDisabledForTesting(bool disabled) { state().disabled = disabled; }
