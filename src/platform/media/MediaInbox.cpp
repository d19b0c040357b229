#include "MediaInbox.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

MediaInbox::MediaInbox(std::shared_ptr<MediaChannel> channel, std::function<void()> arrived)
    : m_channel(std::move(channel))
    , m_arrived(std::move(arrived))
    , m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_wake < 0) {
        // Without a way to stop a reading thread there is none: the end is told at once.
        Item closed;
        closed.read = MediaChannel::Read::Closed;
        put(std::move(closed));
        return;
    }
    m_thread = std::thread([this] { run(); });
}

MediaInbox::~MediaInbox()
{
    stop();
    if (m_wake >= 0)
        ::close(m_wake);
}

void MediaInbox::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_taken.notify_all();
    if (m_wake >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
    }
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_mutex);
    for (const Item& item : m_items) {
        if (item.fd >= 0)
            ::close(item.fd);
    }
    m_items.clear();
}

MediaInbox::Item MediaInbox::take()
{
    Item item;
    {
        std::lock_guard lock(m_mutex);
        if (m_items.empty())
            return item;
        item = std::move(m_items.front());
        m_items.pop_front();
    }
    m_taken.notify_all();
    return item;
}

void MediaInbox::run()
{
    while (waitForRoom() && readOne()) {
    }
}

bool MediaInbox::waitForRoom()
{
    std::unique_lock lock(m_mutex);
    m_taken.wait(lock, [this] { return m_stopping || m_items.size() < kMostWaiting; });
    return !m_stopping;
}

bool MediaInbox::readOne()
{
    pollfd watched[2] = { { m_channel->fd(), POLLIN, 0 }, { m_wake, POLLIN, 0 } };
    if (::poll(watched, 2, -1) < 0)
        return errno == EINTR;
    if (watched[1].revents)
        return false;
    Item item;
    item.read = m_channel->read(&item.message, &item.fd);
    if (item.read == MediaChannel::Read::Nothing)
        return true;
    const bool last = item.read != MediaChannel::Read::Message;
    put(std::move(item));
    return !last;
}

void MediaInbox::put(Item item)
{
    bool wasEmpty;
    MediaMessage replaced(MediaMessage::Release);
    bool released = false;
    {
        std::lock_guard lock(m_mutex);
        if (item.read == MediaChannel::Read::Message && item.message.type == MediaMessage::Frame) {
            // A newer picture replaces one not taken yet. Only a newer one: a number given twice
            // is for the taker to refuse.
            const auto older = std::find_if(m_items.rbegin(), m_items.rend(), [&](const Item& waiting) {
                return waiting.read == MediaChannel::Read::Message && waiting.message.type == MediaMessage::Frame
                       && waiting.message.serial < item.message.serial;
            });
            if (older != m_items.rend()) {
                replaced.ring = older->message.ring;
                replaced.slot = older->message.slot;
                released = true;
                m_items.erase(std::next(older).base());
            }
        }
        wasEmpty = m_items.empty();
        m_items.push_back(std::move(item));
    }
    // The program may take its slot back: nothing of the replaced picture is read. A program that
    // reads nothing more is not waited for.
    if (released)
        m_channel->send(replaced, false);
    if (wasEmpty && m_arrived)
        m_arrived();
}
