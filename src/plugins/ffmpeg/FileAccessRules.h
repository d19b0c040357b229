#pragma once

#include <QString>
#include <QStringList>

// The files the media program may still open once confined, held by the kernel (Landlock): what
// the libraries, the name resolver and TLS read (the libraries, certificates, resolver files, its
// own /proc entry), read-only, and /dev/null; nothing else, so no file of the user's (the home
// folder, the settings, the runtime folder and its sockets) can be read or written. Listening on a TCP port, signalling a process outside the program and reaching an
// abstract unix socket are closed too where the kernel offers it.
//
// Applies to the calling thread and the threads it starts afterwards: it is called while the
// program has no other thread.
namespace FileAccessRules {

// The paths opened for reading (a folder with everything under it); those missing are skipped.
QStringList readablePaths();

// Confines the calling thread. Returns what the kernel could not do, one sentence each (empty
// when everything is held), for the program's log.
QStringList apply();

} // namespace FileAccessRules
