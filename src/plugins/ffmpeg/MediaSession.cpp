#include "MediaSession.h"

#include "FFmpegEngine.h"
#include "FFmpegEngineHandle.h"
#include "FFmpegLog.h"
#include "platform/media/MediaMessage.h"
#include "platform/media/MediaStatusPage.h"

#include <QSocketNotifier>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// How long a picture waits for the application to let go of a slot before it is dropped.
constexpr std::chrono::milliseconds kSlotWait{ 500 };

// Sealed shared memory of `bytes`, mapped for writing; -1 when it cannot be had.
int sealedMemory(const char* name, size_t bytes, void** mapped)
{
    const int memory = ::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (memory < 0)
        return -1;
    *mapped = MAP_FAILED;
    if (::ftruncate(memory, off_t(bytes)) == 0 && ::fcntl(memory, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) == 0)
        *mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
    if (*mapped == MAP_FAILED) {
        ::close(memory);
        return -1;
    }
    return memory;
}

} // namespace

MediaSession::MediaSession(int channelFd)
    : m_channel(channelFd)
{
    m_beat.setInterval(MediaStatusPage::kBeatMs);
    connect(&m_beat, &QTimer::timeout, this, &MediaSession::beat);
}

MediaSession::~MediaSession()
{
    if (m_engine)
        m_engine->shutDown();
}

bool MediaSession::start()
{
    void* mapped = nullptr;
    const int memory = sealedMemory("mirelo-status", MediaStatusPage::kBytes, &mapped);
    if (memory < 0)
        return false;
    m_page = new (mapped) MediaStatusPage;
    const bool sent = m_channel.send(MediaMessage(MediaMessage::StatusPage), true, memory);
    ::close(memory);
    if (!sent)
        return false;
    m_notifier = new QSocketNotifier(m_channel.fd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &MediaSession::readCommands);
    m_beat.start();
    return true;
}

void MediaSession::beat()
{
    if (m_engine) {
        m_page->timeBits = MediaStatusPage::bitsOf(m_engine->currentTime());
        m_page->bufferedBits = MediaStatusPage::bitsOf(m_engine->bufferedDuration());
    }
    ++m_page->beats;
    FFmpegLog::flush();
}

void MediaSession::readCommands()
{
    for (;;) {
        MediaMessage message;
        int fd = -1;
        const MediaChannel::Read read = m_channel.read(&message, &fd);
        if (fd >= 0)
            ::close(fd);
        if (read == MediaChannel::Read::Nothing)
            return;
        if (read != MediaChannel::Read::Message) {
            // The application is gone, or talks nonsense: nothing to play for. Ended at once,
            // with the engine's threads as they are.
            ::_exit(0);
        }
        handle(message);
    }
}

void MediaSession::handle(const MediaMessage& message)
{
    if (message.type == MediaMessage::Open) {
        open(message);
        return;
    }
    if (message.type == MediaMessage::ViewSize) {
        // Fitted inside the largest picture a ring holds, whatever the application says.
        m_viewWidth = int(std::clamp<uint32_t>(message.width, 1, MediaMessage::kMaxFrameSide));
        m_viewHeight = int(std::clamp<uint32_t>(message.height, 1, MediaMessage::kMaxFrameSide));
        if (m_engine)
            m_engine->setViewSize(m_viewWidth, m_viewHeight);
        return;
    }
    if (!m_engine)
        return;
    switch (message.type) {
    case MediaMessage::Play:
        m_engine->play();
        break;
    case MediaMessage::Pause:
        m_engine->pause();
        break;
    case MediaMessage::Seek: {
        std::lock_guard order(m_frameOrder);
        MediaMessage accepted(MediaMessage::SeekAccepted);
        accepted.serial = m_engine->seek(message.number);
        send(accepted);
        break;
    }
    case MediaMessage::Painted:
        m_engine->framePainted(message.serial);
        break;
    case MediaMessage::Release:
        m_ring.release(message.ring, message.slot);
        break;
    case MediaMessage::ClockOffset:
        *m_clockOffsetMs = message.integer;
        break;
    default:
        break;
    }
}

void MediaSession::open(const MediaMessage& message)
{
    if (m_engine)
        return;
    // FFmpeg's own chatter (a segment skipped, a reload) stays out of the log; failures reach it
    // through the player, and FFmpeg's errors escaped and a few a second.
    av_log_set_level(qEnvironmentVariableIsSet("MIRELO_PLAYER_LOG") ? AV_LOG_INFO : AV_LOG_ERROR);
    FFmpegLog::install();
    StreamEngineSettings settings;
    settings.address = message.text;
    const QString playerPrefix = QStringLiteral("player:");
    for (const auto& [name, value] : message.options) {
        if (name.startsWith(playerPrefix))
            settings.playerOptions.insert(name.mid(playerPrefix.size()), value);
        else
            settings.formatOptions.insert(name, value);
    }
    settings.demuxerClock = [offset = m_clockOffsetMs] { return std::chrono::steady_clock::now() + std::chrono::milliseconds(offset->load()); };
    m_engine = std::make_unique<FFmpegEngineHandle>(std::make_shared<FFmpegEngine>(settings, this));
    if (m_viewWidth > 0)
        m_engine->setViewSize(m_viewWidth, m_viewHeight);
    m_engine->prepare();
}

void MediaSession::send(const MediaMessage& message, int fd)
{
    // Waits: a full socket is an application busy for a moment. One that is gone ends the program.
    if (!m_channel.send(message, true, fd))
        ::_exit(0);
}

void MediaSession::enginePrepared(double duration, bool hasVideo)
{
    MediaMessage message(MediaMessage::Prepared);
    message.number = duration;
    message.integer = hasVideo ? 1 : 0;
    send(message);
}

void MediaSession::engineFrame(const QImage& image, double time, quint64 serial)
{
    if (m_ended)
        return;
    if (!m_ring.fits(image)) {
        int memory = -1;
        if (!m_ring.remake(image, &memory)) {
            // A picture that cannot be shown is the stream's failure, not a frame dropped unseen.
            failStream(QStringLiteral("no memory for a ring of %1 x %2 pixel pictures").arg(image.width()).arg(image.height()));
            return;
        }
        MediaMessage ring(MediaMessage::FrameRing);
        ring.ring = m_ring.ring();
        ring.width = m_ring.width();
        ring.height = m_ring.height();
        ring.slotCount = m_ring.slotCount();
        send(ring, memory);
        ::close(memory);
    }
    const int slot = m_ring.write(image, kSlotWait);
    if (slot < 0) {
        // The application holds every slot: this picture is dropped, as one it did not paint.
        m_engine->framePainted(serial);
        return;
    }
    MediaMessage frame(MediaMessage::Frame);
    frame.ring = m_ring.ring();
    frame.slot = uint32_t(slot);
    frame.serial = serial;
    frame.number = time;
    std::lock_guard order(m_frameOrder);
    send(frame);
}

void MediaSession::engineLoadState(int bits)
{
    MediaMessage message(MediaMessage::LoadState);
    message.integer = bits;
    send(message);
}

void MediaSession::engineSeekDone()
{
    MediaMessage message(MediaMessage::SeekDone);
    message.number = m_engine->currentTime();
    send(message);
}

void MediaSession::engineFinished(int reason, const QString& detail)
{
    if (m_ended.exchange(true))
        return;
    MediaMessage message(MediaMessage::Finished);
    message.integer = reason;
    message.text = detail;
    send(message);
}

void MediaSession::failStream(const QString& detail) { engineFinished(StreamEngineObserver::Failed, detail); }
