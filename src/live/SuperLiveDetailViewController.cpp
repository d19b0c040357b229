/*
 * Shows one live room: a header with the room's cover and, for rooms that get one, a stream player
 * with a control bar, then an info strip with the status badge, place and time, title and a
 * subscribe button. createCoverView builds the header once from m_detailModel and calls initPlayer
 * and buildInfoView. The player reports through notifications to preparedToPlayChanged,
 * playbackStateChanged and playbackFinished, which drive the bar and the prompt. Taps, the star
 * and the bar's buttons lead to startPlay, a pause or destroyQKMediaPlay, and a torn-down player
 * is rebuilt by the next startPlay. Application state changes pause, tear down or resume playback,
 * subscribing goes through the shared m_subscriptions switch, and sharing fetches the cover before
 * the sheet opens.
 */
#include "live/SuperLiveDetailViewController.h"

#include "core/config/AppConfig.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/records/ContentKind.h"
#include "core/share/ShareProcedure.h"
#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "core/style/PaletteLive.h"
#include "core/tools/MyTools.h"
#include "live/room/PlayerBottomView.h"
#include "platform/foundation/DelayedCalls.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/media/FFmpegStreamPlayer.h"
#include "platform/media/StreamPlayerView.h"
#include "platform/net/WebAddress.h"
#include "platform/net/image/ImageDownloader.h"
#include "platform/services/ApplicationState.h"
#include "platform/services/IdleTimer.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "platform/ui/widgets/Slider.h"

#include <QLabel>
#include <QtMath>

namespace {

// Height of the band above the video inside the header; in portrait the cover and player start at
// this offset, so a 375-wide screen gets a 200-high video and a 220-high header.
constexpr double kStatusBand = 20;
// Fixed height of the info view under the header; its status badge sits at y 49 inside it.
constexpr double kInfoHeight = 72;
// Height of the prompt strip and label laid along the bottom of the cover.
constexpr double kPromptHeight = 40;
constexpr double kStarSide = 35;
constexpr double kNavButtonSide = 30;
constexpr double kNavButtonAlpha = 0.6;
// Length of the fade that shows or hides the control bar in hiddenBottomView.
constexpr double kBarAnimationSeconds = 1.0;
// Delay before a shown control bar hides itself again; each tap cancels the pending timer and
// starts over.
constexpr double kBarHideSeconds = 5.0;
// Interval at which dealTime refreshes a replay's played time and slider.
constexpr double kProgressSeconds = 1.0;
constexpr double kFullScreenSeconds = 0.5;

// Promotional text put after the title in shareText and before the signature in the sheet text.
const QString kPromotion = QStringLiteral("「澜叶」APP每日实时更新全球明星星踪，最新娱乐资讯，高清大图，让你追星更简单 ");

// The height of the video area for a screen width.
double videoHeight(double width) { return width * 200 / 375; }

// The product site followed by a fixed suffix; it ends both the share text and the sheet text.
QString shareSignature() { return AppConfig::productSite() + QStringLiteral("（分享自@MIRELO澜叶 ）"); }

} // namespace

// Only names the object; views are built in viewDidLoad and createCoverView.
SuperLiveDetailViewController::SuperLiveDetailViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("SuperLiveDetailViewController"));
}

SuperLiveDetailViewController::~SuperLiveDetailViewController()
{
    // A share picture still being fetched is cancelled before the screen goes.
    if (m_shareImageTicket)
        ImageDownloader::shared()->cancel(m_shareImageTicket);
    // Tears the player down, which also stops both timers and drops the player's observers; the
    // keyboard observer registered under this screen is removed after the HUD is dismissed.
    destroyQKMediaPlay();
    MyTools::dismissHUDShownFor(this);
    NotificationCenter::defaultCenter()->removeObserver(this);
    // The screen held dimming off for its video; the application dims again once it is gone.
    IdleTimer::shared()->setIdleTimerDisabled(false);
}

// Null until buildInfoView has run.
View* SuperLiveDetailViewController::infoView() const { return m_infoView.data(); }

// Title, then the promotion, then the signature; a title "T" gives "T" + promotion + site +
// suffix.
QString SuperLiveDetailViewController::shareText(const QString& title) { return title + kPromotion + shareSignature(); }

QString SuperLiveDetailViewController::playAddress(const LiveDetailModel& model, bool living)
{
    // A live room plays its HLS address, any other room its playback address.
    const QString address = living ? model.vedioUrlHls : model.vedioPlaybackURL;
    // The player refuses anything else itself; an empty address keeps every other scheme away
    // from it and ends the same way, with an error.
    return WebAddress::isWebAddress(address) ? address : QString();
}

// ---- Opening ------------------------------------------------------------------------------------

void SuperLiveDetailViewController::viewDidLoad()
{
    // Builds only the parts that need no room record: page colour, title, swipe-back, keyboard
    // observation and the overlay with the back and share buttons; the header waits for
    // createCoverView.
    const double width = Screen::width();
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("直播详情")));
    // Swipe-back stays on even though viewWillAppear hides the navigation bar.
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
    NotificationCenter::defaultCenter()->addObserver(
        this, KeyboardNotifications::keyboardWillChangeFrame, [this](const Notification& notification) { keyboardWillChangeFrame(notification); });

    // The screen's own strip of buttons at y 27, standing in for the hidden navigation bar;
    // fullBtnClick hides it in full screen.
    auto* nav = new View(QRectF(0, 27, width, kNavButtonSide), view());
    nav->setObjectName(QStringLiteral("customNavView"));
    nav->setBackgroundColor(Qt::transparent);
    m_customNavView = nav;
    m_backBtn = new Button(QRectF(10, 0, kNavButtonSide, kNavButtonSide), nav);
    m_backBtn->setObjectName(QStringLiteral("backBtn"));
    m_backBtn->setAlpha(kNavButtonAlpha);
    m_backBtn->setImage(ImageLibrary::named(QStringLiteral("player_back.png")));
    m_backBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { backBtnClick(); }));
    // Placed at width - 40, so a 30-wide button keeps a 10-point margin on the right, as the back
    // button does on the left.
    m_liveShareBtn = new Button(QRectF(width - 40, 0, kNavButtonSide, kNavButtonSide), nav);
    m_liveShareBtn->setObjectName(QStringLiteral("liveShareBtn"));
    m_liveShareBtn->setAlpha(kNavButtonAlpha);
    m_liveShareBtn->setImage(ImageLibrary::named(QStringLiteral("live_share.png")));
    m_liveShareBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { liveShareBtnClick(); }));
}

void SuperLiveDetailViewController::keyboardWillChangeFrame(const Notification&) {}

void SuperLiveDetailViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The bar is hidden because the room draws its own back and share buttons.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    // Paired with endLogPageView in viewWillDisappear.
    UsageAnalytics::shared()->beginLogPageView(pageName());
    // A replay that went on playing while another screen covered the room shows its progress
    // again: leaving the screen stopped the timer.
    if (m_player && !m_isLiving && m_player->isPlaying())
        startPlayTime();
    // The room keeps the screen from dimming while it shows, from its first appearance on.
    IdleTimer::shared()->setIdleTimerDisabled(true);
}

void SuperLiveDetailViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    NavigationController* navigation = navigationController();
    // The bar comes back only when the next top screen is not another room, so going straight from
    // one room to another keeps it hidden.
    if (navigation && !qobject_cast<SuperLiveDetailViewController*>(navigation->topViewController()))
        navigation->setNavigationBarHidden(false, animated);
    UsageAnalytics::shared()->endLogPageView(pageName());
    // Covered by another screen or left: the screen dims again as anywhere else.
    IdleTimer::shared()->setIdleTimerDisabled(false);
}

// True when the screen presents nothing and is no longer in its navigation stack, that is popped
// rather than covered; with no navigation controller it counts as left. The const_cast only serves
// the lookup in the stack.
bool SuperLiveDetailViewController::isLeftForGood() const
{
    if (presentedViewController())
        return false;
    const NavigationController* navigation = navigationController();
    return !navigation || !navigation->viewControllers().contains(const_cast<SuperLiveDetailViewController*>(this));
}

void SuperLiveDetailViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // Both timers stop while hidden; viewWillAppear restarts the progress timer for a replay that
    // still plays, and the bar's timer is made again on the bar's next showing.
    cancelTimers();
}

void SuperLiveDetailViewController::cancelTimers()
{
    // Each timer is invalidated and cleared, so startPlayTime and hiddenBottomView schedule fresh
    // ones later.
    if (m_hidBottomTimer)
        m_hidBottomTimer->invalidate();
    m_hidBottomTimer = nullptr;
    if (m_playTimer)
        m_playTimer->invalidate();
    m_playTimer = nullptr;
}

// ---- The header ---------------------------------------------------------------------------------

void SuperLiveDetailViewController::createCoverView()
{
    // Runs once: it needs the room's record, and returns when the header already exists.
    if (!m_detailModel || m_headView)
        return;
    const LiveDetailModel& room = *m_detailModel;
    const double width = Screen::width();
    const double video = videoHeight(width);
    // The badges in buildInfoView read state 0 as upcoming, 1 as live and anything else as a
    // replay.
    const qint64 state = room.stateValue();
    const qint64 type = room.typeValue();
    const bool expired = JsonText::flagFromText(room.isOverdueTime);
    m_liveType = type;
    // Only type 0 with state 1 counts as live; this picks the HLS address and the live handling of
    // pause and the background.
    m_isLiving = type == 0 && state == 1;

    // The header turns to landscape as a whole: everything in it lies on the turning view's content.
    auto* turning = new QuarterTurnView(QRectF(0, 0, width, video + kStatusBand), view());
    turning->setObjectName(QStringLiteral("headView"));
    // Everything goes on the content view so that the whole header turns with it in full screen.
    View* head = turning->contentView();
    head->setBackgroundColor(Palette::kLiveBackground);
    m_headView = turning;

    auto* cover = new ImageView(QRectF(0, kStatusBand, width, video), head);
    cover->setObjectName(QStringLiteral("imgView"));
    cover->setContentMode(ContentMode::AspectFill);
    cover->setClipsToBounds(true);
    cover->setUserInteractionEnabled(true);
    cover->setImageWithURL(room.imgURL, ImageLibrary::imageNamed(QStringLiteral("act_cover_default.png")));
    m_imgView = cover;
    // The header ends at the cover's bottom, the band plus the video: 20 + 200 = 220 on a 375-wide
    // screen.
    turning->setHeight(cover->bottom());

    // Only type 0 rooms that are not upcoming get the prompt area; an expired replay (state 2)
    // gets no player, just the expired prompt.
    if (state != 0 && type == 0) {
        if (!(state == 2 && expired))
            initPlayer();
        // Strip and label share one frame along the cover's bottom; the half-transparent strip
        // sits behind the label's text.
        auto* strip = new View(QRectF(0, video - kPromptHeight, width, kPromptHeight), cover);
        strip->setBackgroundColor(Palette::kLiveBarStrip);
        strip->setAlpha(0.5);
        strip->setTag(kPromptStripTag);
        m_promptStrip = strip;
        auto* prompt = new Label(QRectF(0, video - kPromptHeight, width, kPromptHeight), cover);
        prompt->setObjectName(QStringLiteral("promptLab"));
        prompt->setTextColor(Palette::kTextOnAccent);
        prompt->setTextAlignment(Qt::AlignCenter);
        prompt->setFontSize(18);
        prompt->setBackgroundColor(Qt::transparent);
        m_promptLab = prompt;
        // An empty text leaves the strip hidden through setPromptText.
        setPromptText(state == 2 && expired ? expiredPrompt() : QString());
    }

    auto* star = new Button(QRectF(0, 0, kStarSide, kStarSide), cover);
    star->setObjectName(QStringLiteral("starBtn"));
    star->setBackgroundColor(Qt::transparent);
    star->setImage(ImageLibrary::named(QStringLiteral("video_logo.png")));
    star->setCenter(cover->bounds().center());
    // The play logo shows only when a player was made, centred on the cover.
    star->setHidden(!m_player);
    star->onTouchUpInside(guardedCallback(this, [this](Button*) { starBtnClick(); }));
    m_starBtn = star;

    // The info view is placed at the header's bottom, so it must follow the header.
    buildInfoView();
}

void SuperLiveDetailViewController::buildInfoView()
{
    // Relies on createCoverView having checked the record and built the header.
    const LiveDetailModel& room = *m_detailModel;
    const qint64 state = room.stateValue();
    const double width = Screen::width();
    auto* info = new View(QRectF(0, m_headView->bottom(), width, kInfoHeight), view());
    info->setObjectName(QStringLiteral("infoView"));
    info->setBackgroundColor(Palette::kPageBackground);
    info->setTag(kInfoViewTag);
    m_infoView = info;

    auto* status = new Label(QRectF(10, 49, 50, 14), info);
    status->setObjectName(QStringLiteral("statusLab"));
    status->setTextColor(Palette::kTextOnAccent);
    status->setTextAlignment(Qt::AlignCenter);
    status->setFontSize(9);
    status->setCornerRadius(4);
    status->setClipsToBounds(true);
    // Badge text and colour by state: upcoming, live, or replay for any other value.
    if (state == 0) {
        status->setText(QStringLiteral("预告"));
        status->setBackgroundColor(Palette::kLiveUpcomingBadge);
    } else if (state == 1) {
        status->setText(QStringLiteral("正在直播"));
        status->setBackgroundColor(Palette::kLiveNowBadge);
    } else {
        status->setText(QStringLiteral("回放"));
        status->setBackgroundColor(Palette::kLiveReplayBadge);
    }
    m_statusLab = status;

    // Sits at the right edge, 5 points above the badge; its selected image shows a subscribed
    // room.
    auto* rss = new Button(QRectF(width - 50, status->top() - 5, 40, 24), info);
    rss->setObjectName(QStringLiteral("rssBtn"));
    rss->setImage(ImageLibrary::named(QStringLiteral("live_subscribe.png")), Button::Normal);
    rss->setImage(ImageLibrary::named(QStringLiteral("live_subscribed.png")), Button::Selected);
    rss->setSelected(JsonText::flagFromText(room.isSubscibe));
    // Subscribing is offered only for upcoming rooms.
    rss->setHidden(state != 0);
    rss->onTouchUpInside(guardedCallback(this, [this](Button*) { rssBtnClick(); }));
    m_rssBtn = rss;

    // The time label fills the gap from 8 past the badge to 10 before the subscribe button: on a
    // 375-wide screen it starts at 68 and is 325 - 10 - 68 = 247 wide.
    const double timeLeft = status->right() + 8;
    auto* time = new Label(QRectF(timeLeft, status->top(), rss->left() - 10 - timeLeft, status->frameHeight()), info);
    time->setObjectName(QStringLiteral("timeLab"));
    time->setTextColor(Palette::kSecondaryText);
    time->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    time->setFontSize(Metrics::kCaptionFontSize);
    time->setText(QStringLiteral("%1 %2").arg(room.city, room.startTime));
    m_timeLab = time;

    // Margins of 10 on both sides: 355 wide on a 375-wide screen.
    const double titleWidth = width - status->left() - 10;
    auto* title = new Label(QRectF(status->left(), 9, titleWidth, 0), info);
    title->setObjectName(QStringLiteral("titleLab"));
    title->setTextColor(Palette::kTitleText);
    title->setFontSize(Metrics::kBodyFontSize);
    title->setNumberOfLines(2);
    title->setText(room.title);
    // The height is the smaller of the measured text height, rounded up, and what the two-line
    // label fits, so a short title takes one line and a long one stops at two.
    const double twoLines = title->sizeThatFits(QSizeF(titleWidth, 0)).height();
    const double measured = qCeil(MyTools::heightForTextWithTextWidth(titleWidth, room.title, Metrics::kBodyFontSize));
    title->setHeight(qMin(measured, twoLines));
    m_titleLab = title;
}

void SuperLiveDetailViewController::setPromptText(const QString& text)
{
    // Rooms without a prompt area have no label; the call does nothing then.
    if (!m_promptLab)
        return;
    m_promptLab->setText(text);
    // The strip follows its text: hidden while there is nothing to say.
    if (m_promptStrip)
        m_promptStrip->setHidden(text.isEmpty());
}

// ---- The player ---------------------------------------------------------------------------------

void SuperLiveDetailViewController::initPlayer()
{
    // Reached from createCoverView and from startPlay after a teardown; it needs the record, the
    // header and the cover.
    if (!m_detailModel || !m_headView || !m_imgView)
        return;
    StreamPlayerOptions options = StreamPlayerOptions::defaults();
    options.setFormatOption(QStringLiteral("max_delay"), 250);
    options.setPlayerOption(QStringLiteral("framedrop"), 0);
    // The player belongs to the screen; an address that playAddress emptied makes it finish with
    // an error.
    auto* player = new FFmpegStreamPlayer(playAddress(*m_detailModel, m_isLiving), options, this);
    m_player = player;
    StreamPlayerView* playerView = player->view();
    playerView->setObjectName(QStringLiteral("playerView"));
    playerView->setBackgroundColor(Palette::kLivePlayerBackground);
    // The player takes the cover's frame and goes beneath it, so the cover stays in view until
    // playbackStateChanged hides it on Playing.
    playerView->setFrame(m_imgView->frame());
    playerView->setScalingMode(StreamPlayerView::ScalingMode::AspectFit);
    m_headView->contentView()->insertSubviewBelow(playerView, m_imgView);
    observePlayer();
    // Only replays track their played time.
    if (!m_isLiving)
        startPlayTime();
    // The tap and the application-state connection are set up once, though a new player is built
    // after each teardown.
    observeApplicationOnce();
    // The bar outlives the player and is reused by every new one.
    if (!m_bottomView) {
        const double width = Screen::width();
        auto* bar = new PlayerBottomView(
            QRectF(0, playerView->bottom() - PlayerBottomView::kHeight, width, PlayerBottomView::kHeight), m_headView->contentView());
        bar->setBackgroundColor(Qt::transparent);
        bar->setHidden(true);
        bar->playBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { playBtnClick(); }));
        bar->fullBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { fullBtnClick(); }));
        bar->progressSlider()->setContinuous(true);
        bar->progressSlider()->onValueChanged(guardedCallback(this, [this](Slider*) { sliderValueChanged(); }));
        m_bottomView = bar;
    }
    // Keeps the bar above the content after each new player view is inserted.
    m_bottomView->raise();
}

void SuperLiveDetailViewController::observePlayer()
{
    // All player observers are registered under m_playerObserver and filtered to this player, so
    // destroyQKMediaPlay drops them in one call without touching the keyboard observer held under
    // the screen itself.
    NotificationCenter* center = NotificationCenter::defaultCenter();
    QObject* sender = m_player.data();
    center->addObserver(
        &m_playerObserver, StreamPlayer::preparedToPlayDidChangeNotification, [this](const Notification&) { preparedToPlayChanged(); }, sender);
    center->addObserver(
        &m_playerObserver, StreamPlayer::playbackDidFinishNotification, [this](const Notification& notification) { playbackFinished(notification); },
        sender);
    center->addObserver(
        &m_playerObserver, StreamPlayer::playbackStateDidChangeNotification, [this](const Notification&) { playbackStateChanged(); }, sender);
    // Followed, but nothing on screen depends on them.
    center->addObserver(
        &m_playerObserver, StreamPlayer::loadStateDidChangeNotification, [](const Notification&) {}, sender);
    center->addObserver(
        &m_playerObserver, StreamPlayer::bufferingDidChangeNotification, [](const Notification&) {}, sender);
}

void SuperLiveDetailViewController::observeApplicationOnce()
{
    // std::exchange returns the old flag: the first call sets it and goes on, later calls return.
    if (std::exchange(m_observesApplication, true))
        return;
    // A single tap anywhere on the page shows or hides the bar.
    auto* tap = new TapGestureRecognizer(guardedCallback(this, [this](TapGestureRecognizer*) { singleTap(); }), this);
    tap->setNumberOfTapsRequired(1);
    view()->addGestureRecognizer(tap);
    connect(ApplicationState::shared(), &ApplicationState::changed, this, &SuperLiveDetailViewController::applicationStateChanged);
}

void SuperLiveDetailViewController::startPlay()
{
    // A missing player is rebuilt only when the header exists; initPlayer may still make none.
    if (!m_player) {
        // Torn down by pause, the background or a finish: a new player for the room, started
        // at once, as the play logo and the play button promise.
        if (!m_detailModel || !m_headView)
            return;
        initPlayer();
        if (!m_player)
            return;
    }
    // Prepares and plays only as needed, so a call on a player that already plays changes nothing.
    if (!m_player->isPrepared())
        m_player->prepare();
    if (!m_player->isPlaying())
        m_player->play();
}

void SuperLiveDetailViewController::destroyQKMediaPlay()
{
    if (!m_player)
        return;
    // Both timers stop with the player, the bar's hiding timer included.
    cancelTimers();
    NotificationCenter::defaultCenter()->removeObserver(&m_playerObserver);
    StreamPlayer* player = m_player.data();
    // m_player is cleared first, so from here on the rest of the screen sees no player.
    m_player = nullptr;
    player->stop();
    player->shutDown();
    // The view and the player are deleted later rather than now, since playbackFinished reaches
    // here from the player's own notification.
    if (StreamPlayerView* playerView = player->view())
        playerView->deleteLater();
    player->deleteLater();
}

void SuperLiveDetailViewController::startPlayTime()
{
    // No second timer while a valid one runs; the one made repeats every second.
    if (m_playTimer && m_playTimer->isValid())
        return;
    m_playTimer = Timer::scheduledTimer(this, kProgressSeconds, true, [this](Timer*) { dealTime(); });
}

void SuperLiveDetailViewController::dealTime()
{
    if (!m_player || !m_bottomView)
        return;
    const double duration = m_player->duration();
    double current = m_player->currentTime();
    // Played time is capped at the duration: 65.7 s of a 60 s replay shows as 60; the slider takes
    // whole seconds, and anything under one puts it at 0.
    if (current >= duration)
        current = duration;
    const qint64 seconds = qint64(current);
    m_bottomView->playTimeLab()->setText(PlayerBottomView::timeText(seconds));
    m_bottomView->progressSlider()->setValue(seconds < 1 ? 0 : float(seconds));
}

void SuperLiveDetailViewController::preparedToPlayChanged()
{
    // Live rooms have no length; for a replay the slider's maximum and total label take whole
    // seconds, so 125.9 s gives 125.
    if (m_isLiving || !m_player || !m_bottomView)
        return;
    const qint64 seconds = qint64(m_player->duration());
    m_bottomView->progressSlider()->setMaximumValue(float(seconds));
    m_bottomView->totalTimeLab()->setText(PlayerBottomView::timeText(seconds));
}

void SuperLiveDetailViewController::playbackStateChanged()
{
    if (!m_player || !m_bottomView)
        return;
    // A selected play button offers to play; playBtnClick starts the player when it is selected.
    Button* play = m_bottomView->playBtn();
    switch (m_player->playbackState()) {
    case StreamPlayer::PlaybackState::Playing:
        // The cover is hidden once frames play and comes back only in playbackFinished.
        if (m_imgView)
            m_imgView->setHidden(true);
        play->setSelected(false);
        break;
    // Every state other than Playing, seeking included, shows the button as ready to play.
    case StreamPlayer::PlaybackState::Stopped:
    case StreamPlayer::PlaybackState::Paused:
    case StreamPlayer::PlaybackState::Interrupted:
    case StreamPlayer::PlaybackState::SeekingForward:
    case StreamPlayer::PlaybackState::SeekingBackward:
        play->setSelected(true);
        break;
    }
}

void SuperLiveDetailViewController::playbackFinished(const Notification& notification)
{
    // The cover returns and the ended prompt shows before the reason is read.
    if (m_imgView)
        m_imgView->setHidden(false);
    setPromptText(endedPrompt());
    // fullBtnClick toggles, so it is called only to leave full screen before the player goes.
    if (m_isFull)
        fullBtnClick();
    destroyQKMediaPlay();
    const int reason = notification.userInfo.value(StreamPlayer::finishReasonKey).toInt();
    // An error shows the error prompt; an ended playback or a user exit keeps the ended prompt;
    // any other reason shows the unknown prompt.
    if (reason == StreamPlayer::FinishReasonError)
        setPromptText(errorPrompt());
    else if (reason != StreamPlayer::FinishReasonEnded && reason != StreamPlayer::FinishReasonUserExited)
        setPromptText(unknownPrompt());
}

// ---- The control bar ----------------------------------------------------------------------------

void SuperLiveDetailViewController::singleTap() { hiddenBottomView(); }

void SuperLiveDetailViewController::hidBottomTimerFire() { hiddenBottomView(); }

// Any pending hide timer is cancelled first, so each tap restarts the count: a tap shows the bar,
// 5 s later the timer hides it, and the completion then sees it hidden and schedules nothing.
void SuperLiveDetailViewController::hiddenBottomView()
{
    if (m_hidBottomTimer)
        m_hidBottomTimer->invalidate();
    m_hidBottomTimer = nullptr;
    if (!m_bottomView)
        return;
    QPointer<PlayerBottomView> bar = m_bottomView;
    Animation::animate(
        kBarAnimationSeconds, [bar] { bar->setHidden(!bar->isHidden()); }, guardedCallback(this, [this](bool) {
            // Only a bar left showing gets a hide timer, and only one at a time.
            if (m_bottomView && !m_bottomView->isHidden() && !m_hidBottomTimer)
                m_hidBottomTimer = Timer::scheduledTimer(this, kBarHideSeconds, true, [this](Timer*) { hidBottomTimerFire(); });
        }));
}

void SuperLiveDetailViewController::starBtnClick() { startPlay(); }

void SuperLiveDetailViewController::playBtnClick()
{
    if (!m_bottomView)
        return;
    Button* play = m_bottomView->playBtn();
    // Selected means ready to play; otherwise a live room is torn down, since it is not paused,
    // and a replay pauses in place.
    if (play->isSelected()) {
        startPlay();
    } else if (m_isLiving) {
        destroyQKMediaPlay();
    } else if (m_player) {
        m_player->pause();
    }
    // A torn-down live player sends no state change, so the button is flipped here for live rooms;
    // a replay's button follows playbackStateChanged.
    if (m_isLiving)
        play->setSelected(!play->isSelected());
}

void SuperLiveDetailViewController::sliderValueChanged()
{
    // Seeking applies to replays only.
    if (m_isLiving || !m_bottomView || !m_player)
        return;
    double seconds = m_bottomView->progressSlider()->value();
    const double duration = m_player->duration();
    // A drag to the end seeks to one second before it: a 120 s replay set to 120 seeks to 119, so
    // the seek never lands past the end.
    if (seconds >= duration)
        seconds = duration - 1;
    m_player->setCurrentTime(seconds);
    // A seek also resumes playback and restarts the progress timer.
    startPlay();
    startPlayTime();
}

// ---- Full screen --------------------------------------------------------------------------------

void SuperLiveDetailViewController::fullBtnClick()
{
    // The overlay buttons hide while full and come back when the header returns.
    m_isFull = !m_isFull;
    if (m_customNavView)
        m_customNavView->setHidden(m_isFull);
    // Turned, the header is all the screen shows, whatever the room laid over it since.
    if (m_isFull && m_headView)
        m_headView->raise();
    // The new layout is animated over half a second.
    Animation::animate(kFullScreenSeconds, guardedCallback(this, [this] { layoutFullScreen(); }));
}

void SuperLiveDetailViewController::layoutFullScreen()
{
    if (!m_headView)
        return;
    const double width = Screen::width();
    const QRectF screen = view()->bounds();
    // Full screen fills the page's bounds; leaving it gives back the portrait header, width by
    // video plus band.
    m_headView->setFrame(m_isFull ? screen : QRectF(0, 0, width, videoHeight(width) + kStatusBand));
    // The header turns inside the portrait screen; the device keeps its orientation.
    m_headView->setTurned(m_isFull);
    // Turned a quarter, the content runs along the long side, so width and height swap: 375×667
    // bounds give a 667×375 video starting at the top.
    const QRectF video = m_isFull ? QRectF(0, 0, screen.height(), screen.width()) : QRectF(0, kStatusBand, width, videoHeight(width));
    if (m_player)
        m_player->view()->setFrame(video);
    if (m_imgView)
        m_imgView->setFrame(video);
    if (m_starBtn)
        m_starBtn->setCenter(QPointF(video.width() / 2, video.height() / 2));
    if (m_bottomView) {
        // The bar spans the video's width along its bottom and lays out its controls again for the
        // new size.
        m_bottomView->setFrame(QRectF(0, video.bottom() - PlayerBottomView::kHeight, video.width(), PlayerBottomView::kHeight));
        m_bottomView->layoutSubviews();
    }
}

// ---- The application's state --------------------------------------------------------------------

void SuperLiveDetailViewController::applicationStateChanged(Qt::ApplicationState state)
{
    // Active resumes, inactive pauses, and hidden or suspended counts as the background.
    switch (state) {
    case Qt::ApplicationActive:
        applicationDidBecomeActive();
        break;
    case Qt::ApplicationInactive:
        applicationWillResignActive();
        break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        applicationDidEnterBackground();
        break;
    }
}

void SuperLiveDetailViewController::applicationWillResignActive()
{
    // Pausing keeps the player and its position for the return.
    if (m_player)
        m_player->pause();
}

void SuperLiveDetailViewController::applicationDidEnterBackground()
{
    if (!m_player)
        return;
    // A live room's player is torn down and flagged for rebuilding on return; a replay only
    // pauses, keeping its position.
    if (m_isLiving) {
        destroyQKMediaPlay();
        m_tornDownInBackground = true;
    } else {
        m_player->pause();
    }
}

void SuperLiveDetailViewController::applicationDidBecomeActive()
{
    // Only a player that is there, or a live room's player that the background took, resumes:
    // a replay that ended or failed stays as it is.
    if (m_player || std::exchange(m_tornDownInBackground, false))
        startPlay();
    // Only while the room shows: a screen over it dims as anywhere else.
    if (isVisible())
        IdleTimer::shared()->setIdleTimerDisabled(true);
}

// ---- Subscribing and sharing --------------------------------------------------------------------

void SuperLiveDetailViewController::rssBtnClick()
{
    if (!m_detailModel)
        return;
    // Read before sending, so a refusal names the direction that was asked for.
    const bool wasSubscribed = JsonText::flagFromText(m_detailModel->isSubscibe);
    // Taken by value, so the opener's callback still runs after the screen is gone.
    const std::function<void()> succeed = m_rssLiveSucceed;
    // The reply belongs to the switch, not to the screen: a room left meanwhile still has its
    // opener told, as the server has turned the subscription. Only the screen's own part waits
    // for the screen; the button turns with every screen that shows the room.
    const RequestFailure failed(guardedCallback(this, [this] { MyTools::dismissHUDShownFor(this); }), guardedCallback(this, [this](const HttpError&) {
        // The message shows only while the screen still sits in a navigation controller.
        if (navigationController())
            MyTools::showTextHUDInView(view(), QStringLiteral("网络不太稳定哟~"));
    }));
    // toggle returns false while a request for this room runs, from any screen; no HUD is shown
    // then.
    const bool sent = m_subscriptions.toggle(
        m_liveID, { .turn =
                          [succeed](const QString&) {
                              if (succeed)
                                  succeed();
                          },
                      .answered = guardedCallback(this,
                          [this, wasSubscribed](const ApiReply& reply) {
                              MyTools::dismissHUDShownFor(this);
                              if (!reply.isSuccess() && navigationController())
                                  MyTools::showTextHUDInView(view(), wasSubscribed ? QStringLiteral("取消订阅失败~") : QStringLiteral("订阅失败~"));
                          }),
                      .failed = failed });
    // The HUD is shown on the main window for this screen; the answered or failed handler, or the
    // destructor, dismisses it.
    if (sent)
        MyTools::showHUDInView(MyTools::getMainWindow(), this);
}

void SuperLiveDetailViewController::turnSubscription(const QString& liveInfoID)
{
    // Turns for other rooms, or before the record has come, change nothing.
    if (liveInfoID != m_liveID || !m_detailModel)
        return;
    // Flips the stored flag text and the button together: "1" becomes "0" and the button shows
    // unsubscribed.
    const bool subscribed = !JsonText::flagFromText(m_detailModel->isSubscibe);
    m_detailModel->isSubscibe = subscribed ? QStringLiteral("1") : QStringLiteral("0");
    if (m_rssBtn)
        m_rssBtn->setSelected(subscribed);
}

void SuperLiveDetailViewController::liveShareBtnClick()
{
    if (!m_detailModel)
        return;
    // An earlier fetch is cancelled and its ticket zeroed, so quick repeated taps open one sheet.
    if (m_shareImageTicket)
        ImageDownloader::shared()->cancel(std::exchange(m_shareImageTicket, 0));
    // The sheet carries the room's picture, fetched from its address before the sheet opens.
    const QUrl address(m_detailModel->imgURL);
    // An address that cannot be fetched opens the sheet at once with no picture, and
    // presentShareSheet then uses the cover.
    if (!ImageDownloader::isFetchable(address)) {
        presentShareSheet(QImage());
        return;
    }
    m_shareImageTicket = ImageDownloader::shared()->downloadImage(address, guardedCallback(this, [this](const ImageDownloader::Result& result) {
        // The ticket is cleared before the sheet opens, so the destructor cancels nothing that has
        // already finished.
        m_shareImageTicket = 0;
        presentShareSheet(result.image);
    }));
}

void SuperLiveDetailViewController::presentShareSheet(const QImage& fetched)
{
    if (!m_detailModel)
        return;
    const LiveDetailModel& room = *m_detailModel;
    // Without the fetched picture, the cover as it shows now (the placeholder while it has not come).
    const QImage cover = !fetched.isNull() ? fetched : (m_imgView ? m_imgView->image().toImage() : QImage());
    // The share text joins the title, promotion and signature; the sheet text leaves out the
    // title.
    ShareProcedure::share(view(), { .title = room.title,
                                      .shareText = shareText(room.title),
                                      .sheetText = kPromotion + shareSignature(),
                                      .url = room.shareURL,
                                      .image = cover,
                                      .contentID = m_liveID,
                                      .kind = ContentKind::liveRoom() });
}

void SuperLiveDetailViewController::backBtnClick()
{
    // Without a navigation controller the back button does nothing.
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
