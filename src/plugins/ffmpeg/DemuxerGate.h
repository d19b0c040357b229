#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <map>
#include <string>
#include <vector>

struct AVDictionary;
struct AVFormatContext;
struct AVIOContext;

// Stands between the demuxer and every address it opens, the stream's own and what a playlist
// names: refuses whatever StreamAddressPolicy refuses, and reads every opened address's bytes as
// they come (the reading context's own read, which it takes over; everything else about the
// context stays FFmpeg's).
//
// - It watches the first media segment. FFmpeg's HLS demuxer skips a segment that fails to open or
//   breaks off and plays on; that is kept for every later segment, but a stream whose very first
//   segment fails is reported as failed.
// - It counts the bytes read through every address.
// - It watches the playlists (what starts with "#EXTM3U"). FFmpeg's HLS demuxer ends a stream as
//   if it had ended when it cannot read a playlist again (a reload refused, cut off or given up
//   midway for want of memory); the gate tells that apart from a stream that played to its end.
//
// What the demuxer allocates for what a stream declares is not predicted here: the media program
// runs under the kernel's memory limit (ProcessLimits), and a stream that needs more ends there.
//
// Used on the demuxer's thread only; it must outlive the format context it is installed in.
class DemuxerGate
{
public:
    DemuxerGate() = default;
    DemuxerGate(const DemuxerGate&) = delete;
    DemuxerGate& operator=(const DemuxerGate&) = delete;

    // Takes over the context's opening and closing of addresses; from the thread that reads it.
    void install(AVFormatContext* context);

    // The first media segment could not be opened or broke off before its end.
    bool firstSegmentFailed() const { return m_firstFailed; }

    // Bytes read so far through everything the context opened.
    int64_t bytesRead() const;

    // The last loading of a playlist failed: it could not be opened, did not begin as a playlist,
    // or was let go before it was read to its end.
    bool playlistFailed() const;

private:
    // One address open for reading, as FFmpeg opened it, and what the gate keeps of it.
    struct Reading
    {
        AVIOContext* context = nullptr;
        void* opaque = nullptr;
        int (*read)(void*, uint8_t*, int) = nullptr;
        bool first = false;
        int64_t bytes = 0;
        std::string address;
        // The first bytes, until there are enough to tell a playlist.
        std::string head;
        // Read as a playlist: its address was one before, or its bytes begin as one.
        bool playlist = false;
        bool atEnd = false;
    };

    static int open(AVFormatContext* context, AVIOContext** pb, const char* url, int flags, AVDictionary** options);
    static int close(AVFormatContext* context, AVIOContext* pb);
    static int read(void* opaque, uint8_t* buffer, int size);
    void take(AVIOContext* pb, bool first, const char* url);
    void sawBytes(Reading& reading, const uint8_t* bytes, int size);
    // How the loading of a playlist ended: read whole, or not.
    void playlistLoaded(const Reading& reading);
    void forget(AVIOContext* pb);
    Reading* readingOf(void* opaque);

    int (*m_defaultOpen)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) = nullptr;
    int (*m_defaultClose)(AVFormatContext*, AVIOContext*) = nullptr;
    bool m_firstPending = true;
    std::vector<std::unique_ptr<Reading>> m_reading;
    // What the addresses already closed read.
    int64_t m_closedBytes = 0;
    std::atomic<bool> m_firstFailed{ false };
    // The addresses read as playlists so far, and whether the last loading of each failed.
    std::map<std::string, bool> m_playlists;
};
