#include "DemuxerGate.h"

#include "StreamAddressPolicy.h"

#include <algorithm>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

void DemuxerGate::install(AVFormatContext* context)
{
    m_defaultOpen = context->io_open;
    m_defaultClose = context->io_close2;
    context->opaque = this;
    context->io_open = &DemuxerGate::open;
    context->io_close2 = &DemuxerGate::close;
}

int DemuxerGate::open(AVFormatContext* context, AVIOContext** pb, const char* url, int flags, AVDictionary** options)
{
    auto* gate = static_cast<DemuxerGate*>(context->opaque);
    const bool topLevel = pb == &context->pb;
    const bool media = !topLevel && !StreamAddressPolicy::isPlaylist(url);
    const bool first = media && gate->m_firstPending;
    if (first)
        gate->m_firstPending = false;
    if (!StreamAddressPolicy::allows(url)) {
        av_log(context, AV_LOG_ERROR, "refused to open an address that is not on the web\n");
        if (first)
            gate->m_firstFailed = true;
        return AVERROR(EPERM);
    }
    const int opened = gate->m_defaultOpen(context, pb, url, flags, options);
    if (opened >= 0 && *pb)
        gate->m_reading.push_back(*pb);
    if (!first)
        return opened;
    if (opened < 0) {
        gate->m_firstFailed = true;
        return opened;
    }
    // Read the first segment through a context of ours, which sees a read break off.
    constexpr int kBufferSize = 32768;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    AVIOContext* watch = buffer ? avio_alloc_context(buffer, kBufferSize, 0, gate, &DemuxerGate::read, nullptr, &DemuxerGate::seek) : nullptr;
    if (!watch) {
        av_free(buffer);
        return opened;
    }
    watch->seekable = (*pb)->seekable;
    gate->m_inner = *pb;
    gate->m_watch = watch;
    *pb = watch;
    return opened;
}

int DemuxerGate::close(AVFormatContext* context, AVIOContext* pb)
{
    auto* gate = static_cast<DemuxerGate*>(context->opaque);
    if (pb && pb == gate->m_watch) {
        AVIOContext* inner = gate->m_inner;
        gate->m_watch = nullptr;
        gate->m_inner = nullptr;
        av_freep(&pb->buffer);
        avio_context_free(&pb);
        pb = inner;
    }
    gate->forget(pb);
    return gate->m_defaultClose(context, pb);
}

void DemuxerGate::forget(AVIOContext* pb)
{
    const auto found = std::find(m_reading.begin(), m_reading.end(), pb);
    if (found == m_reading.end())
        return;
    m_closedBytes += pb->bytes_read;
    m_reading.erase(found);
}

int64_t DemuxerGate::bytesRead() const
{
    int64_t total = m_closedBytes;
    for (const AVIOContext* pb : m_reading)
        total += pb->bytes_read;
    return total;
}

int DemuxerGate::read(void* opaque, uint8_t* buffer, int size)
{
    auto* gate = static_cast<DemuxerGate*>(opaque);
    const int got = avio_read_partial(gate->m_inner, buffer, size);
    if (got == 0 || got == AVERROR_EOF)
        return AVERROR_EOF;
    if (got < 0 && got != AVERROR_EXIT)
        gate->m_firstFailed = true;
    return got;
}

int64_t DemuxerGate::seek(void* opaque, int64_t offset, int whence)
{
    auto* gate = static_cast<DemuxerGate*>(opaque);
    if (whence & AVSEEK_SIZE)
        return avio_size(gate->m_inner);
    return avio_seek(gate->m_inner, offset, whence & ~AVSEEK_FORCE);
}
