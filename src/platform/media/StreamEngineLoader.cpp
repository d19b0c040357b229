/*
 * Finds the media program once per process and keeps the answer, found or not, in one
 * function-local state that programPath() fills and the testing hooks change.
 */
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

bool isProgram(const QFileInfo& file) { return file.isFile() && file.isExecutable(); }

} // namespace

QStringList StreamEngineLoader::candidatePaths()
{
    const QString override = qEnvironmentVariable(overrideVariable);
    if (!override.isEmpty())
        return { QFileInfo(override).isDir() ? programIn(override) : override };
    QStringList paths;
    // Without an application instance there is no executable folder, so the list is empty and
    // programPath() finds nothing.
    if (QCoreApplication::instance()) {
        const QString appDir = QCoreApplication::applicationDirPath();
        paths << programIn(QDir(appDir).filePath(QStringLiteral("plugins"))) << programIn(appDir);
    }
    return paths;
}

QString StreamEngineLoader::programPath()
{
    FindState& found = state();
    if (found.disabled)
        return {};
    // A failed search is kept too: later calls answer empty without looking again until
    // forgetForTesting().
    if (found.tried)
        return found.path;
    found.tried = true;
    const QStringList paths = candidatePaths();
    for (const QString& path : paths) {
        const QFileInfo file(path);
        if (isProgram(file)) {
            found.path = file.absoluteFilePath();
            qInfo() << "player: media program" << found.path;
            return found.path;
        }
    }
    // Said by each player that cannot play, with its error: not logged here a second time.
    if (!qEnvironmentVariableIsEmpty(overrideVariable))
        found.error = QStringLiteral("%1 names %2, which is no program that can be run").arg(QLatin1String(overrideVariable), paths.value(0));
    else
        found.error = QStringLiteral("no media program among ") + paths.join(QStringLiteral(", "));
    return {};
}

QString StreamEngineLoader::errorString() { return state().error; }

void StreamEngineLoader::setDisabledForTesting(bool disabled) { state().disabled = disabled; }

void StreamEngineLoader::forgetForTesting()
{
    FindState& found = state();
    // The disabled flag is left as it is.
    found.tried = false;
    found.path.clear();
    found.error.clear();
}
