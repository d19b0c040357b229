#pragma once

#include <QImage>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

// The media program's side of a picture ring (MediaMessage's layout): sealed shared memory the
// application maps read-only. A slot written and handed over is the application's until it
// releases it; the program writes only into free slots. A ring is made for one picture size and
// replaced by a new one (a new number) when the size changes.
//
// Pictures are written from one thread; releases come from another.
class FrameRingWriter
{
public:
    FrameRingWriter() = default;
    ~FrameRingWriter();
    FrameRingWriter(const FrameRingWriter&) = delete;
    FrameRingWriter& operator=(const FrameRingWriter&) = delete;

    bool fits(const QImage& image) const;
    // A new ring for pictures the size of `image`; its memory in `*fd`, the caller's to close
    // once handed over. False when the memory cannot be had.
    bool remake(const QImage& image, int* fd);
    uint32_t ring() const { return m_ring; }
    uint32_t slotCount() const { return m_slots; }
    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }

    // Copies the picture into a free slot, waiting up to `wait` for one; the slot, or -1 when none
    // came free. The slot is the application's from then on.
    int write(const QImage& image, std::chrono::milliseconds wait);
    // The application holds that picture no longer.
    void release(uint32_t ring, uint32_t slot);

private:
    void unmap();

    std::mutex m_mutex;
    std::condition_variable m_released;
    unsigned char* m_memory = nullptr;
    size_t m_bytes = 0;
    uint32_t m_ring = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_slots = 0;
    std::vector<bool> m_held;
};
