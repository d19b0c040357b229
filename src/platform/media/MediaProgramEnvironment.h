#pragma once

#include <QProcessEnvironment>

// The environment the media program starts with: none of the application's own (its vendors'
// keys, the upload token, the session, the home folder), only what the program reads: the
// language, where its libraries are, the player's log and sound settings, and, when it plays
// sound, where the sound server is.
namespace MediaProgramEnvironment {

QProcessEnvironment of(const QProcessEnvironment& application);

} // namespace MediaProgramEnvironment
