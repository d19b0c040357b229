#pragma once

#include <QString>
#include <QStringList>

class StreamEngineFactory;

// Finds and loads the stream decoder plugin, once per process, the first time a player prepares.
// Places searched, in order: the file or folder named by MIRELO_PLAYER_PLUGIN, the application's
// folder, a "plugins" folder beside it, and the folder the build put the plugin in.
class StreamEngineLoader
{
public:
    static constexpr const char* pluginBaseName = "mirelo_ffmpeg_player";
    static constexpr const char* overrideVariable = "MIRELO_PLAYER_PLUGIN";

    // The decoder, or null when no plugin could be loaded (the reason is in errorString()).
    static StreamEngineFactory* factory();
    // Whether the decoder is in the process (it never is before the first factory() call).
    static bool isLoaded();
    static QString errorString();
    static QStringList candidatePaths();

    // While set, factory() answers null as on a machine without the decoder.
    static void setDisabledForTesting(bool disabled);
};
