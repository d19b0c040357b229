#pragma once

#include "platform/media/MediaChannel.h"
#include "platform/media/MediaMessage.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A media program's messages, taken off the socket by a thread of their own as they come, for the
// GUI thread to take in order when it can. A picture the GUI thread has not taken yet is replaced
// by a newer one and its slot given back to the program at once: a GUI thread held for a while
// (a long layout, a busy machine) then finds the picture due now, not the pictures that fell due
// while it was held, and the program never waits for slots that only wait in the socket.
//
// Only pictures are replaced; every other message waits whole, in order, and the inbox holds
// kMostWaiting of them at most: past that it stops reading, and the program's sends wait.
class MediaInbox
{
public:
    static constexpr size_t kMostWaiting = 256;

    struct Item
    {
        // Nothing: none waits. Closed and Malformed come last: nothing is read after them.
        MediaChannel::Read read = MediaChannel::Read::Nothing;
        MediaMessage message;
        // A descriptor that came with the message; the taker's to close.
        int fd = -1;
    };

    // `arrived` is called on the reading thread whenever an item waits where none did.
    MediaInbox(std::shared_ptr<MediaChannel> channel, std::function<void()> arrived);
    // Ends the reading and waits for its thread; what was not taken is dropped. Not from `arrived`.
    ~MediaInbox();
    MediaInbox(const MediaInbox&) = delete;
    MediaInbox& operator=(const MediaInbox&) = delete;

    // The next item in the order read, or one of Read::Nothing.
    Item take();

private:
    void stop();
    void run();
    bool waitForRoom();
    // False once nothing more is to be read.
    bool readOne();
    void put(Item item);

    const std::shared_ptr<MediaChannel> m_channel;
    const std::function<void()> m_arrived;
    // Wakes the reading thread out of its wait on the socket to stop.
    int m_wake = -1;
    std::mutex m_mutex;
    std::condition_variable m_taken;
    std::deque<Item> m_items;
    bool m_stopping = false;
    std::thread m_thread;
};
