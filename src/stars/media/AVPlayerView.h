#pragma once

#include "platform/media/StreamPlayer.h"
#include "platform/media/StreamPlayerView.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QString>

class ImageView;
class TapGestureRecognizer;

// One video of the media viewer, played with the streaming player: nothing is loaded (no media
// program started) and nothing plays until the first tap; a tap plays or pauses, and the play icon
// shows whenever the video is not playing (at the start, paused, failed or ended). After the end,
// or after the video failed, the next tap plays it again from the start on a fresh player: a
// finished player does not play again.
//
// The view owns its player: when it goes, the player is shut down at once (no sound, no thread
// left behind).
class AVPlayerView : public View
{
    Q_OBJECT
public:
    AVPlayerView(const QRectF& frame, const QString& playUrl, QWidget* parent = nullptr);
    ~AVPlayerView() override;

    QString currentPlayUrl() const { return m_currentPlayUrl; }
    // The player of the current address; a new one after every switch.
    StreamPlayer* player() const { return m_player.data(); }
    // A played video reached its end: the next play starts a fresh player from the beginning.
    bool isFinish() const { return m_isFinish; }
    ImageView* pauseImgView() const { return m_pauseImgView; }
    TapGestureRecognizer* tapRecognizer() const { return m_tap; }

    // The tap on the view: plays or pauses.
    void tapPlayerView();
    // Plays another address (or the same one afresh) on a new player.
    void switchVideoWithUrl(const QString& url);
    // Makes a fresh player for currentPlayUrl, shutting the previous one down; it loads and plays
    // only when the next tap asks.
    StreamPlayer* getPlayItem();
    // The video reached its end.
    void playbackFinished();

    // The address handed to the player: read tolerantly and escaped once, where an address cannot
    // hold what it has (blanks, Chinese); what is escaped already ("%20") stays as it is.
    static QString playAddress(const QString& address);

    static constexpr const char* kPlayIcon = "icon_vid_detail_play.png";
    static constexpr double kPlayIconSide = 50;

    void layoutSubviews() override;

private:
    void observe(StreamPlayer* player);
    void releasePlayer();
    void playbackStateChanged();
    void finished(int reason);

    QString m_currentPlayUrl;
    QPointer<StreamPlayer> m_player;
    QPointer<StreamPlayerView> m_playerView;
    ImageView* m_pauseImgView = nullptr;
    TapGestureRecognizer* m_tap = nullptr;
    // Receives the current player's notifications; replaced with the player.
    QObject* m_observer = nullptr;
    bool m_isFinish = false;
    // The current player failed: like an ended one, it cannot play again.
    bool m_itemFailed = false;
};
