#pragma once

#include "platform/media/MediaMessage.h"

#include <QString>

#include <cstdint>

// What the media program takes from the kernel before it opens anything: its memory, the size of
// a file it makes, no core dump, no privilege gained by what it runs, few file descriptors, and
// its end with the application's. Hostile streams meet FFmpeg here, and whatever they make of it stays inside.
namespace ProcessLimits {

// The address space the program may take: every mapping counts (its code, the libraries, each
// thread's stack, the pictures' ring), not only the memory it touches.
constexpr uint64_t kAddressSpace = 1024ull * 1024 * 1024;
// Descriptors: the socket to the application, the connections of a playlist and its segments,
// the pictures' rings while they are handed over, the run loop's own.
constexpr uint64_t kFileDescriptors = 64;
// The largest file the program may make or grow: the memory of a picture ring (two pictures of the
// largest size), made in memory it shares with the application. Shared memory that is not mapped
// counts in no address space; each piece of it is held to this size and their number to the
// descriptors.
constexpr uint64_t kFileSize = 2ull * MediaMessage::kMaxFrameSide * MediaMessage::kMaxFrameSide * MediaMessage::kBytesPerPixel;

// Closes every descriptor but the standard ones and `keep`, and sets the limits; false (with the
// reason) when one could not be set.
bool apply(int keep, QString* error);

} // namespace ProcessLimits
