#pragma once

#include "Mp4Charge.h"
#include "PlaylistCharge.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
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
// - It keeps the demuxer's memory budget: what FFmpeg allocates for what a stream declares rather
//   than for what it holds (a playlist's variants and segments, an MP4 file's sample tables) is
//   charged as the declaration passes (PlaylistCharge, Mp4Charge), and the read that would take
//   the charges past kBudget fails instead of reaching the demuxer, as does every read after it.
//
// Used on the demuxer's thread only; it must outlive the format context it is installed in.
class DemuxerGate
{
public:
    static constexpr int64_t kBudget = 64 * 1024 * 1024;

    DemuxerGate() = default;
    DemuxerGate(const DemuxerGate&) = delete;
    DemuxerGate& operator=(const DemuxerGate&) = delete;

    // Takes over the context's opening and closing of addresses; from the thread that reads it.
    void install(AVFormatContext* context);

    // The first media segment could not be opened or broke off before its end.
    bool firstSegmentFailed() const { return m_firstFailed; }
    // A read was refused for the budget; for good.
    bool overBudget() const { return m_overBudget; }

    // Bytes read so far through everything the context opened.
    int64_t bytesRead() const;

private:
    // One address open for reading, as FFmpeg opened it, and what the gate keeps of it.
    struct Reading
    {
        AVIOContext* context = nullptr;
        void* opaque = nullptr;
        int (*read)(void*, uint8_t*, int) = nullptr;
        std::string address;
        bool first = false;
        int64_t bytes = 0;
        // Told by the first bytes: a playlist, or anything else (walked as MP4).
        bool told = false;
        std::string lead;
        std::optional<PlaylistCharge> playlist;
        Mp4Charge boxes;
        int64_t charge() const { return playlist ? playlist->charge() : boxes.charge(); }
    };

    static int open(AVFormatContext* context, AVIOContext** pb, const char* url, int flags, AVDictionary** options);
    static int close(AVFormatContext* context, AVIOContext* pb);
    static int read(void* opaque, uint8_t* buffer, int size);
    void take(AVIOContext* pb, const char* url, bool first);
    void forget(AVIOContext* pb);
    Reading* readingOf(void* opaque);
    // Charges what a read brought; false when it takes the charges past the budget.
    bool charge(Reading& reading, int64_t position, const uint8_t* data, int size);
    int64_t charges() const;

    int (*m_defaultOpen)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) = nullptr;
    int (*m_defaultClose)(AVFormatContext*, AVIOContext*) = nullptr;
    bool m_firstPending = true;
    std::vector<std::unique_ptr<Reading>> m_reading;
    // What the addresses already closed read, and what they left charged: a playlist its latest
    // reading (a live playlist read again replaces what the demuxer kept of it), media data all
    // it declared (the demuxer keeps the index of every fragment read).
    int64_t m_closedBytes = 0;
    std::map<std::string, int64_t> m_playlistCharges;
    int64_t m_mediaCharges = 0;
    std::atomic<bool> m_firstFailed{ false };
    std::atomic<bool> m_overBudget{ false };
};
