#pragma once

#include <atomic>
#include <cstdint>

struct AVDictionary;
struct AVFormatContext;
struct AVIOContext;

// Stands between the demuxer and every address it opens beyond the first (what a playlist names):
// refuses whatever StreamAddressPolicy refuses, and watches the first media segment. FFmpeg's HLS
// demuxer skips a segment that fails to open or breaks off and plays on; that is kept for every
// later segment, but a stream whose very first segment fails is reported as failed.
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

private:
    static int open(AVFormatContext* context, AVIOContext** pb, const char* url, int flags, AVDictionary** options);
    static int close(AVFormatContext* context, AVIOContext* pb);
    static int read(void* opaque, uint8_t* buffer, int size);
    static int64_t seek(void* opaque, int64_t offset, int whence);

    int (*m_defaultOpen)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) = nullptr;
    int (*m_defaultClose)(AVFormatContext*, AVIOContext*) = nullptr;
    // The first media segment: the demuxer reads it through m_watch, which reads m_inner.
    AVIOContext* m_inner = nullptr;
    AVIOContext* m_watch = nullptr;
    bool m_firstPending = true;
    std::atomic<bool> m_firstFailed{ false };
};
