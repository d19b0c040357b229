#pragma once

#include <QString>

// The system calls the media program may no longer make once confined, refused by the kernel
// (seccomp, through libseccomp): running a program, starting a process (threads still start),
// looking into, tracing or signalling another process, sockets other than internet ones (the channel to the
// application is open already), namespaces and mounts, io_uring (whose operations the filter
// would not see), raising a limit or the priority back, and pushing input into a terminal.
// Everything else is allowed: the list names what is dangerous, not what FFmpeg, Qt and the sound
// output happen to call today.
//
// Applies to every thread of the program, those running and those it starts later.
namespace SyscallFilter {

// Loads the filter; empty when it holds, else why not (for the program's log).
QString apply();

} // namespace SyscallFilter
