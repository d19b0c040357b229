/*
 * Maps a ring of pictures shared by a media program and hands out each slot as a QImage that reads
 * the mapped memory in place. Each QImage holds its own reference to the mapping through a
 * HeldPicture, so its pixels stay valid after the ring itself is destroyed.
 */
#include "platform/media/MediaFrameRing.h"

#include "platform/media/MediaMessage.h"
#include "platform/media/SharedPages.h"

namespace {

// What a picture made from the ring holds: the mapping, and what runs when it is let go.
struct HeldPicture
{
    std::shared_ptr<SharedPages> pages;
    std::function<void()> released;
};

// QImage's cleanup hook, run once the last copy of the image is destroyed: the caller's callback
// runs while the mapping is still held, and only then is the reference dropped.
void letGo(void* held)
{
    auto* picture = static_cast<HeldPicture*>(held);
    if (picture->released)
        picture->released();
    delete picture;
}

} // namespace

std::unique_ptr<MediaFrameRing> MediaFrameRing::map(int fd, uint32_t width, uint32_t height, uint32_t slotCount, QString* error)
{
    if (width == 0 || height == 0 || width > MediaMessage::kMaxFrameSide || height > MediaMessage::kMaxFrameSide || slotCount == 0
        || slotCount > MediaMessage::kMaxRingSlots) {
        *error = QStringLiteral("a picture ring of %1 x %2 pixels in %3 slotCount").arg(width).arg(height).arg(slotCount);
        return nullptr;
    }
    // Ring bytes are slots × height × width × 4; the bounds above cap this at 4 × 8192 × 8192 × 4
    // = 1,073,741,824, so the size_t product cannot overflow.
    std::shared_ptr<SharedPages> pages = SharedPages::map(fd, size_t(width) * height * MediaMessage::kBytesPerPixel * slotCount, error);
    if (!pages)
        return nullptr;
    return std::unique_ptr<MediaFrameRing>(new MediaFrameRing(std::move(pages), width, height, slotCount));
}

MediaFrameRing::MediaFrameRing(std::shared_ptr<SharedPages> pages, uint32_t width, uint32_t height, uint32_t slotCount)
    : m_pages(std::move(pages))
    , m_width(width)
    , m_height(height)
    , m_slots(slotCount)
{
}

QImage MediaFrameRing::picture(uint32_t slot, std::function<void()> released) const
{
    if (slot >= m_slots)
        return {};
    const qsizetype stride = qsizetype(m_width) * MediaMessage::kBytesPerPixel;
    // Slots lie back to back and rows carry no padding: at 1920 × 1080 the stride is 7680, and
    // slot 2 starts 2 × 7680 × 1080 = 16,588,800 bytes into the mapping.
    const uchar* pixels = m_pages->data() + size_t(slot) * size_t(stride) * m_height;
    // Read-only: a change to the picture copies it first, never writing into the mapping.
    return QImage(pixels, int(m_width), int(m_height), stride, QImage::Format_RGB32, &letGo, new HeldPicture{ m_pages, std::move(released) });
}
