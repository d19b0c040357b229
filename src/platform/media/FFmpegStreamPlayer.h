#pragma once

#include "platform/media/MediaProgramBudget.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/StreamPlayerOptions.h"

#include <QPointer>
#include <QString>

#include <memory>

class StreamEngine;
class StreamPlayerView;
class StreamEngineRelay;

// The streaming player on FFmpeg. The decoding runs in a media program of its own for each stream
// (MediaProcessEngine, the program found by StreamEngineLoader); this side keeps the states,
// paints the frames and posts the notifications on the GUI thread.
//
// Only http and https addresses are opened: any other one, or a missing decoder, ends playback
// with reason 1 once prepare() is called.
//
// The program is one of the few that may run at once (MediaProgramBudget): a player whose view is
// covered may have to give its program up to one on screen. It then keeps its states as they were,
// and when its view shows again a new program takes the stream up: a recording where it stood, a
// live stream at its edge. Nothing is posted for the change.
class FFmpegStreamPlayer : public StreamPlayer, private MediaProgramBudget::Holder
{
    Q_OBJECT
public:
    FFmpegStreamPlayer(const QString& address, const StreamPlayerOptions& options, QObject* parent = nullptr);
    ~FFmpegStreamPlayer() override;

    StreamPlayerView* view() const override;
    bool isPrepared() const override { return m_prepared; }
    bool isPlaying() const override { return m_state == PlaybackState::Playing; }
    void prepare() override;
    void play() override;
    void pause() override;
    void stop() override;
    void shutDown() override;
    double currentTime() const override;
    void setCurrentTime(double seconds) override;
    double duration() const override { return m_duration; }
    double bufferedDuration() const override;
    PlaybackState playbackState() const override { return m_state; }
    int loadState() const override { return m_loadState; }

    QString address() const { return m_address; }
    // Whether a media program plays the stream now: none before prepare(), while the player waits
    // for its place among the programs, after it gave its program up, or after the end.
    bool hasProgram() const { return bool(m_engine); }

private:
    friend class StreamEngineRelay;

    void enginePrepared(double duration, bool hasVideo);
    // Shows the newest frame the engine handed over, if the screen has not taken it yet.
    void engineFrame();
    void engineLoadState(int bits);
    void engineSeekDone();
    void engineFinished(int reason, const QString& detail);
    void framePainted(quint64 serial);
    // Tells the engine the pixels the view shows the pictures in.
    void tellViewSize();

    void setState(PlaybackState state);
    void finish(int reason);
    void finishLater(int reason, const QString& detail);
    void stopEngine();
    // Starts a program for the stream, the first time or to take it up again.
    void startEngine();

    bool isShown() const override;
    void programGranted() override;
    void programTaken() override;

    QString m_address;
    StreamPlayerOptions m_options;
    // What prepare() found: the program and the address handed to it.
    QString m_program;
    QString m_openedAddress;
    QPointer<StreamPlayerView> m_view;
    std::unique_ptr<StreamEngineRelay> m_relay;
    std::unique_ptr<StreamEngine> m_engine;
    PlaybackState m_state = PlaybackState::Stopped;
    int m_loadState = LoadStateUnknown;
    double m_duration = 0;
    double m_seekTarget = 0;
    // Frames up to this serial were handed over before the last seek: one still on its way to
    // the screen when the seek was asked for is not shown after it.
    quint64 m_framesBeforeSeek = 0;
    // Each program numbers its frames from 1: the view is given them after those of the programs
    // before, so that a paint of an earlier program's frame is never taken for the new one's.
    quint64 m_serialBase = 0;
    quint64 m_lastViewSerial = 0;
    // Where a recording given up while covered goes on from (-1: from its start, or live).
    double m_resumeAt = -1;
    // Bumped at every shutdown: news from an engine that is gone is dropped.
    quint64 m_generation = 0;
    bool m_preparing = false;
    bool m_prepared = false;
    bool m_playWanted = false;
    bool m_firstFramePainted = false;
    bool m_hasVideo = true;
    bool m_seeking = false;
    bool m_finished = false;
    bool m_shutDown = false;
    // Asked the budget for a program, and not left it yet.
    bool m_inBudget = false;
    // Gave its program up while covered; waits to be shown again.
    bool m_suspended = false;
    // A new program takes the prepared stream up, and has not said it is prepared yet.
    bool m_resuming = false;
    // The seek that takes a recording back to where it stood is under way.
    bool m_resumeSeek = false;
};
