#pragma once

#include <QObject>
#include <QString>

class StreamPlayerView;

// A player of one streaming address (HLS or a progressive file over http or https), as the live
// room and the media viewer use it. Nothing is loaded before prepare(); play() called before the
// preparation is over starts playback once it is. Everything happens on the GUI thread, where the
// notifications below are posted through NotificationCenter with the player as their object.
//
// On every finish the playback state becomes stopped, posted before the finish notification.
// After shutDown() no thread of the player is left and nothing more is posted.
class StreamPlayer : public QObject
{
    Q_OBJECT
public:
    // Interrupted is never entered here: nothing on a desktop interrupts playback.
    enum class PlaybackState { Stopped, Playing, Paused, Interrupted, SeekingForward, SeekingBackward };
    // Bits of loadState(): playable once prepared; ready while a second or more is read ahead
    // (or the rest of the stream); stalled while playback waits for data that does not come, until
    // half a second is read ahead again. Every change is posted, and a change of the stalled bit
    // is also posted as a change of buffering.
    enum LoadState { LoadStateUnknown = 0, LoadStatePlayable = 1, LoadStateReady = 2, LoadStateStalled = 4 };
    // The "reason" of a finish notification.
    enum FinishReason { FinishReasonEnded = 0, FinishReasonError = 1, FinishReasonUserExited = 2 };

    static inline const QString preparedToPlayDidChangeNotification = QStringLiteral("StreamPlayerPreparedToPlayDidChange");
    static inline const QString playbackDidFinishNotification = QStringLiteral("StreamPlayerPlaybackDidFinish");
    static inline const QString playbackStateDidChangeNotification = QStringLiteral("StreamPlayerPlaybackStateDidChange");
    static inline const QString loadStateDidChangeNotification = QStringLiteral("StreamPlayerLoadStateDidChange");
    static inline const QString bufferingDidChangeNotification = QStringLiteral("StreamPlayerBufferingDidChange");
    // User-info key of the finish notification: a FinishReason.
    static inline const QString finishReasonKey = QStringLiteral("reason");

    using QObject::QObject;

    // The view the video is painted into; it belongs to the player until the caller adds it to
    // a view of its own.
    virtual StreamPlayerView* view() const = 0;

    virtual bool isPrepared() const = 0;
    virtual bool isPlaying() const = 0;

    virtual void prepare() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Ends playback as asked by the user: stopped, then a finish with reason 2.
    virtual void stop() = 0;
    // Ends everything at once, from any state; nothing is posted afterwards.
    virtual void shutDown() = 0;

    // Seconds from the start; setting it seeks, and the next frame painted is the one at that time.
    virtual double currentTime() const = 0;
    virtual void setCurrentTime(double seconds) = 0;
    // Seconds; 0 for a live stream and before preparation.
    virtual double duration() const = 0;
    // Seconds read ahead of the current time.
    virtual double bufferedDuration() const = 0;
    virtual PlaybackState playbackState() const = 0;
    virtual int loadState() const = 0;
};
