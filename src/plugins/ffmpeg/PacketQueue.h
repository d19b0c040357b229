#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

struct AVPacket;

// Packets of one stream between the demuxer and that stream's decoder, in their order. Each
// carries the serial of the reading it came from: a seek starts a new serial and empties the
// queue, and a decoder that meets a new serial flushes itself. A null packet marks the end.
class PacketQueue
{
public:
    struct Item
    {
        AVPacket* packet = nullptr; // null: the end of the stream
        int serial = 0;
    };

    PacketQueue() = default;
    PacketQueue(const PacketQueue&) = delete;
    PacketQueue& operator=(const PacketQueue&) = delete;
    ~PacketQueue();

    // Takes the packet over (moved out of `packet`); `seconds` is its time, or a negative number.
    void put(AVPacket* packet, int serial, double seconds);
    void putEnd(int serial);
    // Empties the queue.
    void flush();
    // Waits at most `waitMs` for an item; false when none came or the queue was aborted.
    bool take(Item& item, int waitMs);
    // Wakes and ends every wait for good.
    void abort();

    int count() const;
    // Seconds between the earliest and the latest timed packet queued.
    double duration() const;
    long long bytes() const;
    bool holdsEnd() const;

private:
    struct Entry
    {
        Item item;
        double seconds;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Entry> m_entries;
    long long m_bytes = 0;
    bool m_aborted = false;
};
