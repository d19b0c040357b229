#include "platform/media/MediaProcessEngine.h"

#include "platform/media/KilledPrograms.h"
#include "platform/media/MediaChannel.h"
#include "platform/media/MediaFrameRing.h"
#include "platform/media/MediaInbox.h"
#include "platform/media/MediaMessage.h"
#include "platform/media/MediaProgramEnvironment.h"
#include "platform/media/MediaStatusPage.h"
#include "platform/media/SharedPages.h"

#include <QCoreApplication>
#include <QDebug>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {

// How often the status page's beat and the test's demuxer clock are looked at.
constexpr int kWatchMs = 100;
// How long the end of a program that closed its socket may take to be reported.
constexpr int kEndReportMs = 1000;
// Messages read at one turn of the run loop, so that a flood cannot hold the GUI thread.
constexpr int kMessagesPerTurn = 64;
// The longest stream a time may lie in, in seconds: any other value read is no time.
constexpr double kLongestSeconds = 1e7;

bool isTime(double value) { return std::isfinite(value) && value >= 0 && value <= kLongestSeconds; }

// With MIRELO_PLAYER_LOG set, how long after starting the program a step came.
void traceStep(const char* step, std::chrono::steady_clock::time_point since)
{
    static const bool tracing = qEnvironmentVariableIsSet("MIRELO_PLAYER_LOG");
    if (tracing)
        qInfo("player: %s %.1f ms after starting the media program", step,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count());
}

} // namespace

MediaProcessEngine::MediaProcessEngine(const QString& program, const StreamEngineSettings& settings, StreamEngineObserver* observer)
    : m_program(program)
    , m_settings(settings)
    , m_observer(observer)
{
    m_watch.setInterval(kWatchMs);
    connect(&m_watch, &QTimer::timeout, this, &MediaProcessEngine::watch);
}

MediaProcessEngine::MediaProcessEngine(std::shared_ptr<MediaChannel> channel, const StreamEngineSettings& settings, StreamEngineObserver* observer)
    : MediaProcessEngine(QString(), settings, observer)
{
    m_channel = std::move(channel);
}

MediaProcessEngine::~MediaProcessEngine() { shutDown(); }

void MediaProcessEngine::prepare()
{
    if (m_started || m_shutDown)
        return;
    m_started = true;
    if (!m_channel && !startProgram()) {
        QMetaObject::invokeMethod(this, [this] { fail(QStringLiteral("no socket for the media program")); }, Qt::QueuedConnection);
        return;
    }
    // Read off the GUI thread, so that pictures the program sends while the GUI thread is held
    // replace each other as they come instead of waiting in the socket.
    m_inbox = std::make_unique<MediaInbox>(m_channel, [this] { QMetaObject::invokeMethod(this, &MediaProcessEngine::readMessages, Qt::QueuedConnection); });
    m_startedAt = Clock::now();
    m_lastBeatAt = m_startedAt;
    m_progressAt = progressNow();
    m_watch.start();

    MediaMessage open(MediaMessage::Open);
    open.text = m_settings.address;
    for (auto it = m_settings.formatOptions.cbegin(); it != m_settings.formatOptions.cend(); ++it)
        open.options.append({ it.key(), it.value() });
    for (auto it = m_settings.playerOptions.cbegin(); it != m_settings.playerOptions.cend(); ++it)
        open.options.append({ QStringLiteral("player:") + it.key(), it.value() });
    // The size first: the program converts the first picture at it.
    sendViewSize();
    send(open);
    watch();
}

bool MediaProcessEngine::startProgram()
{
    int ends[2];
    if (!MediaChannel::makePair(ends))
        return false;
    m_channel = std::make_shared<MediaChannel>(ends[0]);
    const int programEnd = ends[1];
    // The application's child: one still running when it quits is killed and reaped with it.
    m_process = new QProcess(QCoreApplication::instance());
    m_process->setProgram(m_program);
    m_process->setArguments({ QStringLiteral("--channel"), QString::number(programEnd) });
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setProcessEnvironment(MediaProgramEnvironment::of(QProcessEnvironment::systemEnvironment()));
    // Between fork and exec: the program's end of the socket is the one descriptor of ours it keeps.
    m_process->setChildProcessModifier([programEnd] { ::fcntl(programEnd, F_SETFD, 0); });
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) { processEnded(code, int(status)); });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(QStringLiteral("the media program cannot be started: ") + m_process->errorString());
    });
    m_process->start();
    ::close(programEnd);
    return true;
}

void MediaProcessEngine::play()
{
    // A play after a pause has the whole deadline to show the stream moving again; one asked for
    // while the stream opens changes nothing of the deadline of its opening.
    if (m_paused && m_prepared)
        m_progressAt = progressNow();
    m_paused = false;
    m_frozenValid = false;
    send(MediaMessage(MediaMessage::Play));
}

void MediaProcessEngine::pause()
{
    if (!m_paused) {
        // The program's clock stops a moment later, when the command reaches it: the time asked
        // for while paused is the one the application paused at.
        m_frozen = pageValue(true);
        m_frozenValid = true;
    }
    m_paused = true;
    send(MediaMessage(MediaMessage::Pause));
}

quint64 MediaProcessEngine::seek(double seconds)
{
    MediaMessage message(MediaMessage::Seek);
    message.number = seconds;
    send(message);
    ++m_seeksUnanswered;
    m_progressAt = progressNow();
    return m_lastSerial;
}

void MediaProcessEngine::framePainted(quint64 serial)
{
    MediaMessage message(MediaMessage::Painted);
    message.serial = serial;
    send(message);
}

void MediaProcessEngine::setViewSize(int width, int height)
{
    if (width <= 0 || height <= 0 || (width == m_viewWidth && height == m_viewHeight))
        return;
    m_viewWidth = width;
    m_viewHeight = height;
    if (m_started)
        sendViewSize();
}

void MediaProcessEngine::sendViewSize()
{
    if (m_viewWidth <= 0)
        return;
    MediaMessage message(MediaMessage::ViewSize);
    message.width = uint32_t(m_viewWidth);
    message.height = uint32_t(m_viewHeight);
    send(message);
}

void MediaProcessEngine::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_watch.stop();
    m_inbox.reset();
    endProcess();
    if (m_channel)
        m_channel->close();
    m_channel.reset();
}

void MediaProcessEngine::endProcess()
{
    if (!m_process)
        return;
    QProcess* process = std::exchange(m_process, nullptr);
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // Killed, not asked: a program busy with a hostile stream may not read a request.
    KilledPrograms::shared()->take(process);
}

const MediaStatusPage* MediaProcessEngine::page() const
{
    return m_status ? reinterpret_cast<const MediaStatusPage*>(m_status->data()) : nullptr;
}

double MediaProcessEngine::pageValue(bool time) const
{
    const MediaStatusPage* status = page();
    if (!status)
        return 0;
    const double value = MediaStatusPage::valueOf(time ? status->timeBits.load() : status->bufferedBits.load());
    return isTime(value) ? value : 0;
}

double MediaProcessEngine::currentTime() const { return m_paused && m_frozenValid ? m_frozen : pageValue(true); }

double MediaProcessEngine::bufferedDuration() const { return pageValue(false); }

void MediaProcessEngine::send(const MediaMessage& message)
{
    if (m_shutDown || m_finished || !m_channel)
        return;
    // Never waits: a program whose queue is full has not read for a long while.
    if (!m_channel->send(message, false))
        QMetaObject::invokeMethod(this, [this] { fail(QStringLiteral("the media program takes no more commands")); }, Qt::QueuedConnection);
}

void MediaProcessEngine::readMessages()
{
    for (int i = 0; i < kMessagesPerTurn; ++i) {
        if (!m_inbox || !m_channel || m_finished || m_shutDown)
            return;
        MediaInbox::Item item = m_inbox->take();
        const MediaChannel::Read read = item.read;
        bool understood = true;
        if (read == MediaChannel::Read::Message)
            understood = handle(item.message, item.fd);
        if (item.fd >= 0)
            ::close(item.fd);
        if (read == MediaChannel::Read::Nothing)
            return;
        if (read == MediaChannel::Read::Closed) {
            programClosed();
            return;
        }
        if (read == MediaChannel::Read::Malformed || !understood) {
            fail(QStringLiteral("the media program sent a message out of bounds"));
            return;
        }
    }
    // More may wait: the rest at the next turn, after what else the GUI thread has to do.
    QMetaObject::invokeMethod(this, &MediaProcessEngine::readMessages, Qt::QueuedConnection);
}

bool MediaProcessEngine::handle(MediaMessage& message, int fd)
{
    const bool carriesFd = message.type == MediaMessage::StatusPage || message.type == MediaMessage::FrameRing;
    if (carriesFd != (fd >= 0))
        return false;
    QString error;
    switch (message.type) {
    case MediaMessage::StatusPage:
        if (m_status)
            return false;
        m_status = SharedPages::map(fd, MediaStatusPage::kBytes, &error);
        traceStep("answered", m_startedAt);
        return bool(m_status);
    case MediaMessage::FrameRing:
        if (message.ring <= m_ringId)
            return false;
        m_ring = MediaFrameRing::map(fd, message.width, message.height, message.slotCount, &error);
        m_ringId = message.ring;
        return bool(m_ring);
    case MediaMessage::Frame:
        return handleFrame(message);
    case MediaMessage::Prepared:
        if (!isTime(message.number) || (message.integer != 0 && message.integer != 1))
            return false;
        m_prepared = true;
        m_observer->enginePrepared(message.number, message.integer == 1);
        return true;
    case MediaMessage::LoadState:
        if (message.integer < 0 || message.integer > (StreamEngineObserver::Playable | StreamEngineObserver::Ready | StreamEngineObserver::Stalled))
            return false;
        m_observer->engineLoadState(int(message.integer));
        return true;
    case MediaMessage::SeekAccepted:
        if (m_seeksUnanswered == 0)
            return false;
        --m_seeksUnanswered;
        m_seekFloor = std::max<quint64>(m_seekFloor, message.serial);
        return true;
    case MediaMessage::SeekDone:
        if (!isTime(message.number))
            return false;
        if (m_paused) {
            m_frozen = message.number;
            m_frozenValid = true;
        }
        progressed();
        m_observer->engineSeekDone();
        return true;
    case MediaMessage::Finished:
        if (message.integer != StreamEngineObserver::Ended && message.integer != StreamEngineObserver::Failed)
            return false;
        m_finished = true;
        m_observer->engineFinished(int(message.integer), message.text);
        return true;
    default:
        // A command: never the program's to send.
        return false;
    }
}

bool MediaProcessEngine::handleFrame(const MediaMessage& message)
{
    if (!m_ring || message.ring != m_ringId || message.slot >= m_ring->slotCount() || message.serial <= m_lastSerial || !std::isfinite(message.number))
        return false;
    m_lastSerial = message.serial;
    progressed();
    const std::weak_ptr<MediaChannel> channel = m_channel;
    MediaMessage release(MediaMessage::Release);
    release.ring = message.ring;
    release.slot = message.slot;
    auto released = [channel, release] {
        if (const std::shared_ptr<MediaChannel> open = channel.lock())
            open->send(release, false);
    };
    if (m_seeksUnanswered > 0 || message.serial <= m_seekFloor) {
        // Of the reading a seek ended: never shown, and the program need not wait for its paint.
        released();
        framePainted(message.serial);
        return true;
    }
    if (message.serial == 1)
        traceStep("first frame", m_startedAt);
    m_observer->engineFrame(m_ring->picture(message.slot, released), message.number, message.serial);
    return true;
}

void MediaProcessEngine::watch()
{
    if (m_shutDown || m_finished)
        return;
    readMessages();
    if (m_shutDown || m_finished || !m_inbox)
        return;
    const auto now = Clock::now();
    if (const MediaStatusPage* status = page()) {
        const uint64_t beat = status->beats.load();
        if (beat != m_lastBeat) {
            m_lastBeat = beat;
            m_lastBeatAt = now;
        }
    }
    if (now - m_lastBeatAt > kAnswerTimeout) {
        fail(QStringLiteral("the media program stopped answering"));
        return;
    }
    checkProgress();
    if (m_finished)
        return;
    if (m_settings.demuxerClock) {
        const int64_t offset = std::chrono::duration_cast<std::chrono::milliseconds>(m_settings.demuxerClock() - Clock::now()).count();
        if (offset != m_sentClockOffset) {
            m_sentClockOffset = offset;
            MediaMessage message(MediaMessage::ClockOffset);
            message.integer = offset;
            send(message);
        }
    }
}

MediaProcessEngine::Clock::time_point MediaProcessEngine::progressNow() const
{
    return m_settings.progressClock ? m_settings.progressClock() : Clock::now();
}

void MediaProcessEngine::progressed()
{
    m_progressAt = progressNow();
    m_moved = true;
}

void MediaProcessEngine::checkProgress()
{
    const double time = pageValue(true);
    if (time != m_progressTime) {
        m_progressTime = time;
        progressed();
    }
    // A prepared stream that is paused owes nothing; one that is opening or playing does.
    if (m_prepared && m_paused)
        return;
    if (progressNow() - m_progressAt < kProgressDeadline)
        return;
    const long long seconds = kProgressDeadline.count();
    fail(m_moved ? QStringLiteral("no picture and no sound for %1 s while playing").arg(seconds)
                 : QStringLiteral("nothing shown within %1 s of opening").arg(seconds));
}

void MediaProcessEngine::programClosed()
{
    m_inbox.reset();
    if (!m_process) {
        fail(QStringLiteral("the media program ended"));
        return;
    }
    // The program's end comes with how it ended (a crash, a kill, the memory limit) a moment
    // later; a program that closed its end and lives on is ended here.
    QTimer::singleShot(kEndReportMs, this, [this] { fail(QStringLiteral("the media program ended")); });
}

void MediaProcessEngine::processEnded(int exitCode, int exitStatus)
{
    if (exitStatus == QProcess::CrashExit)
        fail(QStringLiteral("the media program ended by a signal"));
    else
        fail(QStringLiteral("the media program ended with status %1").arg(exitCode));
}

void MediaProcessEngine::fail(const QString& detail)
{
    if (m_shutDown || m_finished)
        return;
    m_finished = true;
    m_watch.stop();
    endProcess();
    m_observer->engineFinished(StreamEngineObserver::Failed, detail);
}
