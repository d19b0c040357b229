#include "stars/media/AVPlayerView.h"

#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/FFmpegStreamPlayer.h"
#include "platform/media/StreamPlayerOptions.h"
#include "platform/media/StreamPlayerView.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"

#include <QUrl>

AVPlayerView::AVPlayerView(const QRectF& frame, const QString& playUrl, QWidget* parent)
    : View(frame, parent)
    , m_currentPlayUrl(playUrl)
{
    setObjectName(QStringLiteral("AVPlayerView"));
    setBackgroundColor(Qt::transparent);

    m_tap = new TapGestureRecognizer(guardedCallback(this, [this](TapGestureRecognizer*) { tapPlayerView(); }));
    m_tap->setNumberOfTapsRequired(1);
    addGestureRecognizer(m_tap);

    // The player shows in the whole view from the start; it loads and plays on the first tap, which
    // starts its media program: a viewer opened and left without a tap costs none.
    getPlayItem();

    m_pauseImgView = new ImageView(this);
    m_pauseImgView->setObjectName(QStringLiteral("pauseImgView"));
    m_pauseImgView->setBackgroundColor(Qt::transparent);
    m_pauseImgView->setImage(ImageLibrary::named(QLatin1String(kPlayIcon)));
    m_pauseImgView->setHidden(false);
    layoutSubviews();
}

AVPlayerView::~AVPlayerView() { releasePlayer(); }

void AVPlayerView::layoutSubviews()
{
    const QRectF whole(QPointF(0, 0), bounds().size());
    if (m_playerView)
        m_playerView->setFrame(whole);
    if (m_pauseImgView)
        m_pauseImgView->setFrame(QRectF(whole.center() - QPointF(kPlayIconSide / 2, kPlayIconSide / 2), QSizeF(kPlayIconSide, kPlayIconSide)));
}

QString AVPlayerView::playAddress(const QString& address)
{
    return QString::fromLatin1(QUrl(address.trimmed(), QUrl::TolerantMode).toEncoded());
}

StreamPlayer* AVPlayerView::getPlayItem()
{
    releasePlayer();
    auto* player = new FFmpegStreamPlayer(playAddress(m_currentPlayUrl), StreamPlayerOptions::defaults(), this);
    m_player = player;
    m_playerView = player->view();
    m_playerView->setObjectName(QStringLiteral("playerView"));
    m_playerView->setBackgroundColor(Qt::transparent);
    m_playerView->setUserInteractionEnabled(false);
    addSubview(m_playerView);
    if (m_pauseImgView)
        m_pauseImgView->raise();
    layoutSubviews();
    m_playerView->show();
    observe(player);
    return player;
}

void AVPlayerView::releasePlayer()
{
    // Nothing of the old player reaches this view any more.
    delete m_observer;
    m_observer = nullptr;
    if (m_player) {
        m_player->shutDown();
        m_player->deleteLater();
    }
    m_player = nullptr;
    // The picture of the old player may be under the finger that tapped: it goes on the next turn.
    if (m_playerView) {
        m_playerView->hide();
        m_playerView->deleteLater();
    }
    m_playerView = nullptr;
}

void AVPlayerView::observe(StreamPlayer* player)
{
    m_observer = new QObject(this);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(m_observer, StreamPlayer::playbackStateDidChangeNotification, [this](const Notification&) { playbackStateChanged(); }, player);
    center->addObserver(
        m_observer, StreamPlayer::playbackDidFinishNotification,
        [this](const Notification& notification) { finished(notification.userInfo.value(StreamPlayer::finishReasonKey).toInt()); }, player);
}

void AVPlayerView::playbackStateChanged()
{
    // The video stopped playing while it could play (paused, or stopped at its end).
    if (!m_player || !m_player->isPrepared())
        return;
    const StreamPlayer::PlaybackState state = m_player->playbackState();
    if (state == StreamPlayer::PlaybackState::Paused || state == StreamPlayer::PlaybackState::Stopped)
        m_pauseImgView->setHidden(false);
}

void AVPlayerView::finished(int reason)
{
    if (reason == StreamPlayer::FinishReasonEnded)
        playbackFinished();
    else
        m_itemFailed = true;
    m_pauseImgView->setHidden(false);
}

void AVPlayerView::playbackFinished() { m_isFinish = true; }

void AVPlayerView::tapPlayerView()
{
    m_pauseImgView->setHidden(!m_pauseImgView->isHidden());
    if (m_pauseImgView->isHidden()) {
        if (m_isFinish || m_itemFailed || !m_player)
            switchVideoWithUrl(m_currentPlayUrl);
        // Loads at the first play; a player loading or loaded already goes on as it is.
        m_player->prepare();
        m_player->play();
    } else if (m_player) {
        m_player->pause();
    }
}

void AVPlayerView::switchVideoWithUrl(const QString& url)
{
    m_isFinish = false;
    m_itemFailed = false;
    m_currentPlayUrl = url;
    getPlayItem();
}
