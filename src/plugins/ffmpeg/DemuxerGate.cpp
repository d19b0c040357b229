#include "DemuxerGate.h"

#include "StreamAddressPolicy.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// The gate of the demuxer reading on this thread: a reading context's own read is handed only
// its opaque pointer, which must stay FFmpeg's.
thread_local DemuxerGate* t_gate = nullptr;

// A playlist begins with this line; the demuxer reads nothing else as one.
constexpr std::string_view kPlaylistStart = "#EXTM3U";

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
    if (gate->m_overBudget)
        return AVERROR(ENOMEM);
    const int opened = gate->m_defaultOpen(context, pb, url, flags, options);
    if (opened < 0) {
        if (first)
            gate->m_firstFailed = true;
        return opened;
    }
    if (*pb)
        gate->take(*pb, url, first);
    return opened;
}

void DemuxerGate::take(AVIOContext* pb, const char* url, bool first)
{
    if (!pb->read_packet)
        return;
    auto reading = std::make_unique<Reading>();
    reading->context = pb;
    reading->opaque = pb->opaque;
    reading->read = pb->read_packet;
    reading->address = url;
    reading->first = first;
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
        m_playlistCharges[reading.address] = reading.charge();
    else
        m_mediaCharges += reading.charge();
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

int64_t DemuxerGate::charges() const
{
    int64_t total = m_mediaCharges;
    for (const auto& [address, charge] : m_playlistCharges)
        total += charge;
    for (const auto& reading : m_reading)
        total += reading->charge();
    return total;
}

bool DemuxerGate::charge(Reading& reading, int64_t position, const uint8_t* data, int size)
{
    if (!reading.told) {
        // What the stream is, told by its first bytes, which may come a few at a time: held back
        // until they tell, then read with the rest.
        const size_t held = reading.lead.size();
        const bool fromStart = position == int64_t(held);
        if (fromStart)
            reading.lead.append(reinterpret_cast<const char*>(data), std::min(kPlaylistStart.size() - held, size_t(size)));
        const std::string_view lead(reading.lead);
        if (fromStart && lead.size() < kPlaylistStart.size() && kPlaylistStart.substr(0, lead.size()) == lead)
            return true;
        reading.told = true;
        const auto* heldBytes = reinterpret_cast<const uint8_t*>(reading.lead.data());
        if (lead == kPlaylistStart) {
            reading.playlist.emplace(int64_t(reading.address.size()));
            reading.playlist->feed(heldBytes, int(held));
        } else {
            reading.boxes.feed(0, heldBytes, int(held));
        }
    }
    if (reading.playlist)
        reading.playlist->feed(data, size);
    else
        reading.boxes.feed(position, data, size);
    return charges() <= kBudget;
}

int DemuxerGate::read(void* opaque, uint8_t* buffer, int size)
{
    DemuxerGate* gate = t_gate;
    Reading* reading = gate ? gate->readingOf(opaque) : nullptr;
    if (!reading)
        return AVERROR(EIO);
    if (gate->m_overBudget)
        return AVERROR(ENOMEM);
    // Where the bytes about to be read lie in the address's stream.
    const int64_t position = reading->context->pos;
    const int got = reading->read(opaque, buffer, size);
    if (got > 0) {
        reading->bytes += got;
        if (!gate->charge(*reading, position, buffer, got)) {
            av_log(nullptr, AV_LOG_ERROR, "what the stream declares would take more memory than the demuxer may hold\n");
            gate->m_overBudget = true;
            return AVERROR(ENOMEM);
        }
    } else if (reading->first && got < 0 && got != AVERROR_EOF && got != AVERROR_EXIT) {
        // The first segment broke off before its end.
        gate->m_firstFailed = true;
    }
    return got;
}
