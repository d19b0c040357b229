/*
 * A queue of packets between threads. put moves a packet's data into a packet the queue owns, and
 * putEnd appends an end marker (a null packet). take pops the front entry, waiting up to waitMs
 * for one. flush frees everything, and abort makes every take fail. m_bytes sums the sizes of the
 * queued packets.
 */
#include "PacketQueue.h"

extern "C" {
#include <libavcodec/packet.h>
}

#include <chrono>

PacketQueue::~PacketQueue() { flush(); }

void PacketQueue::put(AVPacket* packet, int serial, double seconds)
{
    AVPacket* owned = av_packet_alloc();
    // If allocation fails, nothing is queued and the data stays in `packet`.
    if (!owned)
        return;
    // The caller's packet is left blank and can be reused.
    av_packet_move_ref(owned, packet);
    std::lock_guard lock(m_mutex);
    m_bytes += owned->size;
    m_entries.push_back({ { owned, serial }, seconds });
    m_changed.notify_all();
}

void PacketQueue::putEnd(int serial)
{
    std::lock_guard lock(m_mutex);
    // The marker's -1 keeps it out of duration().
    m_entries.push_back({ { nullptr, serial }, -1 });
    m_changed.notify_all();
}

void PacketQueue::flush()
{
    std::lock_guard lock(m_mutex);
    for (Entry& entry : m_entries)
        av_packet_free(&entry.item.packet);
    m_entries.clear();
    m_bytes = 0;
    m_changed.notify_all();
}

bool PacketQueue::take(Item& item, int waitMs)
{
    std::unique_lock lock(m_mutex);
    // Wakes on abort or on any entry; otherwise it gives up after waitMs.
    m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return m_aborted || !m_entries.empty(); });
    if (m_aborted || m_entries.empty())
        return false;
    // The packet now belongs to the caller.
    item = m_entries.front().item;
    if (item.packet)
        m_bytes -= item.packet->size;
    m_entries.pop_front();
    return true;
}

void PacketQueue::abort()
{
    std::lock_guard lock(m_mutex);
    // Nothing here clears the flag, so every later take returns false.
    m_aborted = true;
    m_changed.notify_all();
}

int PacketQueue::count() const
{
    std::lock_guard lock(m_mutex);
    return int(m_entries.size());
}

double PacketQueue::duration() const
{
    std::lock_guard lock(m_mutex);
    // Decoding order is not time order (B-frames): the span from the earliest to the latest.
    double earliest = -1;
    double latest = -1;
    for (const Entry& entry : m_entries) {
        if (entry.seconds < 0)
            continue;
        if (earliest < 0 || entry.seconds < earliest)
            earliest = entry.seconds;
        if (entry.seconds > latest)
            latest = entry.seconds;
    }
    // For example, entries at 2.0, 1.9 and 2.1 seconds span 0.2.
    return earliest < 0 ? 0 : latest - earliest;
}

long long PacketQueue::bytes() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

bool PacketQueue::holdsEnd() const
{
    std::lock_guard lock(m_mutex);
    // True when the last entry is the end marker.
    return !m_entries.empty() && !m_entries.back().item.packet;
}
