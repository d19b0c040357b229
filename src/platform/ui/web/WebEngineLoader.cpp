#include "platform/ui/web/WebEngineLoader.h"

#include "platform/ui/web/WebEngineBackend.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QPluginLoader>

// Qt's own hooks for the process-wide shared context (exported by Qt GUI; Qt WebEngine and Qt Quick
// use them): there is no public call that sets the context once the application runs.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

struct LoadState
{
    bool disabled = false;
    bool tried = false;
    WebEngineFactory* factory = nullptr;
    QString error;
};

LoadState& state()
{
    static LoadState loaded;
    return loaded;
}

// The plugin's file inside `folder`, in the platform's naming ("libmirelo_webengine.so").
QString pluginFileIn(const QString& folder)
{
    const QString base = QLatin1String(WebEngineLoader::pluginBaseName);
    const QStringList names = { QStringLiteral("lib") + base + QStringLiteral(".so"), base + QStringLiteral(".dll"),
        QStringLiteral("lib") + base + QStringLiteral(".dylib") };
    for (const QString& name : names) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path))
            return path;
    }
    return QDir(folder).filePath(names.first());
}

// The context the engine shares its drawing with, made once before the engine is loaded (the
// engine looks for it as its library loads).
void ensureSharedContext()
{
    if (qt_gl_global_share_context() || !QCoreApplication::instance())
        return;
    // Owned by the application object, which outlives every page.
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    // Without a display that offers OpenGL the context stays uncreated; the engine then draws in
    // software, which is all it needs of it.
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

QStringList WebEngineLoader::candidatePaths()
{
    QStringList paths;
    const QString override = qEnvironmentVariable(overrideVariable);
    if (!override.isEmpty())
        paths << (QFileInfo(override).isDir() ? pluginFileIn(override) : override);
    if (QCoreApplication::instance()) {
        const QString appDir = QCoreApplication::applicationDirPath();
        paths << pluginFileIn(appDir) << pluginFileIn(QDir(appDir).filePath(QStringLiteral("plugins")));
    }
#ifdef MIRELO_WEBENGINE_PLUGIN_DIR
    paths << pluginFileIn(QStringLiteral(MIRELO_WEBENGINE_PLUGIN_DIR));
#endif
    paths.removeDuplicates();
    return paths;
}

WebEngineFactory* WebEngineLoader::loadFrom(const QString& path, QString* error)
{
    // The loader is never unloaded: the engine stays for the life of the process, and its
    // instance belongs to Qt's plugin bookkeeping.
    auto* loader = new QPluginLoader(path, QCoreApplication::instance());
    QObject* instance = loader->instance();
    if (auto* found = qobject_cast<WebEngineFactory*>(instance))
        return found;
    if (error)
        *error = instance ? QStringLiteral("not a web engine plugin") : loader->errorString();
    if (!instance)
        delete loader;
    return nullptr;
}

WebEngineFactory* WebEngineLoader::factory()
{
    LoadState& loaded = state();
    if (loaded.disabled)
        return nullptr;
    if (loaded.tried)
        return loaded.factory;
    loaded.tried = true;
    ensureSharedContext();
    QStringList failures;
    for (const QString& path : candidatePaths()) {
        if (!QFileInfo::exists(path))
            continue;
        QString error;
        if (WebEngineFactory* found = loadFrom(path, &error)) {
            loaded.factory = found;
            qInfo() << "web pages: engine loaded from" << path;
            return found;
        }
        failures << QStringLiteral("%1: %2").arg(path, error);
    }
    loaded.error = failures.isEmpty() ? QStringLiteral("no web engine plugin found") : failures.join(QStringLiteral("; "));
    qWarning() << "web pages: no engine:" << loaded.error;
    return nullptr;
}

void WebEngineLoader::setDisabledForTesting(bool disabled) { state().disabled = disabled; }

bool WebEngineLoader::isLoaded() { return state().tried && state().factory; }

QString WebEngineLoader::errorString() { return state().error; }
