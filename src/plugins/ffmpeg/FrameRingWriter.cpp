/*
 * Writes pictures into a ring of sealed shared memory. remake builds a ring for one picture size,
 * hands back its descriptor and gives the ring a new number. write copies a picture into a free
 * slot and marks it held. release frees a slot once the application lets go of it. m_mutex guards
 * the held flags, and m_released wakes a write that is waiting for a slot.
 */
#include "FrameRingWriter.h"

#include "platform/media/MediaMessage.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A ring holds this much at most, and never fewer than two pictures: one on screen, one on its
// way.
constexpr size_t kRingBytes = 48 * 1024 * 1024;

} // namespace

FrameRingWriter::~FrameRingWriter() { unmap(); }

void FrameRingWriter::unmap()
{
    if (m_memory)
        ::munmap(m_memory, m_bytes);
    m_memory = nullptr;
    m_bytes = 0;
}

bool FrameRingWriter::fits(const QImage& image) const
{
    return m_memory && uint32_t(image.width()) == m_width && uint32_t(image.height()) == m_height;
}

bool FrameRingWriter::remake(const QImage& image, int* fd)
{
    *fd = -1;
    if (image.width() <= 0 || image.height() <= 0 || uint32_t(image.width()) > MediaMessage::kMaxFrameSide
        || uint32_t(image.height()) > MediaMessage::kMaxFrameSide)
        return false;
    const size_t picture = size_t(image.width()) * image.height() * MediaMessage::kBytesPerPixel;
    // The slot count is kRingBytes divided by one picture's bytes, kept between 2 and
    // kMaxRingSlots: a 16 MiB picture gets 3 slots, and a 30 MiB one gets 1, raised to 2.
    const uint32_t slotCount = uint32_t(std::clamp<size_t>(kRingBytes / picture, 2, MediaMessage::kMaxRingSlots));
    const size_t bytes = picture * slotCount;
    const int memory = ::memfd_create("mirelo-pictures", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (memory < 0)
        return false;
    void* mapped = MAP_FAILED;
    // The size is set before sealing, because the shrink and grow seals forbid a later ftruncate;
    // F_SEAL_SEAL stops anyone from changing the seals afterwards.
    if (::ftruncate(memory, off_t(bytes)) == 0 && ::fcntl(memory, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) == 0)
        mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
    if (mapped == MAP_FAILED) {
        ::close(memory);
        return false;
    }
    // The old ring is unmapped only once the new one is mapped, so a failure above leaves the
    // current ring in use.
    std::lock_guard lock(m_mutex);
    unmap();
    m_memory = static_cast<unsigned char*>(mapped);
    m_bytes = bytes;
    // The new number lets release tell slots of a replaced ring apart from this one's.
    ++m_ring;
    m_width = uint32_t(image.width());
    m_height = uint32_t(image.height());
    m_slots = slotCount;
    m_held.assign(slotCount, false);
    *fd = memory;
    return true;
}

int FrameRingWriter::write(const QImage& image, std::chrono::milliseconds wait)
{
    if (!fits(image))
        return -1;
    int slot = -1;
    {
        std::unique_lock lock(m_mutex);
        // On timeout the predicate is false, and the find below returns -1 for the caller.
        m_released.wait_for(lock, wait, [&] { return std::find(m_held.begin(), m_held.end(), false) != m_held.end(); });
        const auto free = std::find(m_held.begin(), m_held.end(), false);
        if (free == m_held.end())
            return -1;
        slot = int(free - m_held.begin());
        *free = true;
    }
    // The ring holds RGB32 rows, so other formats are converted before copying.
    const QImage picture = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const size_t row = size_t(m_width) * MediaMessage::kBytesPerPixel;
    // Slot s starts s whole pictures into the memory.
    unsigned char* to = m_memory + size_t(slot) * row * m_height;
    for (uint32_t y = 0; y < m_height; ++y)
        std::memcpy(to + y * row, picture.constScanLine(int(y)), row);
    return slot;
}

void FrameRingWriter::release(uint32_t ring, uint32_t slot)
{
    std::lock_guard lock(m_mutex);
    // Releases for an older ring, or for a slot past this ring's count, change nothing.
    if (ring != m_ring || slot >= m_held.size())
        return;
    m_held[slot] = false;
    m_released.notify_all();
}
