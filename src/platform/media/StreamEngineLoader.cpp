#include "platform/media/StreamEngineLoader.h"

#include "platform/media/StreamEngine.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace {

struct LoadState
{
    bool disabled = false;
    bool tried = false;
    StreamEngineFactory* factory = nullptr;
    QString error;
};

LoadState& state()
{
    static LoadState loaded;
    return loaded;
}

QString pluginFileIn(const QString& folder)
{
    const QString base = QLatin1String(StreamEngineLoader::pluginBaseName);
    const QStringList names = { QStringLiteral("lib") + base + QStringLiteral(".so"), base + QStringLiteral(".dll"),
        QStringLiteral("lib") + base + QStringLiteral(".dylib") };
    for (const QString& name : names) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path))
            return path;
    }
    return QDir(folder).filePath(names.first());
}

StreamEngineFactory* loadFrom(const QString& path, QString* error)
{
    // Never unloaded: engines may run until the process ends.
    auto* loader = new QPluginLoader(path, QCoreApplication::instance());
    QObject* instance = loader->instance();
    if (auto* found = qobject_cast<StreamEngineFactory*>(instance))
        return found;
    *error = instance ? QStringLiteral("not a stream decoder plugin") : loader->errorString();
    if (!instance)
        delete loader;
    return nullptr;
}

} // namespace

QStringList StreamEngineLoader::candidatePaths()
{
    QStringList paths;
    const QString override = qEnvironmentVariable(overrideVariable);
    if (!override.isEmpty())
        paths << (QFileInfo(override).isDir() ? pluginFileIn(override) : override);
    if (QCoreApplication::instance()) {
        const QString appDir = QCoreApplication::applicationDirPath();
        paths << pluginFileIn(appDir) << pluginFileIn(QDir(appDir).filePath(QStringLiteral("plugins")));
    }
#ifdef MIRELO_PLAYER_PLUGIN_DIR
    paths << pluginFileIn(QStringLiteral(MIRELO_PLAYER_PLUGIN_DIR));
#endif
    paths.removeDuplicates();
    return paths;
}

StreamEngineFactory* StreamEngineLoader::factory()
{
    LoadState& loaded = state();
    if (loaded.disabled)
        return nullptr;
    if (loaded.tried)
        return loaded.factory;
    loaded.tried = true;
    QStringList failures;
    for (const QString& path : candidatePaths()) {
        if (!QFileInfo::exists(path))
            continue;
        QString error;
        if (StreamEngineFactory* found = loadFrom(path, &error)) {
            loaded.factory = found;
            qInfo() << "player: decoder loaded from" << path;
            return found;
        }
        failures << QStringLiteral("%1: %2").arg(path, error);
    }
    loaded.error = failures.isEmpty() ? QStringLiteral("no stream decoder plugin found") : failures.join(QStringLiteral("; "));
    qWarning() << "player: no decoder:" << loaded.error;
    return nullptr;
}

bool StreamEngineLoader::isLoaded() { return state().tried && state().factory; }

QString StreamEngineLoader::errorString() { return state().error; }

void StreamEngineLoader::setDisabledForTesting(bool disabled) { state().disabled = disabled; }
