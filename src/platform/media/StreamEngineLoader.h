#pragma once

#include <QString>
#include <QStringList>

// Finds the media program that plays streams (built with the decoder, beside the application),
// once per process, the first time a player prepares. Places searched, in order: the file or
// folder named by MIRELO_MEDIA_PROGRAM, the application's folder, a "plugins" folder beside it,
// and the folder the build put the program in.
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
};
