/*
 * A bounded handoff of pictures between two threads: one mutex guards the deque and its byte
 * total, and put, take, flush and abort each notify every waiter on the one condition variable.
 * Each waiter then rechecks its own condition, so the decoder waits for room and the viewer waits
 * for a picture.
 */
#include "PictureQueue.h"

#include <algorithm>
#include <chrono>

// A count of 0 or less becomes 1.
PictureQueue::PictureQueue(int maxPictures, qint64 maxBytes)
    : m_maxPictures(size_t(std::max(1, maxPictures)))
    , m_maxBytes(maxBytes)
{
}

bool PictureQueue::hasRoomFor(const Picture& picture) const
{
    // An empty queue always has room, so a picture larger than m_maxBytes still passes alone once
    // the queue drains instead of waiting forever.
    return m_pictures.empty() || (m_pictures.size() < m_maxPictures && m_bytes + picture.image.sizeInBytes() <= m_maxBytes);
}

bool PictureQueue::put(const Picture& picture, int waitMs)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return m_aborted || hasRoomFor(picture); });
    // wait_for also returns on timeout, so the condition is tested again here.
    if (m_aborted || !hasRoomFor(picture))
        return false;
    m_bytes += picture.image.sizeInBytes();
    m_pictures.push_back(picture);
    m_changed.notify_all();
    return true;
}

bool PictureQueue::take(Picture& picture, int waitMs)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return m_aborted || !m_pictures.empty(); });
    if (m_aborted || m_pictures.empty())
        return false;
    picture = std::move(m_pictures.front());
    m_pictures.pop_front();
    m_bytes -= picture.image.sizeInBytes();
    m_changed.notify_all();
    return true;
}

double PictureQueue::nextTime(int serial)
{
    std::lock_guard lock(m_mutex);
    // A null image is the end marker, which has no time to wait for.
    if (m_pictures.empty() || m_pictures.front().image.isNull() || m_pictures.front().serial != serial)
        return -1;
    return m_pictures.front().time;
}

void PictureQueue::flush()
{
    std::lock_guard lock(m_mutex);
    m_pictures.clear();
    m_bytes = 0;
    m_changed.notify_all();
}

void PictureQueue::abort()
{
    std::lock_guard lock(m_mutex);
    m_aborted = true;
    m_changed.notify_all();
}
