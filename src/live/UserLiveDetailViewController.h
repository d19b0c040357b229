#pragma once

#include "content/trails/records/StarTrailDetailModel.h"
#include "core/chrome/NoNetworkView.h"
#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/comments/EditBoxView.h"
#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "core/records/BarrageModel.h"
#include "live/SuperLiveDetailViewController.h"
#include "live/records/ImageTextModel.h"
#include "live/room/LiveToolbar.h"
#include "platform/barrage/SpriteDescriptor.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/input/TextViewDelegate.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "platform/ui/widgets/Label.h"

#include <QList>
#include <QPointer>

#include <memory>

#include <optional>

class ApiReply;
class BarrageCanvas;
class Button;
struct Notification;
class LivePublisher;

// The live room. It loads the room's detail, hands it to the frame above (video header and
// information bar) and builds the content area below: the list of image-and-text posts, titled
// "图文直播", led by the room's recommended trail when it has one. A live room polls its newer
// posts 3 seconds after each answer (60 seconds after a transport failure) and pages older ones on
// pull-up; an ended room pages its posts by row offset; an upcoming room loads none. Leaving the
// room for good ends the polling.
//
// Over the posts the viewers' comments fly as a barrage: the room polls the comments by running
// total 3 seconds after each answer and feeds one queued comment every half second to the
// barrage canvas. The toolbar's "弹幕" button switches the overlay; one poll chain runs at most.
//
// The viewer writes a comment in a box that waits below the main window's bottom edge and rides
// on the keyboard while it is up; a clear mask over the room, sparing the toolbar, ends typing.
// The box belongs to the main window, so that it can ride over the whole screen, and leaves it
// with the room.
class UserLiveDetailViewController : public SuperLiveDetailViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public NoNetworkViewDelegate,
                                     public TextViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr double kPollSeconds = 3.0;
    static constexpr double kPollAfterFailureSeconds = 60.0;
    // The delayed call of the next live poll, by name.
    static QString livePollOperation() { return QStringLiteral("getImageTextListDataWithLiving"); }
    static QString unstableNetworkText() { return QStringLiteral("网络不太稳定哟~"); }
    static constexpr int kBarragePageSize = 100;
    static constexpr double kBarragePollSeconds = 3.0;
    static constexpr double kBarrageFeedSeconds = 0.5;
    // The feed waits while more sprites than this are on the canvas.
    static constexpr int kMaxSprites = 50;
    static constexpr float kBarrageSpeed = 80.0f;
    // The delayed call of the next comment poll, by name.
    static QString barragePollOperation() { return QStringLiteral("getBarrageData"); }

    explicit UserLiveDetailViewController(QObject* parent = nullptr);
    ~UserLiveDetailViewController() override;

    // ---- State ---------------------------------------------------------------------------------
    const QList<ImageTextModel>& imgTextAry() const { return m_imgTextAry; }
    const std::optional<StarTrailDetailModel>& recStarTrail() const { return m_recStarTrail; }
    bool isRefresh() const { return m_isRefresh; }
    qint64 imgTextPage() const { return m_imgTextPage; }
    // Polling has ended for good: the room was left.
    bool isStopped() const { return m_stopped; }
    View* liveView() const { return m_liveView.data(); }
    TableView* liveTabView() const { return m_liveTabView.data(); }
    Label* emptyLab() const { return m_emptyLab.data(); }
    NoNetworkView* noNetView() const { return m_noNetView.data(); }
    const QList<BarrageModel>& barrageAry() const { return m_barrageAry; }
    qint64 barragePage() const { return m_barragePage; }
    Timer* barrageTimer() const { return m_barrageTimer.data(); }
    BarrageCanvas* barrageRenderer() const { return m_barrage.get(); }
    LiveToolbar* liveToolbar() const { return m_liveToolbar.data(); }
    // The comment box on the main window, its placeholder and the mask that ends typing.
    EditBoxView* inputView() const { return m_inputView.data(); }
    Label* placeholderLab() const { return m_placeholderLab.data(); }
    Button* maskBtn() const { return m_maskBtn.data(); }

    // ---- Operations ----------------------------------------------------------------------------
    void getLiveDetailData();
    void createLiveView();
    void getRecommendStarTrail(const QString& starTrailID);
    void getImageTextListDataWithLiving();
    void getImageTextListDataWithEndLive();
    void showNoNetView(bool show);
    void reloadNetworkBtnClick() override;
    // The list's pull-up.
    void loadMorePosts();

    // ---- The barrage ---------------------------------------------------------------------------
    // Switches the overlay; `button` is the toolbar's barrage button.
    void shareBtnClick(Button* button);
    void getBarrageData();
    void autoSendBarrage();
    // The descriptor of the queue's first comment, which leaves the queue.
    SpriteDescriptor textSpriteDescriptorWithDirection(qint64 direction);

    // ---- The toolbar ---------------------------------------------------------------------------
    // Sends a flower; every tap sends one, and every confirmed one counts.
    void attentionBtnClick();
    void sendFlower();
    // Brings up the keyboard with the comment box on it.
    void editBtnClick();
    // Opens the room's chat list; the polls and the overlay go on underneath.
    void commentBtnClick();

    // ---- The comment box -----------------------------------------------------------------------
    void barrageSendBtnClick();
    // Sends the comment as typed; it reaches the barrage when a later poll returns it.
    void sendBarrage();
    // Ends typing.
    void maskBtnClick();
    static QString sentText() { return QStringLiteral("发送成功~"); }
    static QString commentPlaceholder() { return QStringLiteral("请输入内容"); }

    // ---- The text views ------------------------------------------------------------------------
    bool textViewShouldBeginEditing(TextView*) override { return true; }
    bool textViewShouldChangeTextInRange(TextView*, TextRange, const QString&) override { return true; }
    void textViewDidChange(TextView* textView) override;

    // ---- Publishing ----------------------------------------------------------------------------
    // The anchor's publish view and its flip; none in a room the user does not anchor.
    LivePublisher* publisher() const;
    // The publish view is the face shown.
    bool isPush() const;
    // The header's "发消息": over to the publish view.
    void barrageBtnClick();

    // ---- The post list -------------------------------------------------------------------------
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    // The anchor's publish button in the list's header.
    virtual void publishBtnClick();
    // Switches the overlay off: no poll pending or answered any more, no feed; the queue and the
    // running total stay for the next switch-on.
    virtual void stopBarrage();
    void keyboardWillShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);
    void keyboardWillChangeFrame(const Notification& notification) override;

private:
    void detailDidArrive(const ApiReply& reply, LiveSubscriptions::Mark asked);
    void livePostsDidArrive(const ApiReply& reply, bool wasRefresh);
    // A failed poll ends its footer and spinner (`...DidEnd`), then tells and polls again
    // (`...DidFail`).
    void livePostsDidEnd(bool wasRefresh);
    void livePostsDidFail();
    void endedPostsDidArrive(const ApiReply& reply);
    void endedPostsDidEnd();
    void endedPostsDidFail();
    void recStarTrailDidArrive(const ApiReply& reply);
    void scheduleLivePoll(double seconds);
    void endFooterRefreshing();
    void updateEmptyLabel();
    void leaveForGood();
    void buildToolbar();
    void buildBarrage();
    void barrageDataArrived(const ApiReply& reply);
    void flowerSent();
    void observeKeyboard();
    void buildInputView();
    void buildMask();
    // Whether one of the room's own text views is being edited: only then does the room follow
    // the keyboard.
    bool isEditingRoomText() const;
    // The comment box on the keyboard whose end frame is `keyboard`, or below the bottom edge.
    void moveInputViewWithKeyboard(const QRectF& keyboard, double duration);
    void barrageSent(const ApiReply& reply, const QString& content);
    void removeInputView();
    void buildPublishing();

    QList<ImageTextModel> m_imgTextAry;
    std::optional<StarTrailDetailModel> m_recStarTrail;
    qint64 m_imgTextPage = 0;
    bool m_isRefresh = true;
    bool m_stopped = false;
    QPointer<View> m_liveView;
    QPointer<TableView> m_liveTabView;
    QPointer<Label> m_emptyLab;
    QPointer<NoNetworkView> m_noNetView;
    QList<BarrageModel> m_barrageAry;
    qint64 m_barragePage = 0;
    QPointer<Timer> m_barrageTimer;
    std::unique_ptr<BarrageCanvas> m_barrage;
    QPointer<LiveToolbar> m_liveToolbar;
    QPointer<EditBoxView> m_inputView;
    QPointer<Label> m_placeholderLab;
    QPointer<Button> m_maskBtn;
    RequestScope m_requests;
    SingleSend m_sends{ m_requests };
    QPointer<LivePublisher> m_publisher;
};
