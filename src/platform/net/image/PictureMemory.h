#pragma once

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// The memory the pictures of one downloader may hold together: every download in flight (what
// its reply holds so far) and every decode on a thread (its bytes and what its decoder
// allocates), whatever host or format they come from. Downloads take their share on the main
// thread, a little to start and more as their bytes come, and wait when there is no room; a
// decode takes its share on its decoding thread, waiting there until room is made, and comes
// before the downloads waiting to start, so that a steady stream of small pictures never keeps a
// large one waiting for ever. What no decode and no download holds is released as soon as the
// memory is given back.
//
// No wait can last: downloads under way end (their owner gives room only where each of them
// still can) and give their share back, a decode on a thread needs no more than the whole budget
// (a larger one is refused before it waits), and no new download starts while a decode waits.
class PictureMemory
{
public:
    explicit PictureMemory(qint64 budget);

    qint64 budget() const { return m_budget; }
    void setBudget(qint64 bytes);
    qint64 held() const;
    // Decodes waiting for room now.
    int waiting() const;

    // Takes `bytes` when they fit beside what is held and no decode is waiting; false otherwise.
    bool tryTake(qint64 bytes);
    // Takes `bytes` when they fit beside what is held, whether a decode waits or not: for a
    // download under way, which a waiting decode must not stop short of its end.
    bool tryGrow(qint64 bytes);
    // Takes `bytes` once they fit, waiting on the calling thread; false, having taken nothing, once
    // `stop` is set. `bytes` must not pass the budget.
    bool take(qint64 bytes, const std::atomic<bool>* stop);
    void give(qint64 bytes);

    // Called whenever room may have been made (memory given back, a decode done waiting), on the
    // thread that made it and under the budget's lock: it must only post work to the owner, which
    // starts what waits in line. Set empty before the owner goes.
    void setGivenBack(std::function<void()> givenBack);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_room;
    std::atomic<qint64> m_budget;
    qint64 m_held = 0;
    int m_waiting = 0;
    std::function<void()> m_givenBack;
};
