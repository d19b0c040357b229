#pragma once

#include "live/LiveSubscriptions.h"
#include "live/records/LiveDetailModel.h"
#include "live/room/PlayerBottomView.h"
#include "platform/foundation/Timer.h"
#include "platform/media/StreamPlayer.h"
#include "platform/ui/QuarterTurnView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QPointer>

#include <functional>
#include <optional>

struct Notification;

// The frame of a live room: everything above the room's content. A clear navigation overlay
// with back and share, the video header (cover, play logo, prompt strip, the streaming player and
// its control bar) and the white information bar under it (state badge, time and city,
// subscribe, title). It makes, starts, pauses and tears down the player, follows the player's
// notifications and the application's state, turns the header full screen, subscribes to an
// upcoming room, shares the room and hides the navigation bar while the room shows.
//
// The frame has no data of its own: the room loads its LiveDetailModel, sets it with
// setDetailModel() and calls createCoverView() once.
class SuperLiveDetailViewController : public ViewController
{
    Q_OBJECT
public:
    // The information bar and the strip behind the prompt carry these tags.
    static constexpr int kInfoViewTag = 101;
    static constexpr int kPromptStripTag = 1000;
    static QString pageName() { return QStringLiteral("直播详情页"); }

    explicit SuperLiveDetailViewController(QObject* parent = nullptr);
    ~SuperLiveDetailViewController() override;

    QString liveID() const { return m_liveID; }
    void setLiveID(const QString& liveID) { m_liveID = liveID; }
    // Called after each confirmed subscribe or unsubscribe.
    void setRssLiveSucceed(std::function<void()> callback) { m_rssLiveSucceed = std::move(callback); }

    const std::optional<LiveDetailModel>& detailModel() const { return m_detailModel; }
    void setDetailModel(const LiveDetailModel& model) { m_detailModel = model; }

    qint64 liveType() const { return m_liveType; }
    bool isLiving() const { return m_isLiving; }
    bool isFull() const { return m_isFull; }
    StreamPlayer* player() const { return m_player.data(); }
    Timer* playTimer() const { return m_playTimer.data(); }
    Timer* hidBottomTimer() const { return m_hidBottomTimer.data(); }

    PlayerBottomView* bottomView() const { return m_bottomView.data(); }
    QuarterTurnView* headView() const { return m_headView.data(); }
    ImageView* imgView() const { return m_imgView.data(); }
    View* customNavView() const { return m_customNavView.data(); }
    Button* backBtn() const { return m_backBtn.data(); }
    Button* liveShareBtn() const { return m_liveShareBtn.data(); }
    Button* starBtn() const { return m_starBtn.data(); }
    Button* rssBtn() const { return m_rssBtn.data(); }
    Label* promptLab() const { return m_promptLab.data(); }
    Label* statusLab() const { return m_statusLab.data(); }
    Label* timeLab() const { return m_timeLab.data(); }
    Label* titleLab() const { return m_titleLab.data(); }
    // The information bar (tag 101) once the header is built.
    View* infoView() const;
    TextView* inputTextView() const { return m_inputTextView.data(); }
    void setInputTextView(TextView* textView) { m_inputTextView = textView; }

    // ---- Operations ------------------------------------------------------------------------------
    void createCoverView();
    void initPlayer();
    void startPlay();
    void destroyQKMediaPlay();
    void startPlayTime();
    void dealTime();
    void hiddenBottomView();

    // ---- Actions ---------------------------------------------------------------------------------
    void backBtnClick();
    void liveShareBtnClick();
    void starBtnClick();
    void playBtnClick();
    void fullBtnClick();
    void sliderValueChanged();
    void rssBtnClick();
    void singleTap();
    void hidBottomTimerFire();

    // The texts of the prompt strip and of the share.
    static QString expiredPrompt() { return QStringLiteral("视频已过期~"); }
    static QString endedPrompt() { return QStringLiteral("播放结束~"); }
    static QString errorPrompt() { return QStringLiteral("视频出错~"); }
    static QString unknownPrompt() { return QStringLiteral("未知错误~"); }
    static QString shareText(const QString& title);
    // The address the player is made for: the live stream while the room is live, the recording
    // otherwise; only an http or https address reaches the player.
    static QString playAddress(const LiveDetailModel& model, bool living);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Leaving the screen with nothing presented over it and no longer on its navigation stack
    // (popped, or its stack cut back): the room will not show again.
    bool isLeftForGood() const;
    // The keyboard's frame changes; the room fills it in.
    virtual void keyboardWillChangeFrame(const Notification& notification);
    // The room's subscription as every screen shares it: the room marks when it asks for its
    // detail and says when a detail has replaced the one it held.
    LiveSubscriptions& subscriptions() { return m_subscriptions; }

private:
    void buildInfoView();
    void setPromptText(const QString& text);
    void observePlayer();
    void observeApplicationOnce();
    void applicationStateChanged(Qt::ApplicationState state);
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void preparedToPlayChanged();
    void playbackStateChanged();
    void playbackFinished(const Notification& notification);
    void layoutFullScreen();
    void cancelTimers();
    // Turns the subscription shown here over when it is this room's.
    void turnSubscription(const QString& liveInfoID);
    void presentShareSheet(const QImage& fetched);

    QString m_liveID;
    std::function<void()> m_rssLiveSucceed;
    std::optional<LiveDetailModel> m_detailModel;
    qint64 m_liveType = 0;
    bool m_isLiving = false;
    bool m_isFull = false;
    bool m_observesApplication = false;
    // The player went with the application to the background: becoming active brings it back.
    bool m_tornDownInBackground = false;
    // The room's picture on its way for the share sheet; 0 when none is.
    quint64 m_shareImageTicket = 0;
    QPointer<StreamPlayer> m_player;
    QPointer<Timer> m_playTimer;
    QPointer<Timer> m_hidBottomTimer;
    QPointer<PlayerBottomView> m_bottomView;
    QPointer<QuarterTurnView> m_headView;
    QPointer<ImageView> m_imgView;
    QPointer<View> m_customNavView;
    QPointer<Button> m_backBtn;
    QPointer<Button> m_liveShareBtn;
    QPointer<Button> m_starBtn;
    QPointer<Button> m_rssBtn;
    QPointer<View> m_promptStrip;
    QPointer<Label> m_promptLab;
    QPointer<Label> m_statusLab;
    QPointer<Label> m_timeLab;
    QPointer<Label> m_titleLab;
    QPointer<View> m_infoView;
    QPointer<TextView> m_inputTextView;
    // The observer of the current player's notifications, so that they are dropped together.
    QObject m_playerObserver;
    LiveSubscriptions m_subscriptions{ [this](const QString& liveInfoID) { turnSubscription(liveInfoID); } };
};
