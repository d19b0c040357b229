/*
 * Keeps one count of bytes held against a budget, guarded by one mutex. tryTake, tryGrow and take
 * add to the count, and give subtracts from it and wakes the waiters. The given-back callback
 * tells the owner that room may now exist.
 */
#include "platform/net/image/PictureMemory.h"

#include <chrono>

namespace {

// How often a waiting decode looks whether it was stopped.
constexpr auto kStopCheck = std::chrono::milliseconds(20);

} // namespace

PictureMemory::PictureMemory(qint64 budget)
    : m_budget(budget)
{
}

void PictureMemory::setBudget(qint64 bytes)
{
    m_budget = bytes;
    m_room.notify_all();
}

qint64 PictureMemory::held() const
{
    const std::lock_guard lock(m_mutex);
    return m_held;
}

int PictureMemory::waiting() const
{
    const std::lock_guard lock(m_mutex);
    return m_waiting;
}

bool PictureMemory::tryTake(qint64 bytes)
{
    const std::lock_guard lock(m_mutex);
    // With a budget of 100, 90 held and a decode waiting for 20, a take of 5 still fails even
    // though it fits, so the waiting decode is served first.
    if (m_waiting > 0 || m_held + bytes > m_budget)
        return false;
    m_held += bytes;
    return true;
}

bool PictureMemory::tryGrow(qint64 bytes)
{
    const std::lock_guard lock(m_mutex);
    if (m_held + bytes > m_budget)
        return false;
    m_held += bytes;
    return true;
}

bool PictureMemory::take(qint64 bytes, const std::atomic<bool>* stop)
{
    std::unique_lock lock(m_mutex);
    ++m_waiting;
    bool taken = false;
    for (;;) {
        if (m_held + bytes <= m_budget) {
            m_held += bytes;
            taken = true;
            break;
        }
        // A stopped decode leaves having taken nothing, so its caller has nothing to give back.
        if (stop && stop->load())
            break;
        // Setting `stop` wakes nobody, so the wait is cut into slices and the flag is checked at
        // least every kStopCheck.
        m_room.wait_for(lock, kStopCheck);
    }
    // The count drops whether or not the bytes were taken, which lets tryTake succeed again.
    --m_waiting;
    // Downloads held back while this decode waited may start in the room left.
    if (m_givenBack)
        m_givenBack();
    return taken;
}

void PictureMemory::give(qint64 bytes)
{
    const std::lock_guard lock(m_mutex);
    // Callers give back exactly what they took, or the count drifts from what is really held.
    m_held -= bytes;
    m_room.notify_all();
    if (m_givenBack)
        m_givenBack();
}

void PictureMemory::setGivenBack(std::function<void()> givenBack)
{
    const std::lock_guard lock(m_mutex);
    m_givenBack = std::move(givenBack);
}
