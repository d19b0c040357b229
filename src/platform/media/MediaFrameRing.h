#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>

class SharedPages;

// The application's read-only view of a picture ring a media program writes (MediaMessage's
// layout), from which each picture is shown without a copy. The mapping stays as long as the
// ring or a picture made from it is held.
class MediaFrameRing
{
public:
    // The ring of `slotCount` pictures of `width` × `height` in `fd`; null (with the reason) when the
    // sizes are out of bounds or the memory is not sealed memory holding them. The descriptor
    // stays the caller's.
    static std::unique_ptr<MediaFrameRing> map(int fd, uint32_t width, uint32_t height, uint32_t slotCount, QString* error);

    uint32_t slotCount() const { return m_slots; }
    // The picture in `slot` (null past slotCount()), read-only; `released` runs once the last copy of
    // the picture is gone.
    QImage picture(uint32_t slot, std::function<void()> released) const;

private:
    MediaFrameRing(std::shared_ptr<SharedPages> pages, uint32_t width, uint32_t height, uint32_t slotCount);

    std::shared_ptr<SharedPages> m_pages;
    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_slots;
};
