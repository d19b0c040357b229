#include "FFmpegEngine.h"

#include "NullAudioOutput.h"
#include "QtAudioOutput.h"
#include "StreamAddressPolicy.h"

#include <QMediaDevices>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The demuxer reads ahead until every stream holds this much (or the bytes below are queued).
constexpr double kReadAheadSeconds = 2.0;
constexpr int kReadAheadPackets = 25;
constexpr long long kReadAheadBytes = 16 * 1024 * 1024;
// The most the demuxer reads without a packet coming out, from opening the stream on: more than
// FFmpeg's probe reads to find the streams (5 MB unless set) and many times a key frame of the
// largest pictures played. Bytes without a start code are gathered by FFmpeg's parser for as long
// as they come, and held whole.
constexpr int64_t kMaxBytesWithoutPacket = 16 * 1024 * 1024;
// The longest the demuxer waits for a packet, from opening the stream on (so opening a stream
// ends by it, whatever trickles in) and again from each packet, seek or pause in the reading:
// three times the longest segment live origins cut (10 s), by which the next one has come.
constexpr std::chrono::seconds kMaxTimeWithoutPacket{ 30 };
// Sound queued in the output beyond what it plays: enough to ride out a busy moment.
constexpr double kAudioAheadSeconds = 0.25;
// Load states: stalled ends, and ready begins, with this much read ahead.
constexpr double kResumeSeconds = 0.5;
constexpr double kReadySeconds = 1.0;
// Packets in a row that decode to nothing but errors before the stream counts as undecodable.
constexpr int kMaxDecodeErrors = 50;
// Pictures decoded and converted ahead of the one on screen: enough to ride out a moment in which
// a busy machine does not run the decoder (about a third of a second at 25 frames a second), in
// fewer places for large pictures.
constexpr int kPicturesAhead = 8;
constexpr qint64 kPicturesAheadBytes = 16 * 1024 * 1024;
// How long the presenter waits for a frame to be painted before going on without.
constexpr int kPaintWaitMs = 1000;
// A wait for a paint that no clock time ends (only the paint or kPaintWaitMs).
constexpr double kNoDeadline = std::numeric_limits<double>::infinity();
// How much before its time a frame goes to the GUI, which paints it a moment later.
constexpr double kPaintLeadSeconds = 0.008;
// How far back from the live edge a live HLS stream starts, in segments.
constexpr int kLiveStartIndex = -2;
// The largest picture played, as for downloaded pictures: each frame is allocated at the stream's
// own size, several times over (the decoder's frames, the converted pictures queued), so a stream
// claiming gigapixel frames would take the memory with its first one.
constexpr int kMaxFrameSide = 8192;
constexpr int64_t kMaxFramePixels = int64_t(kMaxFrameSide) * kMaxFrameSide;
// The most streams a container may declare: the player shows one picture and plays one sound, and
// the demuxer keeps a context, parser and probe buffer for every stream declared (a transport
// stream of a thousand tiny streams took 1.4 GB). Real containers carry a few.
constexpr int kMaxStreams = 16;

bool framePassesLimit(int width, int height) { return int64_t(width) * height > kMaxFramePixels; }

QString frameTooLarge(int width, int height)
{
    return QStringLiteral("the pictures are %1 x %2 pixels, more than %3 x %3").arg(width).arg(height).arg(kMaxFrameSide);
}

QString tooFarWithoutPacket() { return QStringLiteral("more than %1 MB read without a packet").arg(kMaxBytesWithoutPacket / (1024 * 1024)); }

QString waitedTooLong() { return QStringLiteral("no packet for %1 s").arg(kMaxTimeWithoutPacket.count()); }

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

std::unique_ptr<AudioOutput> makeAudioOutput()
{
    // The tests ask for the silent output by name; a machine without a sound device gets it too.
    if (qEnvironmentVariable("MIRELO_AUDIO_OUTPUT") != QLatin1String("null")) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (!device.isNull())
            return std::make_unique<QtAudioOutput>(device);
    }
    return std::make_unique<NullAudioOutput>();
}

uint64_t packedSize(int width, int height) { return (uint64_t(uint32_t(width)) << 32) | uint32_t(height); }

// A picture of `width` x `height` as shown in a view of `viewWidth` x `viewHeight`: fitted inside,
// its proportions kept, never enlarged, at least a pixel each way. A stream of pictures larger
// than the screen is converted at the screen's size, not its own.
std::pair<int, int> fittedSize(int width, int height, int viewWidth, int viewHeight)
{
    if (width <= viewWidth && height <= viewHeight)
        return { width, height };
    const double scale = std::min(double(viewWidth) / width, double(viewHeight) / height);
    return { std::clamp(int(std::lround(width * scale)), 1, viewWidth), std::clamp(int(std::lround(height * scale)), 1, viewHeight) };
}

double seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// With MIRELO_PLAYER_LOG set, how long each step of opening a stream took.
void traceStep(const char* step, std::chrono::steady_clock::time_point since)
{
    static const bool tracing = qEnvironmentVariableIsSet("MIRELO_PLAYER_LOG");
    if (tracing)
        qInfo("player: %s in %.1f ms", step, seconds(std::chrono::steady_clock::now() - since) * 1000);
}

} // namespace

FFmpegEngine::FFmpegEngine(const StreamEngineSettings& settings, StreamEngineObserver* observer)
    : m_settings(settings)
    , m_observer(observer)
    , m_frameDrop(std::max(0, settings.playerOptions.value(QStringLiteral("framedrop"), 1)))
    , m_viewSize(packedSize(StreamEngine::kDefaultViewSide, StreamEngine::kDefaultViewSide))
    , m_audio(makeAudioOutput())
    , m_pictures(kPicturesAhead, kPicturesAheadBytes)
{
}

FFmpegEngine::~FFmpegEngine()
{
    // The last share went with the demuxer's thread, which has let go of the streams, or no thread
    // ever ran.
    if (m_reader.joinable())
        m_reader.detach();
    releaseStreams();
    // The output may have parts on the GUI thread, which it goes back to for deleting.
    if (m_audio)
        m_audio.release()->dispose();
}

int FFmpegEngine::interrupted(void* opaque)
{
    auto* engine = static_cast<FFmpegEngine*>(opaque);
    if (engine->m_abort.load())
        return 1;
    const bool tooFar = engine->readTooFarWithoutPacket();
    const bool tooLong = engine->waitedTooLongForPacket();
    return tooFar || tooLong ? 1 : 0;
}

bool FFmpegEngine::readTooFarWithoutPacket()
{
    if (!m_readTooFar && m_counting && m_gate.bytesRead() - m_bytesAtPacket > kMaxBytesWithoutPacket)
        m_readTooFar = true;
    return m_readTooFar;
}

bool FFmpegEngine::waitedTooLongForPacket()
{
    if (!m_waitedTooLong && m_counting && demuxerNow() - m_packetAt > kMaxTimeWithoutPacket)
        m_waitedTooLong = true;
    return m_waitedTooLong;
}

QString FFmpegEngine::limitPassed() const
{
    if (m_readTooFar)
        return tooFarWithoutPacket();
    if (m_waitedTooLong)
        return waitedTooLong();
    return {};
}

std::chrono::steady_clock::time_point FFmpegEngine::demuxerNow() const
{
    return m_settings.demuxerClock ? m_settings.demuxerClock() : std::chrono::steady_clock::now();
}

void FFmpegEngine::restartLimits()
{
    m_bytesAtPacket = m_gate.bytesRead();
    m_packetAt = demuxerNow();
}

void FFmpegEngine::prepare()
{
    if (m_reader.joinable() || m_shutDown)
        return;
    // The thread holds a share of the engine: it may run on after the player has let go.
    m_reader = std::thread([self = shared_from_this()] { self->run(); });
}

template<typename Call>
void FFmpegEngine::report(Call call)
{
    std::lock_guard lock(m_observerMutex);
    if (!m_silenced)
        call(m_observer);
}

void FFmpegEngine::play()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_paused)
            return;
        m_paused = false;
        m_wallStart = WallClock::now();
        m_changed.notify_all();
    }
    m_audio->setPaused(false);
}

void FFmpegEngine::pause()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_paused)
            return;
        if (m_wallClockValid)
            m_wallBase += seconds(WallClock::now() - m_wallStart);
        m_paused = true;
        m_changed.notify_all();
    }
    m_audio->setPaused(true);
}

quint64 FFmpegEngine::seek(double target)
{
    std::lock_guard lock(m_mutex);
    m_seekRequested = true;
    // A seek to the very end shows the last picture: past its start there is no frame to land on.
    m_seekTarget = std::max(0.0, m_lastFrameStart >= 0 ? std::min(target, m_lastFrameStart) : target);
    m_changed.notify_all();
    // Serials are given under this lock once a frame is chosen, and no frame is chosen while a
    // seek is asked for: every later serial belongs to the reading after the seek.
    return m_frameSerial;
}

void FFmpegEngine::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    {
        // Reports are short (a post to the GUI thread): one under way is waited for, and none
        // starts after this, so the observer may go as soon as this returns.
        std::lock_guard lock(m_observerMutex);
        m_silenced = true;
    }
    m_abort = true;
    m_videoPackets.abort();
    m_audioPackets.abort();
    m_pictures.abort();
    {
        std::lock_guard lock(m_mutex);
        m_changed.notify_all();
    }
    // The sound stops now, not when the threads have seen the abort.
    m_audio->setPaused(true);
    // Not waited for: a demuxer or decoder busy inside FFmpeg sees the abort only when FFmpeg next
    // asks, which a hostile stream can put off for many seconds. The thread ends on its own.
    if (m_reader.joinable())
        m_reader.detach();
}

void FFmpegEngine::run()
{
    readLoop();
    // The decoders' threads were started by this one, which alone knows them; they end at the
    // abort, and then nothing uses the streams any more.
    for (std::thread* thread : { &m_videoThread, &m_presentThread, &m_audioThread }) {
        if (thread->joinable())
            thread->join();
    }
    releaseStreams();
}

bool FFmpegEngine::isEnd(int result) const
{
    // An HLS stream's own reading is its first playlist, read whole when it opened: it says
    // nothing of the stream's end.
    const bool hls = m_format->iformat && std::strcmp(m_format->iformat->name, "hls") == 0;
    AVIOContext* reading = hls ? nullptr : m_format->pb;
    // A file whose reading broke off (its connection cut before its end) did not end, whatever
    // its demuxer makes of the bytes it had.
    if (reading && reading->error != 0)
        return false;
    // Some demuxers meet the end of their file with another error.
    return result == AVERROR_EOF || (reading && avio_feof(reading));
}

void FFmpegEngine::releaseStreams()
{
    m_counting = false;
    avcodec_free_context(&m_videoDecoder);
    avcodec_free_context(&m_audioDecoder);
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    swr_free(&m_resampler);
    avformat_close_input(&m_format);
}

double FFmpegEngine::currentTime() const
{
    std::lock_guard lock(m_mutex);
    const double clock = masterClockLocked();
    return std::max(0.0, clock < 0 ? m_lastShown : clock);
}

double FFmpegEngine::bufferedDuration() const { return std::max(m_videoPackets.duration(), m_audioPackets.duration()); }

void FFmpegEngine::setViewSize(int width, int height)
{
    if (width > 0 && height > 0)
        m_viewSize = packedSize(width, height);
}

void FFmpegEngine::framePainted(quint64 serial)
{
    std::lock_guard lock(m_mutex);
    m_paintedSerial = std::max(m_paintedSerial, serial);
    m_changed.notify_all();
}

// ---- the demuxer's thread

bool FFmpegEngine::open(QString* error)
{
    const QByteArray address = m_settings.address.toUtf8();
    if (!StreamAddressPolicy::allows(address.constData())) {
        *error = QStringLiteral("not a web address");
        return false;
    }
    m_format = avformat_alloc_context();
    if (!m_format) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    m_format->interrupt_callback = { &FFmpegEngine::interrupted, this };
    m_gate.install(m_format);
    m_packetAt = demuxerNow();
    m_counting = true;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", StreamAddressPolicy::protocolWhitelist, 0);
    av_dict_set(&options, "format_whitelist", StreamAddressPolicy::formatWhitelist, 0);
    // One connection per segment: the gate reads the first one through a context of its own,
    // which FFmpeg's reuse of a connection for the next request cannot take.
    av_dict_set_int(&options, "http_persistent", 0, 0);
    av_dict_set_int(&options, "http_multiple", 0, 0);
    av_dict_set_int(&options, "live_start_index", kLiveStartIndex, 0);
    av_dict_set_int(&options, "max_streams", kMaxStreams, 0);
    for (auto it = m_settings.formatOptions.cbegin(); it != m_settings.formatOptions.cend(); ++it)
        av_dict_set_int(&options, it.key().toUtf8().constData(), it.value(), 0);
    const auto opening = WallClock::now();
    int result = avformat_open_input(&m_format, address.constData(), nullptr, &options);
    av_dict_free(&options);
    traceStep("opened", opening);
    if (result < 0)
        m_counting = false; // the context is gone, and what it opened with it
    if (const QString passed = limitPassed(); !passed.isEmpty()) {
        *error = passed;
        return false;
    }
    if (result < 0) {
        *error = QStringLiteral("cannot open the stream: ") + errorText(result);
        return false;
    }
    // What the container declares (an MP4 file does, an MPEG-TS segment does not): finding the
    // streams below overwrites a size its decoding refuses.
    std::vector<std::pair<int, int>> declaredSizes;
    for (unsigned i = 0; i < m_format->nb_streams; ++i)
        declaredSizes.emplace_back(m_format->streams[i]->codecpar->width, m_format->streams[i]->codecpar->height);
    const auto probing = WallClock::now();
    // Finding the streams decodes their first frames: FFmpeg's own pixel limit keeps an oversized
    // one from being allocated there already. Such a stream is then left without a size, and its
    // frames fail to decode below.
    std::vector<AVDictionary*> probeOptions(m_format->nb_streams, nullptr);
    for (AVDictionary*& streamOptions : probeOptions)
        av_dict_set_int(&streamOptions, "max_pixels", kMaxFramePixels, 0);
    result = avformat_find_stream_info(m_format, probeOptions.data());
    for (AVDictionary*& streamOptions : probeOptions)
        av_dict_free(&streamOptions);
    traceStep("streams found", probing);
    if (const QString passed = limitPassed(); !passed.isEmpty()) {
        *error = passed;
        return false;
    }
    if (result < 0) {
        *error = QStringLiteral("cannot read the stream: ") + errorText(result);
        return false;
    }
    if (m_gate.firstSegmentFailed()) {
        *error = QStringLiteral("the first segment could not be read");
        return false;
    }
    m_videoStream = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_videoStream >= 0) {
        // Refused before a frame is decoded, at the size the container declares or the one found.
        const AVCodecParameters* found = m_format->streams[m_videoStream]->codecpar;
        const std::pair<int, int> declared = size_t(m_videoStream) < declaredSizes.size() ? declaredSizes[m_videoStream] : std::pair(0, 0);
        for (const auto& [width, height] : { declared, std::pair(found->width, found->height) }) {
            if (framePassesLimit(width, height)) {
                *error = frameTooLarge(width, height);
                return false;
            }
        }
    }
    m_audioStream = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, m_videoStream, nullptr, 0);
    if (m_videoStream >= 0 && !openDecoder(m_videoStream, &m_videoDecoder))
        m_videoStream = -1;
    if (m_audioStream >= 0 && !openDecoder(m_audioStream, &m_audioDecoder))
        m_audioStream = -1;
    if (m_videoStream < 0 && m_audioStream < 0) {
        *error = QStringLiteral("nothing in the stream can be decoded");
        return false;
    }
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        if (int(i) != m_videoStream && int(i) != m_audioStream)
            m_format->streams[i]->discard = AVDISCARD_ALL;
    }
    m_startTime = m_format->start_time != AV_NOPTS_VALUE ? double(m_format->start_time) / AV_TIME_BASE : 0;
    m_live = m_format->duration == AV_NOPTS_VALUE || m_format->duration <= 0;
    if (m_videoStream >= 0) {
        AVStream* stream = m_format->streams[m_videoStream];
        m_videoTimeBase = av_q2d(stream->time_base);
        const AVRational rate = av_guess_frame_rate(m_format, stream, nullptr);
        if (rate.num > 0 && rate.den > 0)
            m_frameDuration = av_q2d(av_inv_q(rate));
    }
    if (m_audioStream >= 0) {
        m_audioTimeBase = av_q2d(m_format->streams[m_audioStream]->time_base);
        const int channels = std::clamp(m_audioDecoder->ch_layout.nb_channels, 1, 2);
        AVChannelLayout layout;
        av_channel_layout_default(&layout, channels);
        const int rate = m_audioDecoder->sample_rate;
        if (rate <= 0
            || swr_alloc_set_opts2(
                   &m_resampler, &layout, AV_SAMPLE_FMT_S16, rate, &m_audioDecoder->ch_layout, m_audioDecoder->sample_fmt, rate, 0, nullptr)
                   < 0
            || swr_init(m_resampler) < 0 || !m_audio->open(rate, channels)) {
            swr_free(&m_resampler);
            avcodec_free_context(&m_audioDecoder);
            m_audioStream = -1;
            if (m_videoStream < 0) {
                *error = QStringLiteral("the sound cannot be played");
                return false;
            }
        }
        av_channel_layout_uninit(&layout);
        m_resampledChannels = m_audioDecoder ? m_audioDecoder->ch_layout.nb_channels : 0;
        m_resampledFormat = m_audioDecoder ? int(m_audioDecoder->sample_fmt) : -1;
        m_resampledRate = rate;
    }
    return true;
}

bool FFmpegEngine::openDecoder(int streamIndex, AVCodecContext** decoder)
{
    const AVCodecParameters* parameters = m_format->streams[streamIndex]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return false;
    *decoder = avcodec_alloc_context3(codec);
    if (!*decoder)
        return false;
    // A later frame of another size (a new sequence header, the next segment) is held to the
    // limit by the decoder itself, before it allocates the frame.
    (*decoder)->max_pixels = kMaxFramePixels;
    if (avcodec_parameters_to_context(*decoder, parameters) < 0 || avcodec_open2(*decoder, codec, nullptr) < 0) {
        avcodec_free_context(decoder);
        return false;
    }
    return true;
}

void FFmpegEngine::fail(const QString& detail)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_finished || m_abort)
            return;
        m_finished = true;
    }
    report([&](StreamEngineObserver* observer) { observer->engineFinished(StreamEngineObserver::Failed, detail); });
}

bool FFmpegEngine::queuesFull() const
{
    if (m_videoPackets.bytes() + m_audioPackets.bytes() > kReadAheadBytes)
        return true;
    const auto enough = [](const PacketQueue& queue, int stream) {
        return stream < 0 || (queue.count() > kReadAheadPackets && queue.duration() > kReadAheadSeconds);
    };
    return enough(m_videoPackets, m_videoStream) && enough(m_audioPackets, m_audioStream);
}

void FFmpegEngine::performSeek()
{
    double target;
    {
        std::lock_guard lock(m_mutex);
        target = m_seekTarget;
    }
    // The key frame at or before the target; the decoders skip to the target's frame.
    const int64_t timestamp = int64_t((m_startTime + target) * AV_TIME_BASE);
    if (avformat_seek_file(m_format, -1, INT64_MIN, timestamp, timestamp, 0) < 0)
        avformat_seek_file(m_format, -1, INT64_MIN, timestamp, INT64_MAX, 0);
    // The seek emptied the parsers: what they held before it no longer counts.
    restartLimits();
    m_videoPackets.flush();
    m_audioPackets.flush();
    m_pictures.flush();
    {
        std::lock_guard lock(m_mutex);
        // A later seek asked for in the meantime is done on the next turn.
        if (m_seekTarget != target)
            return;
        m_seekRequested = false;
        ++m_serial;
        m_seekSerial = m_serial;
        m_readEnded = false;
        m_stalled = false;
        m_audioClockValid = false;
        m_wallClockValid = false;
        m_lastShown = target;
        m_lastDecoded = target;
        m_changed.notify_all();
    }
}

void FFmpegEngine::readLoop()
{
    QString error;
    if (!open(&error)) {
        fail(error);
        return;
    }
    if (m_videoStream >= 0) {
        m_videoThread = std::thread(&FFmpegEngine::videoLoop, this);
        m_presentThread = std::thread(&FFmpegEngine::presentLoop, this);
    }
    if (m_audioStream >= 0)
        m_audioThread = std::thread(&FFmpegEngine::audioLoop, this);
    const double duration = m_live ? 0 : double(m_format->duration) / AV_TIME_BASE;
    {
        std::lock_guard lock(m_mutex);
        m_prepared = true;
        if (duration > 0 && m_videoStream >= 0)
            m_lastFrameStart = std::max(0.0, duration - m_frameDuration);
    }
    report([&](StreamEngineObserver* observer) { observer->enginePrepared(duration, m_videoStream >= 0); });
    updateLoadState();

    AVPacket* packet = av_packet_alloc();
    while (packet && !m_abort) {
        {
            std::unique_lock lock(m_mutex);
            if (m_seekRequested) {
                lock.unlock();
                performSeek();
                updateLoadState();
                continue;
            }
            if (m_readEnded || queuesFull()) {
                m_changed.wait_for(lock, std::chrono::milliseconds(20));
                lock.unlock();
                // Not reading is no wait for a packet.
                m_packetAt = demuxerNow();
                updateLoadState();
                continue;
            }
        }
        const int result = av_read_frame(m_format, packet);
        if (m_abort)
            break;
        // FFmpeg may hand out what its parser gathered when the reading was interrupted: that is
        // no packet of the stream's.
        if (const QString passed = limitPassed(); !passed.isEmpty()) {
            av_packet_unref(packet);
            fail(passed);
            break;
        }
        if (result >= 0)
            restartLimits();
        if (m_gate.firstSegmentFailed()) {
            fail(QStringLiteral("the first segment could not be read"));
            break;
        }
        if (result == AVERROR(EAGAIN)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (result < 0 && !isEnd(result)) {
            fail(QStringLiteral("reading the stream failed: ") + errorText(result));
            break;
        }
        int serial;
        {
            std::lock_guard lock(m_mutex);
            if (m_seekRequested) {
                av_packet_unref(packet);
                continue;
            }
            serial = m_serial;
            if (result < 0)
                m_readEnded = true;
        }
        if (result < 0 && !m_queuedAPacket) {
            // A demuxer that gave up (an allocation the memory limit refused, an index it could
            // not build) reports the end of a stream it never played: that is no stream played.
            fail(QStringLiteral("the stream ended before anything in it could be played"));
            break;
        }
        if (result < 0 && m_gate.playlistFailed()) {
            // FFmpeg's HLS demuxer ends a playlist it cannot read again as if it had ended.
            fail(QStringLiteral("a playlist of the stream could not be read again"));
            break;
        }
        if (result < 0) {
            if (m_videoStream >= 0)
                m_videoPackets.putEnd(serial);
            if (m_audioStream >= 0)
                m_audioPackets.putEnd(serial);
            updateLoadState();
            continue;
        }
        const AVStream* stream = m_format->streams[packet->stream_index];
        const double time = packet->pts != AV_NOPTS_VALUE ? packet->pts * av_q2d(stream->time_base) - m_startTime : -1;
        if (packet->stream_index == m_videoStream) {
            m_videoPackets.put(packet, serial, time);
            m_queuedAPacket = true;
        } else if (packet->stream_index == m_audioStream) {
            m_audioPackets.put(packet, serial, time);
            m_queuedAPacket = true;
        }
        av_packet_unref(packet);
        updateLoadState();
    }
    av_packet_free(&packet);
}

// ---- the decoders' threads

bool FFmpegEngine::stale(int serial) const
{
    std::lock_guard lock(m_mutex);
    return m_abort || m_seekRequested || serial != m_serial;
}

void FFmpegEngine::videoLoop()
{
    AVFrame* frame = av_frame_alloc();
    int current = -1;
    int errors = 0;
    while (frame && !m_abort) {
        PacketQueue::Item item;
        if (!m_videoPackets.take(item, 50)) {
            updateLoadState(true);
            continue;
        }
        if (item.serial != current) {
            avcodec_flush_buffers(m_videoDecoder);
            current = item.serial;
        }
        const bool end = !item.packet;
        if (stale(item.serial)) {
            av_packet_free(&item.packet);
            continue;
        }
        int result = avcodec_send_packet(m_videoDecoder, item.packet);
        av_packet_free(&item.packet);
        bool decoded = false;
        while (result >= 0 || result == AVERROR(EAGAIN)) {
            result = avcodec_receive_frame(m_videoDecoder, frame);
            if (result < 0)
                break;
            decoded = true;
            queuePicture(frame, item.serial);
            av_frame_unref(frame);
            if (m_abort)
                break;
        }
        if (decoded || result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            errors = 0;
        else if (++errors > kMaxDecodeErrors) {
            fail(QStringLiteral("the pictures cannot be decoded: ") + errorText(result));
            break;
        }
        if (end) {
            avcodec_flush_buffers(m_videoDecoder);
            // The end comes after the last picture has been shown.
            putPicture({ QImage(), 0, item.serial });
        }
    }
    av_frame_free(&frame);
}

bool FFmpegEngine::queuePicture(AVFrame* frame, int serial)
{
    const int64_t stamp = frame->best_effort_timestamp;
    double time;
    {
        std::lock_guard lock(m_mutex);
        if (m_abort || m_seekRequested || serial != m_serial)
            return false;
        time = stamp != AV_NOPTS_VALUE ? stamp * m_videoTimeBase - m_startTime : m_lastDecoded + m_frameDuration;
        // Exact to the frame: those before a seek's target are decoded and neither converted nor
        // shown.
        if (m_seekSerial == serial && time < m_seekTarget - m_frameDuration / 2)
            return false;
        m_lastDecoded = time;
        // Catching up after the machine held the player: a frame whose next one is due already
        // is not converted at all (the presenter would drop it), so the pictures meet the clock
        // sooner. A decoder slower than the stream still gets one in so many frames shown.
        const double clock = masterClockLocked();
        const bool behind = m_frameDrop > 0 && m_seekSerial != serial && m_frameSerial > 0 && clock >= 0 && clock - time > m_frameDuration;
        if (behind && m_skippedInRow < kPicturesAhead) {
            ++m_skippedInRow;
            return false;
        }
        m_skippedInRow = 0;
    }
    const int width = frame->width;
    const int height = frame->height;
    // The converter's own limit, for a frame that came past the decoder's: neither the scaler nor
    // the picture is made at that size.
    if (framePassesLimit(width, height)) {
        fail(frameTooLarge(width, height));
        return false;
    }
    const uint64_t view = m_viewSize;
    const auto [shownWidth, shownHeight] = fittedSize(width, height, int(view >> 32), int(view & 0xffffffffu));
    QImage image(shownWidth, shownHeight, QImage::Format_RGB32);
    if (image.isNull()) {
        fail(QStringLiteral("no memory for a picture of %1 x %2 pixels").arg(shownWidth).arg(shownHeight));
        return false;
    }
    m_scaler = sws_getCachedContext(m_scaler, width, height, AVPixelFormat(frame->format), shownWidth, shownHeight, AV_PIX_FMT_RGB32, SWS_BILINEAR,
        nullptr, nullptr, nullptr);
    if (!m_scaler) {
        fail(QStringLiteral("the pictures cannot be converted for the screen"));
        return false;
    }
    uint8_t* planes[4] = { image.bits(), nullptr, nullptr, nullptr };
    int strides[4] = { int(image.bytesPerLine()), 0, 0, 0 };
    sws_scale(m_scaler, frame->data, frame->linesize, 0, height, planes, strides);
    return putPicture({ image, time, serial });
}

bool FFmpegEngine::putPicture(const PictureQueue::Picture& picture)
{
    while (!m_pictures.put(picture, 50)) {
        if (stale(picture.serial))
            return false;
    }
    return true;
}

void FFmpegEngine::presentLoop()
{
    while (!m_abort) {
        PictureQueue::Picture picture;
        if (!m_pictures.take(picture, 50) || stale(picture.serial))
            continue;
        if (picture.image.isNull()) {
            const quint64 last = lastHandedOver();
            if (last == 0 && m_audioStream < 0) {
                // Pictures alone, and not one of them decoded: nothing of the stream was played.
                fail(QStringLiteral("the stream ended without a picture that could be decoded"));
                continue;
            }
            // The end comes after the last picture has been painted.
            waitForPaint(last, picture.serial, kNoDeadline);
            streamEnded(true, picture.serial);
        } else {
            presentVideo(picture);
        }
    }
}

bool FFmpegEngine::presentVideo(const PictureQueue::Picture& picture)
{
    const double time = picture.time;
    const int serial = picture.serial;
    bool seekFrame;
    quint64 frameSerial;
    {
        std::unique_lock lock(m_mutex);
        if (m_abort || m_seekRequested || serial != m_serial)
            return false;
        // The first picture of a seek's reading is the one sought: it shows at once.
        seekFrame = m_seekSerial == serial;
        const bool firstFrame = m_frameSerial == 0;
        double late = 0;
        while (!seekFrame) {
            if (m_abort || m_seekRequested || serial != m_serial)
                return false;
            if (m_paused) {
                m_changed.wait_for(lock, std::chrono::milliseconds(50));
                continue;
            }
            const double clock = masterClockLocked();
            // The first frame shows as soon as playback starts, whatever the sound's first time
            // (a live stream's sound may begin a little before its pictures); without sound
            // it starts the clock.
            if (firstFrame || clock < 0) {
                if (clock < 0)
                    anchorWallClockLocked(time);
                break;
            }
            // Handed over a little early: painting it takes a turn of the GUI's run loop.
            const double wait = time - clock - kPaintLeadSeconds;
            if (wait <= 0) {
                late = clock - time;
                break;
            }
            m_changed.wait_for(lock, std::chrono::duration<double>(std::min(wait, 0.05)));
        }
        if (!seekFrame && dropsLate(late, time, serial))
            return false;
        // Decided and handed over under the lock pause() takes: once paused, no frame of the
        // clock's goes to the screen.
        frameSerial = ++m_frameSerial;
        m_lastShown = time;
    }
    report([&](StreamEngineObserver* observer) { observer->engineFrame(picture.image, time, frameSerial); });
    // The frame sought is painted before the seek is done, and with "framedrop" 0 every frame is
    // painted before the next one goes. Otherwise the wait for the paint ends when the next frame
    // is due: a screen held for a moment (a busy machine) then gets the newer frame and drops the
    // one it has not painted, instead of every later frame going as late as the hold.
    const bool everyPaint = seekFrame || m_frameDrop == 0;
    waitForPaint(frameSerial, serial, everyPaint ? kNoDeadline : nextDue(time, serial) - kPaintLeadSeconds);
    if (seekFrame) {
        {
            std::lock_guard lock(m_mutex);
            if (m_seekSerial != serial || m_seekRequested)
                return true;
            m_seekSerial = -1;
            // Until the sound catches up, the wall clock runs from the frame sought.
            anchorWallClockLocked(time);
        }
        report([](StreamEngineObserver* observer) { observer->engineSeekDone(); });
    }
    return true;
}

bool FFmpegEngine::dropsLate(double late, double time, int serial)
{
    // Late by more than a frame: the next one is due already. "framedrop" says how many may go
    // in a row while painting falls behind, so that some frames still show; 0 shows every frame
    // however late. Beyond that, a frame is dropped while the next picture is ready and due too:
    // after the machine held the player, the pictures meet the clock at once instead of gaining
    // one frame a paint for a good part of a second.
    if (late > m_frameDuration && m_frameDrop > 0) {
        const double next = m_pictures.nextTime(serial);
        if (m_droppedInRow < m_frameDrop || (next >= 0 && next <= time + late)) {
            ++m_droppedInRow;
            return true;
        }
    }
    m_droppedInRow = 0;
    return false;
}

double FFmpegEngine::nextDue(double time, int serial)
{
    const double next = m_pictures.nextTime(serial);
    return next >= 0 ? next : time + m_frameDuration;
}

bool FFmpegEngine::waitForPaint(quint64 frameSerial, int serial, double until)
{
    std::unique_lock lock(m_mutex);
    const auto giveUp = WallClock::now() + std::chrono::milliseconds(kPaintWaitMs);
    while (!m_abort && m_paintedSerial < frameSerial && !m_seekRequested && serial == m_serial) {
        // The clock moves without news: it is read again at least every 50 ms.
        double wait = 0.05;
        const double clock = masterClockLocked();
        if (!m_paused && clock >= 0 && until < kNoDeadline) {
            if (clock >= until)
                return false;
            wait = std::min(wait, until - clock);
        }
        const auto now = WallClock::now();
        if (now >= giveUp)
            return false;
        m_changed.wait_for(lock, std::chrono::duration<double>(std::min(wait, seconds(giveUp - now))));
    }
    return true;
}

quint64 FFmpegEngine::lastHandedOver() const
{
    std::lock_guard lock(m_mutex);
    return m_frameSerial;
}

void FFmpegEngine::audioLoop()
{
    AVFrame* frame = av_frame_alloc();
    int current = -1;
    int errors = 0;
    while (frame && !m_abort) {
        PacketQueue::Item item;
        if (!m_audioPackets.take(item, 50)) {
            // Without sound the clock stands, and the pictures wait for it: a stall as well.
            updateLoadState(true);
            continue;
        }
        if (item.serial != current) {
            avcodec_flush_buffers(m_audioDecoder);
            current = item.serial;
            m_audio->reset();
            std::lock_guard lock(m_mutex);
            m_audioClockValid = false;
        }
        const bool end = !item.packet;
        if (stale(item.serial)) {
            av_packet_free(&item.packet);
            continue;
        }
        int result = avcodec_send_packet(m_audioDecoder, item.packet);
        av_packet_free(&item.packet);
        bool decoded = false;
        while (result >= 0 || result == AVERROR(EAGAIN)) {
            result = avcodec_receive_frame(m_audioDecoder, frame);
            if (result < 0)
                break;
            decoded = true;
            writeAudio(frame, item.serial);
            av_frame_unref(frame);
            if (m_abort)
                break;
        }
        if (decoded || result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            errors = 0;
        else if (++errors > kMaxDecodeErrors && m_videoStream < 0) {
            fail(QStringLiteral("the sound cannot be decoded: ") + errorText(result));
            break;
        }
        if (end) {
            avcodec_flush_buffers(m_audioDecoder);
            // The end comes when the last sample has been played.
            while (!stale(item.serial) && m_audio->bufferedBytes() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            streamEnded(false, item.serial);
        }
    }
    av_frame_free(&frame);
}

bool FFmpegEngine::writeAudio(AVFrame* frame, int serial)
{
    const int rate = m_audio->sampleRate();
    const int channels = m_audio->channels();
    double time;
    bool seekPending;
    {
        std::lock_guard lock(m_mutex);
        if (m_abort || m_seekRequested || serial != m_serial)
            return false;
        time = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp * m_audioTimeBase - m_startTime : -1;
        seekPending = m_seekSerial == serial;
        if (seekPending && time >= 0 && time + double(frame->nb_samples) / rate < m_seekTarget)
            return false;
        // Sound that comes after the pictures started on the wall clock (its thread was slow to
        // start on a busy machine) joins them where they are: what they passed is not played, so
        // the clock does not jump back and hold the pictures until the sound has caught up.
        if (!m_audioClockValid && m_wallClockValid && time >= 0 && time + double(frame->nb_samples) / rate <= masterClockLocked())
            return false;
    }
    if (!fitResampler(frame))
        return false;
    const int capacity = swr_get_out_samples(m_resampler, frame->nb_samples);
    if (capacity <= 0)
        return false;
    std::vector<uint8_t> samples(size_t(capacity) * channels * 2);
    uint8_t* out[1] = { samples.data() };
    const int converted = swr_convert(m_resampler, out, capacity, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (converted <= 0)
        return false;
    // Waits for room in the output (it does not play while paused).
    const qint64 ahead = qint64(kAudioAheadSeconds * m_audio->bytesPerSecond());
    while (m_audio->bufferedBytes() > ahead) {
        if (stale(serial))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    {
        std::lock_guard lock(m_mutex);
        if (m_abort || m_seekRequested || serial != m_serial)
            return false;
        if (!m_audioClockValid && time >= 0) {
            m_audioBase = time - double(m_audio->playedBytes()) / m_audio->bytesPerSecond();
            m_audioClockValid = true;
        }
    }
    m_audio->write(reinterpret_cast<const char*>(samples.data()), qint64(converted) * channels * 2);
    if (seekPending && m_videoStream < 0) {
        {
            std::lock_guard lock(m_mutex);
            m_seekSerial = -1;
        }
        report([](StreamEngineObserver* observer) { observer->engineSeekDone(); });
    }
    return true;
}

bool FFmpegEngine::fitResampler(AVFrame* frame)
{
    const int channels = frame->ch_layout.nb_channels;
    if (channels == m_resampledChannels && frame->format == m_resampledFormat && frame->sample_rate == m_resampledRate)
        return true;
    if (channels <= 0 || frame->format < 0 || frame->sample_rate <= 0)
        return false;
    // Into what the output was opened with, whatever the frame holds.
    AVChannelLayout out;
    av_channel_layout_default(&out, m_audio->channels());
    SwrContext* made = nullptr;
    const bool ready = swr_alloc_set_opts2(&made, &out, AV_SAMPLE_FMT_S16, m_audio->sampleRate(), &frame->ch_layout, AVSampleFormat(frame->format),
                           frame->sample_rate, 0, nullptr)
                           >= 0
                       && swr_init(made) >= 0;
    av_channel_layout_uninit(&out);
    if (!ready) {
        swr_free(&made);
        return false;
    }
    swr_free(&m_resampler);
    m_resampler = made;
    m_resampledChannels = channels;
    m_resampledFormat = frame->format;
    m_resampledRate = frame->sample_rate;
    return true;
}

void FFmpegEngine::streamEnded(bool video, int serial)
{
    bool done;
    {
        std::lock_guard lock(m_mutex);
        if (m_abort || m_seekRequested || serial != m_serial || m_finished)
            return;
        if (video) {
            m_videoEndedSerial = serial;
        } else {
            // The pictures left run on the wall clock from where the sound ended.
            const double clock = masterClockLocked();
            m_audioEndedSerial = serial;
            if (clock >= 0)
                anchorWallClockLocked(clock);
        }
        done = (m_videoStream < 0 || m_videoEndedSerial == m_serial) && (m_audioStream < 0 || m_audioEndedSerial == m_serial);
        if (done)
            m_finished = true;
        m_changed.notify_all();
    }
    if (done)
        report([](StreamEngineObserver* observer) { observer->engineFinished(StreamEngineObserver::Ended, {}); });
}

// ---- clock and load state

double FFmpegEngine::masterClockLocked() const
{
    if (m_audioStream >= 0 && m_audioClockValid && m_audioEndedSerial != m_serial)
        return m_audioBase + double(m_audio->playedBytes()) / m_audio->bytesPerSecond();
    if (m_wallClockValid)
        return m_wallBase + (m_paused ? 0 : seconds(WallClock::now() - m_wallStart));
    return -1;
}

void FFmpegEngine::anchorWallClockLocked(double at)
{
    m_wallBase = at;
    m_wallStart = WallClock::now();
    m_wallClockValid = true;
}

void FFmpegEngine::updateLoadState(bool consumerStarved)
{
    // One report at a time, so that the last one sent is the state now.
    std::lock_guard reporting(m_reportMutex);
    int bits;
    {
        std::lock_guard lock(m_mutex);
        if (!m_prepared || m_finished || m_abort)
            return;
        const double buffered = std::max(m_videoPackets.duration(), m_audioPackets.duration());
        const bool ended = m_readEnded;
        // Starved: the decoder wanted a packet and none was there.
        if (consumerStarved && !ended && !m_paused && !m_seekRequested)
            m_stalled = true;
        if (m_stalled && (ended || buffered >= kResumeSeconds))
            m_stalled = false;
        if (ended || buffered >= kReadySeconds)
            m_ready = true;
        if (m_stalled)
            m_ready = false;
        bits = StreamEngineObserver::Playable | (m_ready ? StreamEngineObserver::Ready : 0) | (m_stalled ? StreamEngineObserver::Stalled : 0);
        if (bits == m_reportedLoadState)
            return;
        m_reportedLoadState = bits;
    }
    report([bits](StreamEngineObserver* observer) { observer->engineLoadState(bits); });
}
