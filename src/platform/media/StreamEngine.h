#pragma once

#include <QImage>
#include <QMap>
#include <QString>

#include <chrono>
#include <functional>

// The seam between the streaming player and its decoder. The decoder (FFmpeg, Qt Multimedia for
// sound) runs in a media program of its own, one process a stream (MediaProcessEngine on the
// application's side), so the application links neither. Everything here is header-only and free
// of QObject: the media program includes it without linking the application's libraries.

// What one engine is asked to play and how.
struct StreamEngineSettings
{
    QString address;
    // Handed to the demuxer when the address is opened (avformat_open_input's options).
    QMap<QString, int> formatOptions;
    // The player's own integer options ("framedrop", ...).
    QMap<QString, int> playerOptions;
    // For tests (StreamPlayerOptions::setDemuxerClock): the clock the demuxer's deadline is read
    // on, in place of the steady clock.
    std::function<std::chrono::steady_clock::time_point()> demuxerClock;
    // For tests (StreamPlayerOptions::setProgressClock): the clock the application's own
    // deadlines of the stream are read on, in place of the steady clock.
    std::function<std::chrono::steady_clock::time_point()> progressClock;
};

// What an engine reports. Called on the engine's own threads, never after shutDown() returned
// (a shutdown waits for a call under way); the receiver takes the news to its own thread.
class StreamEngineObserver
{
public:
    // The load state bits the player reports (StreamPlayer::LoadState).
    enum LoadBits { Playable = 1, Ready = 2, Stalled = 4 };
    enum FinishReason { Ended = 0, Failed = 1 };

    virtual ~StreamEngineObserver() = default;

    // Opened and decodable: the duration in seconds (0 for a live stream), and whether there is
    // a picture at all (without one, nothing is ever painted).
    virtual void enginePrepared(double duration, bool hasVideo) = 0;
    // A frame to show; the receiver calls StreamEngine::framePainted(serial) once it is painted.
    virtual void engineFrame(const QImage& image, double time, quint64 serial) = 0;
    virtual void engineLoadState(int bits) = 0;
    // A seek asked for with seek() has shown its first frame (or the stream has none).
    virtual void engineSeekDone() = 0;
    // No more frames will come: the end (Ended) or a failure (Failed, with a reason for the log).
    virtual void engineFinished(int reason, const QString& detail) = 0;
};

// One stream being played. Made on the GUI thread and used only from there.
class StreamEngine
{
public:
    virtual ~StreamEngine() = default;

    // Opens the address on the engine's threads; enginePrepared or engineFinished follows.
    virtual void prepare() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Seconds from the start of the stream; the next frame shown is the one at that time.
    // Returns the serial of the last frame handed over before the seek: that one and any earlier
    // one may still be on their way to the screen, and belong to the reading the seek ends.
    virtual quint64 seek(double seconds) = 0;
    // Aborts reading and decoding and returns at once: the engine's threads end on their own, when
    // FFmpeg next lets them see the abort, and need nothing of the caller's. Nothing is reported
    // afterwards.
    virtual void shutDown() = 0;

    virtual double currentTime() const = 0;
    virtual double bufferedDuration() const = 0;
    // The GUI has painted the frame handed over with this serial.
    virtual void framePainted(quint64 serial) = 0;
    // The pixels the pictures are shown in (at most the screen's): each picture is scaled to fit
    // inside them, never enlarged. Until told, pictures fit inside kDefaultViewSide square.
    virtual void setViewSize(int width, int height) = 0;

    static constexpr int kDefaultViewSide = 3840;
};
