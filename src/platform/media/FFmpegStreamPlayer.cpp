#include "platform/media/FFmpegStreamPlayer.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MediaProcessEngine.h"
#include "platform/media/StreamEngine.h"
#include "platform/media/StreamEngineLoader.h"
#include "platform/media/StreamPlayerView.h"
#include "platform/net/WebAddress.h"

#include <QDebug>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <utility>

// Takes the engine's news from its threads to the GUI thread. Each call is queued to the player
// with the generation it was sent in, so that news from an engine shut down in the meantime is
// dropped.
class StreamEngineRelay : public StreamEngineObserver
{
public:
    StreamEngineRelay(FFmpegStreamPlayer* player, quint64 generation)
        : m_player(player)
        , m_generation(generation)
    {
    }

    void enginePrepared(double duration, bool hasVideo) override
    {
        post([duration, hasVideo](FFmpegStreamPlayer* player) { player->enginePrepared(duration, hasVideo); });
    }
    void engineFrame(const QImage& image, double, quint64 serial) override
    {
        // The engine calls this the moment it lets the frame go on its clock. The screen takes only
        // the newest frame: one it has not taken yet is replaced (a late frame dropped), so that
        // a screen held for a while finds the frame due then, not a queue of older pictures.
        // Its clock is read now too: how far the frame is from the clock when it goes.
        const auto handedOverAt = std::chrono::steady_clock::now();
        const double clock = m_engine ? m_engine->currentTime() : std::numeric_limits<double>::quiet_NaN();
        bool waiting;
        {
            std::lock_guard lock(m_frameMutex);
            waiting = m_frame.serial != 0;
            m_frame = { image, serial, handedOverAt, clock };
        }
        if (!waiting)
            post([](FFmpegStreamPlayer* player) { player->engineFrame(); });
    }
    void engineLoadState(int bits) override
    {
        post([bits](FFmpegStreamPlayer* player) { player->engineLoadState(bits); });
    }
    void engineSeekDone() override
    {
        post([](FFmpegStreamPlayer* player) { player->engineSeekDone(); });
    }
    void engineFinished(int reason, const QString& detail) override
    {
        post([reason, detail](FFmpegStreamPlayer* player) { player->engineFinished(reason, detail); });
    }

    struct HandedFrame
    {
        QImage image;
        quint64 serial = 0; // 0: none
        std::chrono::steady_clock::time_point handedOverAt;
        double clockAtHandOver = std::numeric_limits<double>::quiet_NaN();
    };

    // The engine this relay reports for; set before it starts its threads.
    void setEngine(StreamEngine* engine) { m_engine = engine; }

    // The newest frame handed over and not taken yet (serial 0 when there is none).
    HandedFrame takeFrame()
    {
        std::lock_guard lock(m_frameMutex);
        return std::exchange(m_frame, {});
    }

private:
    template<typename Call>
    void post(Call call)
    {
        FFmpegStreamPlayer* player = m_player;
        const quint64 generation = m_generation;
        // No call comes once the engine's shutDown() has returned, which the player's end waits
        // for, and a call still queued when the player is destroyed is dropped with it.
        QMetaObject::invokeMethod(
            player,
            [player, generation, call] {
                if (player->m_generation == generation && !player->m_shutDown)
                    call(player);
            },
            Qt::QueuedConnection);
    }

    FFmpegStreamPlayer* m_player;
    quint64 m_generation;
    StreamEngine* m_engine = nullptr;
    std::mutex m_frameMutex;
    HandedFrame m_frame;
};

FFmpegStreamPlayer::FFmpegStreamPlayer(const QString& address, const StreamPlayerOptions& options, QObject* parent)
    : StreamPlayer(parent)
    , m_address(address)
    , m_options(options)
    , m_view(new StreamPlayerView)
{
    m_view->setPaintedHandler([this](quint64 serial) { framePainted(serial); });
    // The pictures are made at the size they are shown.
    m_view->setResizedHandler([this] { tellViewSize(); });
}

void FFmpegStreamPlayer::tellViewSize()
{
    if (m_engine && m_view) {
        const QSize pixels = m_view->pixelSize();
        m_engine->setViewSize(pixels.width(), pixels.height());
    }
}

FFmpegStreamPlayer::~FFmpegStreamPlayer()
{
    shutDown();
    // A view nobody took is the player's; one added to a screen belongs to the screen, and
    // only stops reporting here.
    if (m_view) {
        m_view->setPaintedHandler({});
        m_view->setResizedHandler({});
        if (!m_view->parent())
            delete m_view;
    }
}

StreamPlayerView* FFmpegStreamPlayer::view() const { return m_view; }

void FFmpegStreamPlayer::prepare()
{
    if (m_shutDown || m_finished || m_preparing || m_prepared)
        return;
    m_preparing = true;
    // Only web addresses: a local file, a pipe or any other scheme FFmpeg knows is never opened.
    // Read tolerantly, as a browser would, and handed on encoded: an address with a blank or
    // Chinese characters in it still plays.
    const QUrl url(m_address.trimmed());
    if (!WebAddress::isWebAddress(url)) {
        finishLater(FinishReasonError, QStringLiteral("not a web address"));
        return;
    }
    m_program = StreamEngineLoader::programPath();
    if (m_program.isEmpty()) {
        finishLater(FinishReasonError, StreamEngineLoader::errorString());
        return;
    }
    m_openedAddress = QString::fromLatin1(url.toEncoded());
    // The program starts in there, now or once there is room for it.
    m_inBudget = true;
    MediaProgramBudget::shared()->ask(this);
}

void FFmpegStreamPlayer::startEngine()
{
    StreamEngineSettings settings;
    settings.address = m_openedAddress;
    settings.formatOptions = m_options.formatOptions();
    settings.playerOptions = m_options.playerOptions();
    settings.demuxerClock = m_options.demuxerClock();
    settings.progressClock = m_options.progressClock();
    m_serialBase = m_lastViewSerial;
    m_framesBeforeSeek = 0;
    m_resuming = m_suspended && m_prepared;
    m_suspended = false;
    m_relay = std::make_unique<StreamEngineRelay>(this, m_generation);
    m_engine = std::make_unique<MediaProcessEngine>(m_program, settings, m_relay.get());
    m_relay->setEngine(m_engine.get());
    tellViewSize();
    m_engine->prepare();
}

bool FFmpegStreamPlayer::isShown() const { return m_view && m_view->isOnScreen(); }

void FFmpegStreamPlayer::programGranted()
{
    if (m_shutDown || m_finished || m_engine)
        return;
    startEngine();
}

void FFmpegStreamPlayer::programTaken()
{
    if (!m_engine)
        return;
    // A recording goes on where it stood (or was being taken to); a live stream, or one not
    // prepared yet, starts again as at first.
    if (m_seeking)
        m_resumeAt = m_seekTarget;
    else if (!m_prepared || m_duration <= 0)
        m_resumeAt = -1;
    else if (!m_resuming && !m_resumeSeek)
        m_resumeAt = currentTime();
    const bool playWanted = m_playWanted;
    ++m_generation;
    m_engine->shutDown();
    m_engine.reset();
    m_relay.reset();
    m_playWanted = playWanted;
    m_suspended = true;
    m_resuming = false;
    m_resumeSeek = false;
}

void FFmpegStreamPlayer::play()
{
    if (m_shutDown || m_finished)
        return;
    m_playWanted = true;
    // A program taking a prepared stream up plays it once it is prepared itself.
    if (!m_prepared || !m_engine || m_resuming)
        return;
    m_engine->play();
    // The first time, playing is posted when the first frame is painted.
    if (m_firstFramePainted && !m_seeking)
        setState(PlaybackState::Playing);
}

void FFmpegStreamPlayer::pause()
{
    if (m_shutDown || m_finished)
        return;
    m_playWanted = false;
    if (!m_prepared)
        return;
    if (m_engine && !m_resuming)
        m_engine->pause();
    if (!m_seeking)
        setState(PlaybackState::Paused);
}

void FFmpegStreamPlayer::stop()
{
    if (m_shutDown || m_finished)
        return;
    stopEngine();
    finish(FinishReasonUserExited);
}

void FFmpegStreamPlayer::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    stopEngine();
    // Nothing is posted any more, but the player answers as a stopped one.
    m_state = PlaybackState::Stopped;
    m_prepared = false;
}

void FFmpegStreamPlayer::stopEngine()
{
    ++m_generation;
    if (m_engine)
        m_engine->shutDown();
    m_engine.reset();
    m_relay.reset();
    m_playWanted = false;
    m_suspended = false;
    m_resuming = false;
    m_resumeSeek = false;
    // Its program is gone (or on its way out, counted by the killed programs): its place is free.
    if (std::exchange(m_inBudget, false))
        MediaProgramBudget::shared()->leave(this);
}

double FFmpegStreamPlayer::currentTime() const
{
    if (m_seeking)
        return m_seekTarget;
    if (m_resumeAt >= 0 && (m_suspended || m_resuming || m_resumeSeek))
        return m_resumeAt;
    return m_engine ? m_engine->currentTime() : 0;
}

void FFmpegStreamPlayer::setCurrentTime(double seconds)
{
    if (m_shutDown || m_finished || !m_prepared)
        return;
    if (m_duration > 0)
        seconds = std::clamp(seconds, 0.0, m_duration);
    else
        seconds = std::max(seconds, 0.0);
    // Without a program of its own now, the recording goes on from there when it has one again.
    if (!m_engine || m_resuming) {
        if (m_duration > 0)
            m_resumeAt = seconds;
        return;
    }
    const double from = currentTime();
    m_seeking = true;
    m_seekTarget = seconds;
    setState(seconds >= from ? PlaybackState::SeekingForward : PlaybackState::SeekingBackward);
    m_framesBeforeSeek = m_engine->seek(seconds);
}

double FFmpegStreamPlayer::bufferedDuration() const { return m_engine ? m_engine->bufferedDuration() : 0; }

void FFmpegStreamPlayer::enginePrepared(double duration, bool hasVideo)
{
    if (m_resuming) {
        // Prepared once already: observers saw it then. The recording goes back to where it stood.
        m_resuming = false;
        if (m_resumeAt > 0 && duration > 0) {
            m_resumeSeek = true;
            m_framesBeforeSeek = m_engine->seek(m_resumeAt);
        }
        if (m_playWanted)
            play();
        return;
    }
    m_preparing = false;
    m_prepared = true;
    m_duration = duration;
    m_hasVideo = hasVideo;
    // Sound alone has no frame to wait for.
    if (!hasVideo)
        m_firstFramePainted = true;
    NotificationCenter::defaultCenter()->postNotification(preparedToPlayDidChangeNotification, this);
    if (m_playWanted && m_engine && !m_finished)
        play();
}

void FFmpegStreamPlayer::engineFrame()
{
    const StreamEngineRelay::HandedFrame frame = m_relay->takeFrame();
    if (frame.serial == 0)
        return;
    if (m_view && frame.serial > m_framesBeforeSeek) {
        m_lastViewSerial = m_serialBase + frame.serial;
        m_view->showFrame(frame.image, m_lastViewSerial, frame.handedOverAt, frame.clockAtHandOver);
    } else if (m_engine) {
        m_engine->framePainted(frame.serial);
    }
}

void FFmpegStreamPlayer::framePainted(quint64 viewSerial)
{
    // A frame of a program given up before this one is nothing to this one.
    if (m_shutDown || m_finished || !m_engine || viewSerial <= m_serialBase)
        return;
    m_engine->framePainted(viewSerial - m_serialBase);
    if (!m_firstFramePainted) {
        m_firstFramePainted = true;
        // Posted once the paint is over: observers of the notification (the room hides its cover
        // picture) must not change the screen inside a paint.
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (m_generation == generation && !m_shutDown && !m_finished && m_playWanted && !m_seeking)
                    setState(PlaybackState::Playing);
            },
            Qt::QueuedConnection);
    }
}

void FFmpegStreamPlayer::engineLoadState(int bits)
{
    if (bits == m_loadState)
        return;
    const bool wasStalled = m_loadState & LoadStateStalled;
    m_loadState = bits;
    NotificationCenter::defaultCenter()->postNotification(loadStateDidChangeNotification, this);
    if (wasStalled != bool(bits & LoadStateStalled))
        NotificationCenter::defaultCenter()->postNotification(bufferingDidChangeNotification, this);
}

void FFmpegStreamPlayer::engineSeekDone()
{
    // The seek back to where a recording stood is the player's own: nothing to post for it, unless
    // it carries on one the user asked for before the program was given up.
    if (std::exchange(m_resumeSeek, false)) {
        m_resumeAt = -1;
        if (!m_seeking)
            return;
    }
    if (!m_seeking)
        return;
    m_seeking = false;
    m_firstFramePainted = true;
    setState(m_playWanted ? PlaybackState::Playing : PlaybackState::Paused);
}

void FFmpegStreamPlayer::engineFinished(int reason, const QString& detail)
{
    if (m_finished)
        return;
    if (reason != FinishReasonEnded)
        qWarning() << "player: playback failed:" << detail;
    stopEngine();
    finish(reason);
}

void FFmpegStreamPlayer::finishLater(int reason, const QString& detail)
{
    qWarning() << "player: cannot play:" << detail;
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, reason] {
            if (m_generation == generation && !m_shutDown && !m_finished)
                finish(reason);
        },
        Qt::QueuedConnection);
}

void FFmpegStreamPlayer::setState(PlaybackState state)
{
    if (m_state == state)
        return;
    m_state = state;
    NotificationCenter::defaultCenter()->postNotification(playbackStateDidChangeNotification, this);
}

void FFmpegStreamPlayer::finish(int reason)
{
    m_finished = true;
    m_preparing = false;
    m_prepared = false;
    m_seeking = false;
    m_playWanted = false;
    // Stopped is always posted, even when nothing had played, so that an observer sees the
    // state before the finish.
    m_state = PlaybackState::Stopped;
    NotificationCenter::defaultCenter()->postNotification(playbackStateDidChangeNotification, this);
    NotificationCenter::defaultCenter()->postNotification(playbackDidFinishNotification, this, { { finishReasonKey, reason } });
}
