#pragma once

#include <QString>
#include <QStringList>

// Finds the media program that plays streams (built with the decoder, beside the application),
// once per process, the first time a player prepares. Where MIRELO_MEDIA_PROGRAM names a file or
// a folder, that is the only place looked at: a program it names that cannot be run is an error,
// never a reason to take another one. Otherwise the program is looked for in a "plugins" folder
// beside the executable, then in the executable's own folder.
class StreamEngineLoader
{
public:
    static constexpr const char* programName = "mirelo-media";
    static constexpr const char* overrideVariable = "MIRELO_MEDIA_PROGRAM";

    // The program's path, or empty when there is none (the reason is in errorString()).
    static QString programPath();
    static QString errorString();
    static QStringList candidatePaths();

    // While set, programPath() answers empty as on a machine without the decoder.
    static void setDisabledForTesting(bool disabled);
    // Looks again at the next programPath(), after a test changed MIRELO_MEDIA_PROGRAM.
    static void forgetForTesting();
};
