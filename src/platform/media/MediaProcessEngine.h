#pragma once

#include "platform/media/StreamEngine.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>

class MediaChannel;
class MediaFrameRing;
class MediaInbox;
class QProcess;
class SharedPages;
struct MediaMessage;
struct MediaStatusPage;

// A stream played by a media program of its own: the program (beside the application, see
// StreamEngineLoader) demuxes, decodes and plays the sound under the kernel's limits, and this
// side speaks the StreamEngine interface to the player. Commands go to the program and its news
// comes back over a socket (MediaChannel); pictures come through shared memory the program writes
// and this side maps read-only (MediaFrameRing), the clock through a status page (MediaStatusPage).
//
// Everything the program sends is outside input: a message out of bounds, a program that ends,
// is killed or crashes, or one whose status page stops beating for kAnswerTimeout, ends the stream
// as failed, and the program is killed. A shutdown kills it at once and never waits for it.
//
// A beat says only that the program's main thread runs, not that its stream does (FFmpeg can be
// stuck in a playlist while the beat goes on): a stream that shows nothing (no picture, no move
// of its clock) within kProgressDeadline of opening, or whose picture and clock stand still that
// long while it is asked to play, ends as failed too, whatever the page says.
//
// Made and used on the GUI thread, where it also reports.
class MediaProcessEngine : public QObject, public StreamEngine
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kAnswerTimeout{ 10 };
    static constexpr std::chrono::seconds kProgressDeadline{ 30 };

    MediaProcessEngine(const QString& program, const StreamEngineSettings& settings, StreamEngineObserver* observer);
    // For tests and fuzzing: a program already at the other end of `channel`; nothing is started.
    MediaProcessEngine(std::shared_ptr<MediaChannel> channel, const StreamEngineSettings& settings, StreamEngineObserver* observer);
    ~MediaProcessEngine() override;

    void prepare() override;
    void play() override;
    void pause() override;
    quint64 seek(double seconds) override;
    void shutDown() override;
    double currentTime() const override;
    double bufferedDuration() const override;
    void framePainted(quint64 serial) override;
    void setViewSize(int width, int height) override;

private:
    using Clock = std::chrono::steady_clock;

    // Spawns the program with its end of a new channel; false when no channel could be made.
    bool startProgram();
    // Handles what the program sent, kMessagesPerTurn at a turn of the GUI thread's loop.
    void readMessages();
    // False when the message is not one the program may send now.
    bool handle(MediaMessage& message, int fd);
    bool handleFrame(const MediaMessage& message);
    void watch();
    // The stream moved on (a picture, its clock, a seek done): its deadline starts again.
    void progressed();
    // Fails a stream that was due to move on and did not within kProgressDeadline.
    void checkProgress();
    Clock::time_point progressNow() const;
    void send(const MediaMessage& message);
    void sendViewSize();
    void fail(const QString& detail);
    // The program closed its end of the socket: it ended, or ends now.
    void programClosed();
    void processEnded(int exitCode, int exitStatus);
    // Kills the program and lets its QProcess go once it is reaped.
    void endProcess();
    const MediaStatusPage* page() const;
    double pageValue(bool time) const;

    const QString m_program;
    const StreamEngineSettings m_settings;
    StreamEngineObserver* const m_observer;

    QProcess* m_process = nullptr;
    std::shared_ptr<MediaChannel> m_channel;
    std::unique_ptr<MediaInbox> m_inbox;
    QTimer m_watch;
    std::shared_ptr<SharedPages> m_status;
    std::unique_ptr<MediaFrameRing> m_ring;
    uint32_t m_ringId = 0;

    Clock::time_point m_startedAt;
    uint64_t m_lastBeat = 0;
    Clock::time_point m_lastBeatAt;
    int64_t m_sentClockOffset = 0;
    // On progressNow()'s clock: when the stream last moved on, or was asked to.
    Clock::time_point m_progressAt;
    double m_progressTime = 0;
    // The stream has shown a picture or moved its clock once.
    bool m_moved = false;
    bool m_prepared = false;
    quint64 m_lastSerial = 0;
    // Frames up to this serial belong to a reading a seek ended; while a seek is not yet taken
    // by the program, every frame does.
    quint64 m_seekFloor = 0;
    int m_seeksUnanswered = 0;
    bool m_paused = true;
    // The clock as it stood when paused (or when a seek made while paused was done).
    bool m_frozenValid = false;
    double m_frozen = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_shutDown = false;
    // The pixels the pictures are shown in, told the program on opening and when they change.
    int m_viewWidth = 0;
    int m_viewHeight = 0;
};
