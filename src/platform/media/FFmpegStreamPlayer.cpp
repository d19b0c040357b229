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
}

FFmpegStreamPlayer::~FFmpegStreamPlayer()
{
    shutDown();
    // A view nobody took is the player's; one added to a screen belongs to the screen, and
    // only stops reporting here.
    if (m_view) {
        m_view->setPaintedHandler({});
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
    const QString program = StreamEngineLoader::programPath();
    if (program.isEmpty()) {
        finishLater(FinishReasonError, StreamEngineLoader::errorString());
        return;
    }
    StreamEngineSettings settings;
    settings.address = QString::fromLatin1(url.toEncoded());
    settings.formatOptions = m_options.formatOptions();
    settings.playerOptions = m_options.playerOptions();
    settings.demuxerClock = m_options.demuxerClock();
    m_relay = std::make_unique<StreamEngineRelay>(this, m_generation);
    m_engine = std::make_unique<MediaProcessEngine>(program, settings, m_relay.get());
    m_relay->setEngine(m_engine.get());
    m_engine->prepare();
}

void FFmpegStreamPlayer::play()
{
    if (m_shutDown || m_finished)
        return;
    m_playWanted = true;
    if (!m_prepared || !m_engine)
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
    if (!m_prepared || !m_engine)
        return;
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
}

double FFmpegStreamPlayer::currentTime() const
{
    if (m_seeking)
        return m_seekTarget;
    return m_engine ? m_engine->currentTime() : 0;
}

void FFmpegStreamPlayer::setCurrentTime(double seconds)
{
    if (m_shutDown || m_finished || !m_prepared || !m_engine)
        return;
    if (m_duration > 0)
        seconds = std::clamp(seconds, 0.0, m_duration);
    else
        seconds = std::max(seconds, 0.0);
    const double from = currentTime();
    m_seeking = true;
    m_seekTarget = seconds;
    setState(seconds >= from ? PlaybackState::SeekingForward : PlaybackState::SeekingBackward);
    m_framesBeforeSeek = m_engine->seek(seconds);
}

double FFmpegStreamPlayer::bufferedDuration() const { return m_engine ? m_engine->bufferedDuration() : 0; }

void FFmpegStreamPlayer::enginePrepared(double duration, bool hasVideo)
{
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
    if (m_view && frame.serial > m_framesBeforeSeek)
        m_view->showFrame(frame.image, frame.serial, frame.handedOverAt, frame.clockAtHandOver);
    else if (m_engine)
        m_engine->framePainted(frame.serial);
}

void FFmpegStreamPlayer::framePainted(quint64 serial)
{
    if (m_shutDown || m_finished || !m_engine)
        return;
    m_engine->framePainted(serial);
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
