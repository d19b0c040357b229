#pragma once

#include <QString>

// What the media program gives up before it opens a stream, so that code a hostile stream runs
// through a flaw of FFmpeg's can harm nothing of the user's: the kernel's limits
// (ProcessLimits), every capability, a lower priority than the window's, every file but what the
// libraries read (FileAccessRules), and every system call that starts a program or a process,
// reaches another process or opens a socket other than an internet one (SyscallFilter). A
// mechanism the kernel lacks is reported once on standard error and the rest still held.
//
// In two steps, with what has to be reached before the filter in between (the sound server's
// socket): enter() while the program has one thread, seal() before the stream is opened.
namespace Confinement {

// The nice value added to the program's priority: below the window's, whose frames it feeds.
constexpr int kNiceness = 10;

// Closes every descriptor but the standard ones and `keep`, sets the limits, drops the
// capabilities, lowers the priority and closes the files. False (with the reason) when a limit
// could not be set; the program then does not run.
bool enter(int keep, QString* error);

// Loads the system call filter, on every thread of the program.
void seal();

} // namespace Confinement
