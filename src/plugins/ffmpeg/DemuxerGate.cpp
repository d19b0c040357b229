#include "DemuxerGate.h"

#include "StreamAddressPolicy.h"

#include <algorithm>
#include <string_view>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// How every playlist begins.
constexpr std::string_view kPlaylistStart = "#EXTM3U";

// The gate of the demuxer reading on this thread: a reading context's own read is handed only
// its opaque pointer, which must stay FFmpeg's.
thread_local DemuxerGate* t_gate = nullptr;

} // namespace

void DemuxerGate::install(AVFormatContext* context)
{
    m_defaultOpen = context->io_open;
    m_defaultClose = context->io_close2;
    context->opaque = this;
    context->io_open = &DemuxerGate::open;
    context->io_close2 = &DemuxerGate::close;
    t_gate = this;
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
    if (opened < 0) {
        if (first)
            gate->m_firstFailed = true;
        // A playlist opened again (a live one's reload) that does not open.
        if (!topLevel && gate->m_playlists.count(url) > 0)
            gate->m_playlists[url] = true;
        return opened;
    }
    if (*pb)
        gate->take(*pb, first, url);
    return opened;
}

void DemuxerGate::take(AVIOContext* pb, bool first, const char* url)
{
    if (!pb->read_packet)
        return;
    auto reading = std::make_unique<Reading>();
    reading->context = pb;
    reading->opaque = pb->opaque;
    reading->read = pb->read_packet;
    reading->first = first;
    reading->address = url ? url : "";
    reading->playlist = m_playlists.count(reading->address) > 0;
    pb->read_packet = &DemuxerGate::read;
    m_reading.push_back(std::move(reading));
}

int DemuxerGate::close(AVFormatContext* context, AVIOContext* pb)
{
    auto* gate = static_cast<DemuxerGate*>(context->opaque);
    gate->forget(pb);
    return gate->m_defaultClose(context, pb);
}

void DemuxerGate::forget(AVIOContext* pb)
{
    const auto found = std::find_if(m_reading.begin(), m_reading.end(), [pb](const auto& reading) { return reading->context == pb; });
    if (found == m_reading.end())
        return;
    const Reading& reading = **found;
    m_closedBytes += reading.bytes;
    if (reading.playlist)
        playlistLoaded(reading);
    // Closed through FFmpeg's own read: nothing reaches the gate once the context is gone.
    pb->read_packet = reading.read;
    m_reading.erase(found);
}

DemuxerGate::Reading* DemuxerGate::readingOf(void* opaque)
{
    for (const auto& reading : m_reading) {
        if (reading->opaque == opaque)
            return reading.get();
    }
    return nullptr;
}

int64_t DemuxerGate::bytesRead() const
{
    int64_t total = m_closedBytes;
    for (const auto& reading : m_reading)
        total += reading->bytes;
    return total;
}

int DemuxerGate::read(void* opaque, uint8_t* buffer, int size)
{
    DemuxerGate* gate = t_gate;
    Reading* reading = gate ? gate->readingOf(opaque) : nullptr;
    if (!reading)
        return AVERROR(EIO);
    const int got = reading->read(opaque, buffer, size);
    if (got > 0) {
        reading->bytes += got;
        gate->sawBytes(*reading, buffer, got);
    } else if (got == 0 || got == AVERROR_EOF) {
        reading->atEnd = true;
    }
    if (reading->first && got < 0 && got != AVERROR_EOF && got != AVERROR_EXIT) {
        // The first segment broke off before its end.
        gate->m_firstFailed = true;
    }
    return got;
}

void DemuxerGate::sawBytes(Reading& reading, const uint8_t* bytes, int size)
{
    if (reading.head.size() >= kPlaylistStart.size())
        return;
    reading.head.append(reinterpret_cast<const char*>(bytes), std::min<size_t>(size_t(size), kPlaylistStart.size() - reading.head.size()));
    if (reading.head == kPlaylistStart) {
        reading.playlist = true;
        m_playlists.emplace(reading.address, false);
    }
}

void DemuxerGate::playlistLoaded(const Reading& reading)
{
    // The demuxer reads a playlist to its end unless it gave up on it, and one that does not
    // begin as a playlist is none (a server's error page in its place).
    m_playlists[reading.address] = !reading.atEnd || reading.head != kPlaylistStart;
}

bool DemuxerGate::playlistFailed() const
{
    return std::any_of(m_playlists.cbegin(), m_playlists.cend(), [](const auto& playlist) { return playlist.second; });
}
