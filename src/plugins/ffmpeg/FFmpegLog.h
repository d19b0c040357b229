#pragma once

#include <chrono>

// FFmpeg's own log in the media program. What FFmpeg writes repeats what a stream chose (a
// playlist's addresses, a server's words), so every line goes through the log's escaping
// (LogText) like any other server text, and a stream that makes FFmpeg complain on every packet
// gets kLinesPerSecond lines a second at most: the rest are counted and the count is said once
// their second is over.
class FFmpegLog
{
public:
    static constexpr int kLinesPerSecond = 5;
    static constexpr std::chrono::seconds kWindow{ 1 };

    // Takes FFmpeg's log over, for lines at FFmpeg's log level or more severe.
    static void install();
    // Says how many lines were left out, once their second is over; from the program's main
    // thread, so that the count comes even when FFmpeg falls silent.
    static void flush();
};
