#pragma once

#include <QString>
#include <QStringList>

class WebEngineFactory;

// Finds and loads the browser engine plugin, once per process, the first time a web view asks.
// Places searched, in order: the file or folder named by MIRELO_WEBENGINE_PLUGIN, the
// application's folder, a "plugins" folder beside it, and the folder the build put the plugin in.
//
// The engine draws through an OpenGL context shared with the application's, which Qt makes at
// start-up only when asked to before the application object exists; making it there would cost
// every start a graphics context. The loader makes it instead, just before the engine is loaded,
// so that nothing needs to be prepared in main().
class WebEngineLoader
{
public:
    static constexpr const char* pluginBaseName = "mirelo_webengine";
    static constexpr const char* overrideVariable = "MIRELO_WEBENGINE_PLUGIN";

    // The engine, or null when no plugin could be loaded (the reason is in errorString()).
    static WebEngineFactory* factory();
    // Whether the engine is in the process (it never is before the first factory() call).
    static bool isLoaded();
    static QString errorString();
    // The plugin files tried, in order.
    static QStringList candidatePaths();
    // The engine in the plugin file at `path`, or null with the reason in `error`. Not cached.
    static WebEngineFactory* loadFrom(const QString& path, QString* error = nullptr);

    // While set, factory() answers null as on a machine without the engine.
    static void setDisabledForTesting(bool disabled);
};
