#pragma once

#include "DemuxerGate.h"
#include "PacketQueue.h"
#include "PictureQueue.h"
#include "platform/media/StreamEngine.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class AudioOutput;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct SwsContext;
struct SwrContext;

// One stream played with FFmpeg, on four threads: the demuxer reads packets into one bounded
// queue per stream; the video decoder decodes and converts pictures a few frames ahead into a
// bounded queue; the presenter waits for each picture's time on the master clock and hands it to
// the GUI, then waits until it is painted or the next picture is due; the audio thread decodes, resamples to 16-bit samples
// and feeds the AudioOutput, whose played samples are the master clock (without sound, the wall
// clock from the first frame shown). Decoding ahead keeps decoding and conversion off the path
// from a frame's time to its paint, which on a busy machine is what made frames late. Every
// blocking read of the demuxer checks an interrupt callback, so that a shutdown ends the threads
// within a fraction of a second, and so that a stream ends with an error when it sends more than
// kMaxBytesWithoutPacket without a packet coming out of the demuxer (bytes without a start code,
// which FFmpeg's parser would gather without end), when no packet comes out for
// kMaxTimeWithoutPacket (a server that accepts and sends nothing, or drips). What the demuxer
// allocates for what a stream declares is bounded by the media program's memory limit.
//
// The engine is shared with its threads (the player holds it through FFmpegEngineHandle):
// shutDown() returns at once, whatever FFmpeg is busy with, and the engine goes with the last of
// them. The demuxer's thread starts the others and waits for them before it lets the streams go.
class FFmpegEngine : public std::enable_shared_from_this<FFmpegEngine>
{
public:
    FFmpegEngine(const StreamEngineSettings& settings, StreamEngineObserver* observer);
    ~FFmpegEngine();

    void prepare();
    void play();
    void pause();
    quint64 seek(double seconds);
    // Aborts reading and decoding and silences the observer; returns without waiting for a thread.
    void shutDown();
    double currentTime() const;
    double bufferedDuration() const;
    void framePainted(quint64 serial);
    // The pixels the pictures are shown in: each is converted at its size fitted inside them.
    void setViewSize(int width, int height);

private:
    using WallClock = std::chrono::steady_clock;

    static int interrupted(void* opaque);
    // Whether more than kMaxBytesWithoutPacket came in since the last packet; for good once it did.
    bool readTooFarWithoutPacket();
    // Whether kMaxTimeWithoutPacket passed since the last packet; for good once it did.
    bool waitedTooLongForPacket();
    // Why the reading was stopped by one of the limits above, or empty while none stopped it.
    QString limitPassed() const;
    // The demuxer's clock: the steady clock, or the test's.
    std::chrono::steady_clock::time_point demuxerNow() const;
    // A packet came out or a seek was made: the limits count from here.
    void restartLimits();

    // The demuxer's thread: reads, then waits for the decoders' threads and frees the streams.
    void run();
    void readLoop();
    void releaseStreams();
    bool open(QString* error);
    bool openDecoder(int streamIndex, AVCodecContext** decoder);
    bool queuesFull() const;
    // Whether what av_read_frame returned is the stream's end rather than a demuxer giving up.
    bool isEnd(int result) const;
    void performSeek();
    void fail(const QString& detail);

    // The decoders' threads.
    void videoLoop();
    void audioLoop();
    // Converts a decoded frame into the picture queue; false when it was not queued (before a
    // seek's target, stale or aborted).
    bool queuePicture(AVFrame* frame, int serial);
    // Waits for room in the picture queue; false when the reading went stale meanwhile.
    bool putPicture(const PictureQueue::Picture& picture);
    // The presenter's thread: shows the queued pictures on the clock.
    void presentLoop();
    // False when the picture was not shown (dropped, stale or aborted).
    bool presentVideo(const PictureQueue::Picture& picture);
    bool writeAudio(AVFrame* frame, int serial);
    // The resampler takes the frame's channels, sample format and rate; it is made again when a
    // frame brings others (a later segment encoded otherwise). False when none can take them.
    bool fitResampler(AVFrame* frame);
    // Whether a frame `late` seconds behind the clock is dropped; the caller holds m_mutex.
    bool dropsLate(double late, double time, int serial);
    // Waits until the frame is painted, or (on the clock, while playing) until `until`, at most
    // kPaintWaitMs; false when it was not painted by then.
    bool waitForPaint(quint64 frameSerial, int serial, double until);
    // When the picture after the one at `time` is due: the next queued one's time, or a frame on.
    double nextDue(double time, int serial);
    quint64 lastHandedOver() const;
    void streamEnded(bool video, int serial);

    // Calls the observer unless the engine was shut down; a shutdown waits for a call under way.
    template<typename Call>
    void report(Call call);

    // The clock everything is shown by, in seconds from the start; negative while unknown.
    // The caller holds m_mutex.
    double masterClockLocked() const;
    // The wall clock reads `seconds` now and runs on from there.
    void anchorWallClockLocked(double seconds);
    void updateLoadState(bool consumerStarved = false);
    bool stale(int serial) const;

    const StreamEngineSettings m_settings;
    StreamEngineObserver* const m_observer;
    const int m_frameDrop;

    std::thread m_reader;
    std::thread m_videoThread;
    std::thread m_presentThread;
    std::thread m_audioThread;
    std::atomic<bool> m_abort{ false };
    // The GUI thread's own.
    bool m_shutDown = false;
    std::mutex m_observerMutex;
    bool m_silenced = false;
    // The demuxer's thread's own: whether its reads are counted (from opening until the streams
    // are let go), what the gate had read when the last packet came out, and whether too much
    // came in since.
    bool m_counting = false;
    int64_t m_bytesAtPacket = 0;
    bool m_readTooFar = false;
    std::chrono::steady_clock::time_point m_packetAt;
    bool m_waitedTooLong = false;
    // Whether a packet of a stream played was ever queued; the demuxer's thread's own.
    bool m_queuedAPacket = false;

    AVFormatContext* m_format = nullptr;
    DemuxerGate m_gate;
    AVCodecContext* m_videoDecoder = nullptr;
    AVCodecContext* m_audioDecoder = nullptr;
    SwsContext* m_scaler = nullptr;
    // The view's width in the high half, its height in the low one; any thread sets it.
    std::atomic<uint64_t> m_viewSize;
    SwrContext* m_resampler = nullptr;
    // What the resampler was made for: channels, sample format and rate of the decoded sound.
    int m_resampledChannels = 0;
    int m_resampledFormat = -1;
    int m_resampledRate = 0;
    std::unique_ptr<AudioOutput> m_audio;
    int m_videoStream = -1;
    int m_audioStream = -1;
    double m_startTime = 0;
    double m_videoTimeBase = 0;
    double m_audioTimeBase = 0;
    double m_frameDuration = 0.04;
    // Where the last picture of a finished stream starts; negative while unknown or live.
    double m_lastFrameStart = -1;
    bool m_live = false;

    PacketQueue m_videoPackets;
    PacketQueue m_audioPackets;
    PictureQueue m_pictures;

    // Shared state, under m_mutex.
    std::mutex m_reportMutex;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_prepared = false;
    bool m_paused = true;
    bool m_finished = false;
    bool m_readEnded = false;
    int m_serial = 0;
    bool m_seekRequested = false;
    double m_seekTarget = 0;
    int m_seekSerial = -1; // the serial whose first frame completes a seek
    int m_videoEndedSerial = -1;
    int m_audioEndedSerial = -1;
    // The audio clock: the time of the first sample written since the last reset.
    bool m_audioClockValid = false;
    double m_audioBase = 0;
    // The wall clock: `m_wallBase` seconds at `m_wallStart`, standing still while paused.
    bool m_wallClockValid = false;
    double m_wallBase = 0;
    WallClock::time_point m_wallStart;
    double m_lastShown = 0;
    // The time of the last picture decoded, for a frame without a timestamp.
    double m_lastDecoded = 0;
    quint64 m_frameSerial = 0;
    quint64 m_paintedSerial = 0;
    bool m_stalled = false;
    bool m_ready = false;
    int m_reportedLoadState = -1;
    // Late frames dropped in a row; the presenter's own.
    int m_droppedInRow = 0;
    // Frames behind the clock left unconverted in a row; the video decoder's own (under m_mutex).
    int m_skippedInRow = 0;
};
