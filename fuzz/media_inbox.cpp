// The messages a media program sends, as the application's inbox takes them off the socket: the
// program plays hostile streams and may be anyone's after them. The input is a run of packets,
// each a length byte and that many bytes. Whatever they are, the inbox hands over every message
// but the pictures a newer one replaced, in the order sent, up to the first packet that is no
// message; the last picture is never replaced, and nothing follows the end.
#include "platform/media/MediaChannel.h"
#include "platform/media/MediaInbox.h"
#include "platform/media/MediaMessage.h"
#include "support/FuzzSupport.h"

#include <QList>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kMostPackets = 512;

struct Sent
{
    QList<MediaMessage> messages;
    // Whether a packet that is no message ended what is read.
    bool malformed = false;
};

// What the inbox should read of `packets`: the messages up to the first packet that is no message.
Sent expected(const QList<QByteArray>& packets)
{
    Sent sent;
    for (const QByteArray& packet : packets) {
        const std::optional<MediaMessage> message = MediaMessage::decode(packet);
        if (!message) {
            sent.malformed = true;
            break;
        }
        sent.messages << *message;
    }
    return sent;
}

bool isFrame(const MediaMessage& message) { return message.type == MediaMessage::Frame; }

class Taker
{
public:
    explicit Taker(std::shared_ptr<MediaChannel> channel)
        : m_inbox(std::move(channel), [this] {
            std::lock_guard lock(m_mutex);
            m_arrived = true;
            m_wake.notify_all();
        })
    {
    }

    // The next item, waiting for one while none waits.
    MediaInbox::Item next()
    {
        for (;;) {
            MediaInbox::Item item = m_inbox.take();
            if (item.read != MediaChannel::Read::Nothing)
                return item;
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_arrived; });
            m_arrived = false;
        }
    }

    MediaInbox::Item tryNext() { return m_inbox.take(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_arrived = false;
    MediaInbox m_inbox;
};

void check(const Sent& sent, const QList<MediaMessage>& taken, MediaChannel::Read end)
{
    if (end != (sent.malformed ? MediaChannel::Read::Malformed : MediaChannel::Read::Closed))
        FuzzSupport::fail("the inbox ended otherwise than the packets did");
    qsizetype at = 0;
    for (qsizetype i = 0; i < sent.messages.size(); ++i) {
        const MediaMessage& message = sent.messages[i];
        if (at < taken.size() && taken[at].encode() == message.encode()) {
            ++at;
            continue;
        }
        if (!isFrame(message))
            FuzzSupport::fail("a message other than a picture was not handed over in its place");
        bool newer = false;
        for (qsizetype later = i + 1; later < sent.messages.size() && !newer; ++later)
            newer = isFrame(sent.messages[later]) && sent.messages[later].serial > message.serial;
        if (!newer)
            FuzzSupport::fail("a picture no newer one followed was not handed over");
    }
    if (at != taken.size())
        FuzzSupport::fail("the inbox handed over a message that was not sent");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input input(data, size);
    QList<QByteArray> packets;
    while (!input.atEnd() && packets.size() < kMostPackets) {
        const int length = input.takeByte();
        QByteArray packet;
        for (int i = 0; i < length && !input.atEnd(); ++i)
            packet.append(char(input.takeByte()));
        // An empty packet reads as the end of the connection: the end is the close below.
        if (!packet.isEmpty())
            packets << packet;
    }

    int ends[2];
    if (!MediaChannel::makePair(ends))
        FuzzSupport::fail("no socket pair");
    MediaChannel program(ends[1]);
    const auto sendAt = [&](qsizetype i) {
        return ::send(program.fd(), packets[i].constData(), size_t(packets[i].size()), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0;
    };
    // What fits in the socket is sent before the inbox reads, so that it finds pictures waiting
    // one after another, as after a GUI thread held.
    qsizetype sent = 0;
    while (sent < packets.size() && sendAt(sent))
        ++sent;
    auto channel = std::make_shared<MediaChannel>(ends[0]);
    Taker taker(channel);
    QList<MediaMessage> taken;
    std::optional<MediaChannel::Read> end;
    const auto keep = [&](MediaInbox::Item item) {
        if (item.fd >= 0)
            ::close(item.fd);
        if (item.read == MediaChannel::Read::Nothing)
            return;
        if (end)
            FuzzSupport::fail("something was handed over after the end");
        if (item.read == MediaChannel::Read::Message)
            taken << item.message;
        else
            end = item.read;
    };
    // A full socket is an inbox holding all it may: what it holds is taken meanwhile. Once it read
    // a packet that is no message it reads nothing more, and nothing more is sent.
    while (sent < packets.size() && !end) {
        if (sendAt(sent))
            ++sent;
        else if (errno == EAGAIN || errno == EWOULDBLOCK)
            keep(taker.tryNext());
        else
            FuzzSupport::fail("the inbox's end of the socket went away");
    }
    ::shutdown(program.fd(), SHUT_WR);
    // Taken once the inbox has read the socket to its end (or holds all it may, or stopped at a
    // packet that is no message), so that what replaces what does not hang on the taker's pace.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    char peeked;
    while (::recv(channel->fd(), &peeked, 1, MSG_PEEK | MSG_DONTWAIT) > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    while (!end)
        keep(taker.next());
    check(expected(packets), taken, *end);
    return 0;
}
