#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

struct AVDictionary;
struct AVFormatContext;
struct AVIOContext;

// Stands between the demuxer and every address it opens beyond the first (what a playlist names):
// refuses whatever StreamAddressPolicy refuses, and watches the first media segment. FFmpeg's HLS
// demuxer skips a segment that fails to open or breaks off and plays on; that is kept for every
// later segment, but a stream whose very first segment fails is reported as failed. It also
// counts the bytes read through every address opened, the first one included.
//
// Used on the demuxer's thread only; it must outlive the format context it is installed in.
class DemuxerGate
{
public:
    DemuxerGate() = default;
    DemuxerGate(const DemuxerGate&) = delete;
    DemuxerGate& operator=(const DemuxerGate&) = delete;

    // Takes over the context's opening and closing of nested addresses.
    void install(AVFormatContext* context);

    // The first media segment could not be opened or broke off before its end.
    bool firstSegmentFailed() const { return m_firstFailed; }

    // Bytes read so far through everything the context opened. Asked only while the context is
    // open: the first address it opened is closed with it, unseen by the gate.
    int64_t bytesRead() const;

private:
    static int open(AVFormatContext* context, AVIOContext** pb, const char* url, int flags, AVDictionary** options);
    static int close(AVFormatContext* context, AVIOContext* pb);
    static int read(void* opaque, uint8_t* buffer, int size);
    static int64_t seek(void* opaque, int64_t offset, int whence);
    void forget(AVIOContext* pb);

    int (*m_defaultOpen)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) = nullptr;
    int (*m_defaultClose)(AVFormatContext*, AVIOContext*) = nullptr;
    // The first media segment: the demuxer reads it through m_watch, which reads m_inner.
    AVIOContext* m_inner = nullptr;
    AVIOContext* m_watch = nullptr;
    bool m_firstPending = true;
    // Open for reading, as FFmpeg opened them (the first segment's inner context, not ours), and
    // what those already closed read.
    std::vector<AVIOContext*> m_reading;
    int64_t m_closedBytes = 0;
    std::atomic<bool> m_firstFailed{ false };
};
