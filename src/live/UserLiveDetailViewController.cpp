/*
 * Builds the content of a live room inside the frame the base class draws: viewDidLoad asks for
 * the room's detail, detailDidArrive stores it with setDetailModel and builds the content area
 * (post list, toolbar, barrage overlay, comment box, mask and, for the anchor, a publisher), then
 * loads posts by the room's state. A live room (state 1) polls for posts on a timer, while an
 * ended room (state 2) pages through them as the list's footer is pulled. Every request goes
 * through one slot in m_requests, so asking again under a slot silences the answer still on its
 * way. Once the room leaves its stack for good, m_stopped turns every late callback into a no-op.
 */
#include "live/UserLiveDetailViewController.h"

#include "core/comments/EditBoxView.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/network/SingleSend.h"
#include "core/style/Palette.h"
#include "core/style/PaletteLive.h"
#include "core/tools/MyTools.h"
#include "live/cells/LiveImageTextCell.h"
#include "live/cells/LiveSectionHeaderView.h"
#include "live/publish/LivePublisher.h"
#include "live/room/LiveToolbar.h"
#include "live/room/MRImageTextSprite.h"
#include "platform/barrage/BarrageCanvas.h"
#include "platform/foundation/DelayedCalls.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

#include <QRandomGenerator>

namespace {

// Reuse identifiers: registered with the list in createLiveView and dequeued in
// cellForRowAtIndexPath and viewForHeaderInSection.
const QString kCellID = QStringLiteral("LiveImageTextCellID");
const QString kHeaderID = QStringLiteral("LiveSectionHeaderViewID");
const QString kDetailSlot = QStringLiteral("detail");
const QString kPostsSlot = QStringLiteral("posts");
const QString kRecStarTrailSlot = QStringLiteral("recStarTrail");
// The latest comment poll: renewing or cancelling the slot silences the answer of any poll
// before, so that one poll chain at most runs.
const QString kBarrageSlot = QStringLiteral("barrage");
// Room under the list for the toolbar.
constexpr double kToolbarHeight = EditToolbar::kHeight;
// The height of a barrage track, and what the list's height spares beyond the tracks.
constexpr double kTrackHeight = 37;
// The track count is (list height − 50) / 37, cut to a whole number: a list 420 high gives (420 −
// 50) / 37 = 10 tracks.
constexpr double kTrackSpare = 50;

} // namespace

UserLiveDetailViewController::UserLiveDetailViewController(QObject* parent)
    : SuperLiveDetailViewController(parent)
{
    setObjectName(QStringLiteral("UserLiveDetailViewController"));
}

UserLiveDetailViewController::~UserLiveDetailViewController()
{
    stopBarrage();
    // Detaches the list from the room so that a list that outlives this object never calls back
    // into it.
    if (m_liveTabView) {
        m_liveTabView->setDataSource(nullptr);
        m_liveTabView->setDelegate(nullptr);
    }
    // A room that goes while its detail, first posts or a comment still load takes its spinner
    // along.
    MyTools::dismissHUDShownFor(this);
    removeInputView();
}

void UserLiveDetailViewController::viewDidLoad()
{
    SuperLiveDetailViewController::viewDidLoad();
    observeKeyboard();
    // The first live poll asks for the newest posts; the list starts empty and fills only from
    // answers.
    m_isRefresh = true;
    m_imgTextAry.clear();
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getLiveDetailData();
}

void UserLiveDetailViewController::viewWillDisappear(bool animated)
{
    SuperLiveDetailViewController::viewWillDisappear(animated);
    // A screen pushed or presented over the room keeps it running; only leaving the stack stops
    // its polls and requests.
    if (isLeftForGood())
        leaveForGood();
}

void UserLiveDetailViewController::leaveForGood()
{
    // Nothing of the room runs on once it is gone from its stack: no poll is pending, no post
    // request is under way, and a callback already on its way finds the room stopped.
    m_stopped = true;
    // Drops the delayed calls queued for this room, so a poll already scheduled never fires.
    Dispatch::cancelPrevious(this);
    m_requests.cancelAll();
    MyTools::dismissHUDShownFor(this);
    stopBarrage();
    removeInputView();
}

// ---- The detail ---------------------------------------------------------------------------------

void UserLiveDetailViewController::getLiveDetailData()
{
    // Renewing the slot means a reload from the no-network view silences an older detail answer
    // still on its way.
    const RequestTicket detail = m_requests.renew(kDetailSlot);
    // The mark is taken before the request leaves, so recordsReplaced() can tie the arriving
    // detail to the moment it was asked for.
    const LiveSubscriptions::Mark asked = subscriptions().markReload();
    // A failure the user is not told of only takes the spinner away; a transport error shows the
    // no-network view, whose reload button asks again.
    detail.keep(NetworkManager::getRequestForLiveDetailWithLiveID(liveID(),
        detail.guard([this, asked](const ApiReply& reply) { detailDidArrive(reply, asked); }),
        detail.guardFailure([this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { showNoNetView(true); })));
}

void UserLiveDetailViewController::detailDidArrive(const ApiReply& reply, LiveSubscriptions::Mark asked)
{
    // A refused reply counts as no network: the view with the reload button comes up.
    if (!reply.isSuccess()) {
        MyTools::dismissHUDShownFor(this);
        showNoNetView(true);
        return;
    }
    showNoNetView(false);
    // The model must be set before createLiveView, because it and every builder it calls
    // dereference detailModel().
    setDetailModel(LiveDetailModel::instanceFromDict(reply.data()));
    // Builds only once; a detail that arrives later replaces the model but leaves the views as
    // they are.
    createLiveView();
    subscriptions().recordsReplaced(asked);
    const LiveDetailModel& room = *detailModel();
    // The trail request runs beside the post requests; its answer adds a first row to the list and
    // also takes the spinner away.
    if (!room.starTrailInfoID.isEmpty())
        getRecommendStarTrail(room.starTrailInfoID);
    // State 1 polls for posts from the newest, state 2 pages through a finished room, and any
    // other state asks for no posts.
    switch (room.stateValue()) {
    case 1:
        getImageTextListDataWithLiving();
        break;
    case 2:
        getImageTextListDataWithEndLive();
        break;
    default:
        // No post request follows to take the spinner away.
        MyTools::dismissHUDShownFor(this);
        break;
    }
}

void UserLiveDetailViewController::showNoNetView(bool show)
{
    NoNetworkView::setShown(m_noNetView, show, view(), this);
    // Below the navigation overlay, so that the way back stays.
    if (show && customNavView())
        customNavView()->raise();
}

void UserLiveDetailViewController::reloadNetworkBtnClick()
{
    // Shows the spinner again, because the detail request and its answers dismiss it as before.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getLiveDetailData();
}

// ---- The content area ---------------------------------------------------------------------------

void UserLiveDetailViewController::createLiveView()
{
    if (m_liveView)
        return;
    // The header and the information bar must stand first: the content area starts 8 below the
    // bar. With the bar ending at 300 in a view 812 high, the area spans y 308 to 812 (504 high)
    // and the list gets 504 − kToolbarHeight.
    createCoverView();
    const double width = Screen::width();
    const double barBottom = infoView() ? infoView()->bottom() : 0;
    const double height = view()->frameHeight() - barBottom - 8;
    auto* live = new View(QRectF(0, barBottom + 8, width, height), view());
    live->setObjectName(QStringLiteral("liveView"));
    live->setBackgroundColor(Palette::kPageBackground);
    m_liveView = live;

    auto* table = new TableView(QRectF(0, 0, width, height - kToolbarHeight), TableView::Style::Plain, live);
    table->setObjectName(QStringLiteral("liveTabView"));
    table->setTableFooterView(new View);
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setSectionHeaderHeight(LiveSectionHeaderView::kHeight);
    table->registerClass<LiveImageTextCell>(kCellID);
    table->registerClass<LiveSectionHeaderView>(kHeaderID);
    table->setDataSource(this);
    table->setDelegate(this);
    // Pulling the footer calls loadMorePosts, which hides the footer on its own once the table has
    // no more content to page.
    auto* footer = new RefreshFooter(guardedCallback(this, [this] { loadMorePosts(); }));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);
    m_liveTabView = table;

    // In state 0 the first empty text shows from the start; in every other state the second text
    // stays hidden until updateEmptyLabel finds no posts.
    const qint64 state = detailModel()->stateValue();
    auto* empty = new Label(table->bounds());
    empty->setObjectName(QStringLiteral("emptyLab"));
    empty->setTextColor(Palette::kHintText);
    empty->setTextAlignment(Qt::AlignCenter);
    empty->setFontSize(20);
    empty->setBackgroundColor(Qt::transparent);
    empty->setText(state == 0 ? QStringLiteral("敬请期待~") : QStringLiteral("暂无图文直播数据~"));
    empty->setHidden(state != 0);
    table->setBackgroundView(empty);
    m_emptyLab = empty;

    // Order matters: the toolbar sits at the list's bottom edge, the canvas is added into
    // m_liveView, then header and navigation overlay are raised above the content area and the
    // mask is made last so that it lies above them all.
    buildToolbar();
    buildBarrage();
    buildInputView();
    buildPublishing();
    if (headView())
        headView()->raise();
    if (customNavView())
        customNavView()->raise();
    buildMask();
    // The overlay is on in every room once the content area stands.
    if (m_liveToolbar)
        shareBtnClick(m_liveToolbar->shareBtn());
}

void UserLiveDetailViewController::buildToolbar()
{
    // Placed at the list's bottom edge, in the kToolbarHeight the list left free.
    auto* toolbar = new LiveToolbar(QRectF(0, m_liveTabView->bottom(), 0, 0), m_liveView);
    toolbar->setObjectName(QStringLiteral("liveToolbar"));
    toolbar->shareBtn()->onTouchUpInside(guardedCallback(this, [this](Button* button) { shareBtnClick(button); }));
    toolbar->attentionBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { attentionBtnClick(); }));
    toolbar->editBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { editBtnClick(); }));
    toolbar->commentBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { commentBtnClick(); }));
    m_liveToolbar = toolbar;

    const LiveDetailModel& room = *detailModel();
    // The counts show the server's text as it stands and hide while it reads below 1, as with "0".
    const qint64 comments = JsonText::integerFromText(room.countComment);
    toolbar->commentCountLab()->setText(room.countComment);
    toolbar->commentCountLab()->setHidden(comments < 1);
    const qint64 flowers = JsonText::integerFromText(room.countFlower);
    toolbar->attentionCountLab()->setText(room.countFlower);
    toolbar->attentionCountLab()->setHidden(flowers < 1);
    toolbar->attentionBtn()->setSelected(JsonText::flagFromText(room.isFlowered));
}

void UserLiveDetailViewController::attentionBtnClick() { sendFlower(); }

void UserLiveDetailViewController::sendFlower()
{
    // A flower per tap: flowers overlap freely, each request runs to its answer.
    m_sends.sendEach(NetworkManager::getRequestForSendFlowerWithLiveID(liveID()),
        [this](const ApiReply& reply) {
            if (reply.isSuccess())
                flowerSent();
        },
        { [this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { MyTools::showTextHUDInView(view(), unstableNetworkText()); } });
}

void UserLiveDetailViewController::flowerSent()
{
    if (!detailModel())
        return;
    // The model is copied, its count bumped and set back: "12" becomes "13". The count label shows
    // and the button turns selected, even if they were hidden or unselected before.
    LiveDetailModel room = *detailModel();
    room.countFlower = QString::number(JsonText::integerFromText(room.countFlower) + 1);
    setDetailModel(room);
    if (!m_liveToolbar)
        return;
    m_liveToolbar->attentionCountLab()->setText(room.countFlower);
    m_liveToolbar->attentionCountLab()->setHidden(false);
    m_liveToolbar->attentionBtn()->setSelected(true);
}

void UserLiveDetailViewController::buildBarrage()
{
    // The sprite kind is registered before any descriptor naming MRImageTextSprite::kKind reaches
    // the canvas.
    MRImageTextSprite::registerKind();
    m_barrage = std::make_unique<BarrageCanvas>();
    // Clear of the list's section header and of the toolbar.
    m_barrage->setCanvasMargin(EdgeInsets(LiveSectionHeaderView::kHeight + 10, 0, kToolbarHeight, 0));
    // A canvas without a view adds nothing to the room, and the barrage calls still go to
    // m_barrage.
    if (View* canvas = m_barrage->view()) {
        canvas->setObjectName(QStringLiteral("barrageCanvas"));
        m_liveView->addSubview(canvas);
        canvas->raise();
    }
}

// ---- Publishing ---------------------------------------------------------------------------------

void UserLiveDetailViewController::buildPublishing()
{
    // Only the room's anchor publishes.
    if (!JsonText::flagFromText(detailModel()->isVest))
        return;
    // The publisher shares m_requests, so leaveForGood's cancelAll ends its requests along with
    // the room's.
    m_publisher = new LivePublisher(this, m_liveView, m_requests);
    m_publisher->initPushView();
}

LivePublisher* UserLiveDetailViewController::publisher() const { return m_publisher.data(); }

// False in every room without a publisher, that is, for a viewer who is not the anchor.
bool UserLiveDetailViewController::isPush() const { return m_publisher && m_publisher->isPush(); }

void UserLiveDetailViewController::barrageBtnClick()
{
    if (m_publisher)
        m_publisher->barrageBtnClick();
}

// The header's publish button leads to the publisher's barrage action; in a room without a
// publisher it does nothing (that button is hidden there too).
void UserLiveDetailViewController::publishBtnClick() { barrageBtnClick(); }

// ---- The barrage --------------------------------------------------------------------------------

void UserLiveDetailViewController::shareBtnClick(Button* button)
{
    // Without a button or a canvas the tap changes nothing, not even the button's selection.
    if (!button || !m_barrage)
        return;
    button->setSelected(!button->isSelected());
    if (!button->isSelected()) {
        stopBarrage();
        return;
    }
    getBarrageData();
    m_barrage->start();
    // The repeating feed timer is made only once per switch-on; each tick hands at most one queued
    // comment to the canvas.
    if (!m_barrageTimer)
        m_barrageTimer = Timer::scheduledTimer(this, kBarrageFeedSeconds, true, [this](Timer*) { autoSendBarrage(); });
}

void UserLiveDetailViewController::stopBarrage()
{
    // Cancels the next scheduled poll, so the chain stops between polls as well as during one.
    Dispatch::cancelPrevious(this, barragePollOperation());
    // A poll still on its way ends here too: its answer would start a second chain.
    m_requests.cancel(kBarrageSlot);
    if (m_barrage)
        m_barrage->stop();
    if (m_barrageTimer)
        m_barrageTimer->invalidate();
    // Cleared so that switching the overlay on again makes a fresh timer.
    m_barrageTimer = nullptr;
}

void UserLiveDetailViewController::getBarrageData()
{
    // Renewing the slot silences an older poll's answer, so only the latest poll can schedule the
    // next.
    const RequestTicket poll = m_requests.renew(kBarrageSlot);
    // A transport failure ends the chain until the overlay is switched off and on.
    poll.keep(NetworkManager::getRequestForBarrageListWithLiveID(liveID(), QString::number(m_barragePage), QString::number(kBarragePageSize),
        poll.guard([this](const ApiReply& reply) { barrageDataArrived(reply); }), {}, NetworkManager::listOf<BarrageModel>()));
}

void UserLiveDetailViewController::barrageDataArrived(const ApiReply& reply)
{
    const QJsonValue payload = reply.data();
    // The raw rows are counted whether or not the reply succeeds. From offset 40, a reply of 20
    // rows of which 18 parse adds 18 comments to the queue and moves the next page to 60.
    const QJsonArray received = payload.isArray() ? payload.toArray() : QJsonArray();
    if (reply.isSuccess())
        m_barrageAry += reply.records<BarrageModel>();
    // Refused rows count too: the total is where the next page starts.
    m_barragePage += received.size();
    // Every answer, refused ones too, queues the next poll after kBarragePollSeconds under
    // barragePollOperation(), the name stopBarrage cancels.
    Dispatch::perform(this, barragePollOperation(), kBarragePollSeconds, [this] { getBarrageData(); });
}

void UserLiveDetailViewController::autoSendBarrage()
{
    // With the canvas over kMaxSprites sprites or nothing queued, this tick skips, and a queued
    // comment waits for a later tick.
    if (!m_barrage || m_barrage->spriteCount() > kMaxSprites || m_barrageAry.isEmpty())
        return;
    m_barrage->receive(textSpriteDescriptorWithDirection(1));
}

SpriteDescriptor UserLiveDetailViewController::textSpriteDescriptorWithDirection(qint64)
{
    SpriteDescriptor descriptor;
    if (m_barrageAry.isEmpty())
        return descriptor;
    // Takes the oldest queued comment, so each fetched comment shows once; an empty queue yields a
    // default descriptor.
    const BarrageModel comment = m_barrageAry.takeFirst();
    const double listHeight = m_liveTabView ? m_liveTabView->frameHeight() : 0;
    // Each channel one of 0 ... 254 of 255, drawn anew for every comment.
    QRandomGenerator* random = QRandomGenerator::global();
    const auto channel = [random] { return int(random->bounded(255)); };
    descriptor.kind = QLatin1String(MRImageTextSprite::kKind);
    // Tracks follow the list's current height; with no list the height counts as 0.
    descriptor.trackCount = int((listHeight - kTrackSpare) / kTrackHeight);
    descriptor.text = comment.content;
    descriptor.speed = kBarrageSpeed;
    descriptor.backgroundColor = QColor(channel(), channel(), channel());
    descriptor.imageAddress = comment.headImgURL;
    return descriptor;
}

// ---- The comment box ---------------------------------------------------------------------------

void UserLiveDetailViewController::buildInputView()
{
    // Without a main window no box is made, and every method using m_inputView checks it first.
    Window* window = MyTools::getMainWindow();
    if (!window)
        return;
    // Below the bottom edge until the keyboard comes. The room places the box itself, uncut.
    auto* box = new EditBoxView(QRectF(0, Screen::height(), 0, 0), window);
    box->setObjectName(QStringLiteral("liveInputView"));
    box->setFollowsKeyboard(false);
    box->setCutsLongText(false);
    // The room as delegate receives textViewDidChange, which keeps the placeholder and send button
    // in step with the text.
    box->textView()->setDelegate(this);
    box->sendBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { barrageSendBtnClick(); }));
    box->show();
    box->raise();
    m_inputView = box;
    // Hands the box's text view to the frame's inputTextView(); removeInputView clears it again.
    setInputTextView(box->textView());

    TextView* text = box->textView();
    // Sits inside the text view, inset 5 on each side, and hides once the comment holds text.
    auto* placeholder = new Label(QRectF(5, 5, text->frameWidth() - 10, 20), text);
    placeholder->setObjectName(QStringLiteral("livePlaceholderLab"));
    placeholder->setUserInteractionEnabled(true);
    placeholder->setTextColor(Palette::kInputPlaceholder);
    placeholder->setTextAlignment(Qt::AlignLeft);
    placeholder->setFontSize(14);
    placeholder->setBackgroundColor(Qt::transparent);
    placeholder->setText(commentPlaceholder());
    m_placeholderLab = placeholder;
}

void UserLiveDetailViewController::buildMask()
{
    // Down to the toolbar's top, so that the toolbar stays reachable while typing.
    auto* mask = new Button(QRectF(0, 0, Screen::width(), view()->frameHeight() - kToolbarHeight), view());
    mask->setObjectName(QStringLiteral("maskBtn"));
    mask->setBackgroundColor(Qt::transparent);
    mask->setHidden(true);
    mask->onTouchUpInside(guardedCallback(this, [this](Button*) { maskBtnClick(); }));
    mask->raise();
    m_maskBtn = mask;
}

void UserLiveDetailViewController::removeInputView()
{
    // The box lives on the main window, not in the room's view: it goes with the room.
    setInputTextView(nullptr);
    // Deleting through the pointer is a no-op when no box was made; QPointer clears itself once
    // the box is gone.
    delete m_inputView.data();
}

void UserLiveDetailViewController::observeKeyboard()
{
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // These two only toggle the mask; the box itself moves in keyboardWillChangeFrame.
    center->addObserver(this, KeyboardNotifications::keyboardWillShow, [this](const Notification& n) { keyboardWillShow(n); });
    center->addObserver(this, KeyboardNotifications::keyboardWillHide, [this](const Notification& n) { keyboardWillHide(n); });
}

void UserLiveDetailViewController::editBtnClick()
{
    // Focusing the text view brings up the keyboard, whose frame change then lifts the box.
    if (m_inputView)
        m_inputView->textView()->becomeFirstResponder();
}

// Opens this room's comment list on the room's navigation stack.
void UserLiveDetailViewController::commentBtnClick() { Router::open(Route::to(Destination::LiveBarrage, liveID()), navigationController()); }

void UserLiveDetailViewController::keyboardWillShow(const Notification&)
{
    // The anchor's publish view comes forward on its own (its publisher watches the keyboard).
    if (m_maskBtn)
        m_maskBtn->setHidden(false);
}

void UserLiveDetailViewController::keyboardWillHide(const Notification&)
{
    if (m_maskBtn)
        m_maskBtn->setHidden(true);
}

// True only while the comment box's own text view has focus, not the publisher's.
bool UserLiveDetailViewController::isEditingRoomText() const { return m_inputView && m_inputView->textView()->isFirstResponder(); }

void UserLiveDetailViewController::keyboardWillChangeFrame(const Notification& notification)
{
    // While the anchor's publish view shows, the keyboard moves that view (its publisher follows
    // the keyboard itself) and the box stays where it is.
    if (!isEditingRoomText() || isPush())
        return;
    // The keyboard's end frame and its animation time are read from the notification's userInfo.
    const QRectF keyboard = notification.userInfo.value(KeyboardNotifications::frameEndUserInfoKey).toRectF();
    const double duration = notification.userInfo.value(KeyboardNotifications::animationDurationUserInfoKey).toDouble();
    moveInputViewWithKeyboard(keyboard, duration);
}

void UserLiveDetailViewController::moveInputViewWithKeyboard(const QRectF& keyboard, double duration)
{
    if (!m_inputView)
        return;
    // The box and the keyboard's frame are both in the main window's coordinates; a keyboard that
    // starts at the bottom edge is going down.
    const bool shown = keyboard.top() < Screen::height();
    const double top = shown ? keyboard.top() - m_inputView->frameHeight() : view()->frameHeight();
    // A guarded copy, so an animation running after the box is deleted does nothing.
    const QPointer<EditBoxView> box = m_inputView;
    Animation::animate(duration, [box, top] {
        if (box)
            box->setTop(top);
    });
}

void UserLiveDetailViewController::maskBtnClick()
{
    // While the anchor's publish view shows, its text view is the one to end.
    if (isPush()) {
        // The publisher may have no text view, and then nothing is ended.
        if (TextView* text = m_publisher->pushTextView())
            text->resignFirstResponder();
    } else if (m_inputView) {
        m_inputView->textView()->resignFirstResponder();
    }
    if (m_maskBtn)
        m_maskBtn->setHidden(true);
}

void UserLiveDetailViewController::textViewDidChange(TextView* textView)
{
    if (!m_inputView)
        return;
    TextView* comment = m_inputView->textView();
    // Only changes in the comment box touch the placeholder; another delegate's text view only
    // refreshes the send button.
    if (textView == comment && m_placeholderLab)
        m_placeholderLab->setHidden(!comment->text().isEmpty());
    // The send button is green and enabled exactly while the comment holds text.
    m_inputView->updateForText();
}

void UserLiveDetailViewController::barrageSendBtnClick() { sendBarrage(); }

void UserLiveDetailViewController::sendBarrage()
{
    if (!m_inputView)
        return;
    // One comment at a time: a tap while it runs sends nothing more. Leaving the room ends it
    // and takes the spinner along.
    const QString content = m_inputView->textView()->text();
    const QString room = liveID();
    // send() answers false while a comment is already running; the spinner shows only for a send
    // that left. The sent text is captured so the answer can keep what was typed after it.
    const bool sent = m_sends.send(QStringLiteral("comment"), NetworkManager::getRequestForSendBarrageWithLiveID(room, content, QString(), QString()),
        [this, content](const ApiReply& reply) { barrageSent(reply, content); },
        { [this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { MyTools::showTextHUDInView(view(), unstableNetworkText()); } });
    if (sent)
        MyTools::showHUDInView(MyTools::getMainWindow(), this);
}

void UserLiveDetailViewController::barrageSent(const ApiReply& reply, const QString& content)
{
    MyTools::dismissHUDShownFor(this);
    if (!reply.isSuccess() || !m_inputView)
        return;
    MyTools::showTextHUDInView(view(), sentText());
    // What was typed after the tap stays for the next send.
    TextView* text = m_inputView->textView();
    text->setText(SingleSend::textLeftAfterSending(text->text(), content));
    m_inputView->updateForText();
    if (m_placeholderLab)
        m_placeholderLab->setHidden(!text->text().isEmpty());
    // Ending focus lowers the keyboard, and keyboardWillHide then hides the mask.
    text->resignFirstResponder();
}

// ---- Posts --------------------------------------------------------------------------------------

void UserLiveDetailViewController::loadMorePosts()
{
    // A stopped room, or one still without its detail, just stops the footer's spinner.
    if (m_stopped || !detailModel()) {
        endFooterRefreshing();
        return;
    }
    switch (detailModel()->stateValue()) {
    case 1:
        // The next scheduled poll asks for the older page; the footer spins until it answers.
        m_isRefresh = false;
        break;
    case 2:
        // The offset is the count of posts held: with 20 held, the next page starts at 20.
        m_imgTextPage = m_imgTextAry.size();
        getImageTextListDataWithEndLive();
        break;
    default:
        endFooterRefreshing();
        break;
    }
}

void UserLiveDetailViewController::getImageTextListDataWithLiving()
{
    if (m_stopped)
        return;
    // An empty list asks from "0"; a refresh anchors on the newest post (first) and an older page
    // on the oldest (last).
    QString anchor = QStringLiteral("0");
    if (!m_imgTextAry.isEmpty())
        anchor = m_isRefresh ? m_imgTextAry.first().imageTextID : m_imgTextAry.last().imageTextID;
    // Captured, because loadMorePosts can flip m_isRefresh before this answer comes.
    const bool wasRefresh = m_isRefresh;
    const RequestTicket posts = m_requests.renew(kPostsSlot);
    posts.keep(NetworkManager::getRequestForLiveImageTextListWithImageTextID(anchor, liveID(), wasRefresh, QString::number(kPageSize),
        posts.guard([this, wasRefresh](const ApiReply& reply) { livePostsDidArrive(reply, wasRefresh); }),
        posts.guardFailure([this, wasRefresh] { livePostsDidEnd(wasRefresh); }, [this](const HttpError&) { livePostsDidFail(); }),
        NetworkManager::listOf<ImageTextModel>()));
}

void UserLiveDetailViewController::livePostsDidArrive(const ApiReply& reply, bool wasRefresh)
{
    if (m_stopped)
        return;
    MyTools::dismissHUDShownFor(this);
    const std::optional<QJsonArray> page = reply.list();
    if (reply.isSuccess() && page && !page->isEmpty()) {
        const QList<ImageTextModel> received = reply.records<ImageTextModel>();
        // Newer posts go on top of the list; an older page goes to its end.
        if (wasRefresh)
            m_imgTextAry = received + m_imgTextAry;
        else
            m_imgTextAry += received;
        if (m_liveTabView)
            m_liveTabView->reloadData();
    }
    // After an older page the poll returns to refreshing; a successful empty page means nothing
    // older exists, so the footer says so.
    if (!wasRefresh) {
        m_isRefresh = true;
        endFooterRefreshing();
        if (reply.isSuccess() && (!page || page->isEmpty()) && m_liveTabView && m_liveTabView->refreshFooter())
            m_liveTabView->refreshFooter()->endRefreshingWithNoMoreData();
    }
    updateEmptyLabel();
    // Every answer, refused ones too, queues the next live poll after kPollSeconds.
    scheduleLivePoll(kPollSeconds);
}

// This path schedules no poll, so the live chain ends here.
void UserLiveDetailViewController::livePostsDidEnd(bool wasRefresh)
{
    if (m_stopped)
        return;
    MyTools::dismissHUDShownFor(this);
    if (!wasRefresh) {
        m_isRefresh = true;
        endFooterRefreshing();
    }
}

void UserLiveDetailViewController::livePostsDidFail()
{
    if (m_stopped)
        return;
    MyTools::showTextHUDInView(view(), unstableNetworkText());
    updateEmptyLabel();
    // Only a failure the user is told of polls again: an expired reply ends the chain, whether
    // its session is the current one (the room then leaves with it) or one that ended before.
    scheduleLivePoll(kPollAfterFailureSeconds);
}

// All live polls run under livePollOperation(), which leaveForGood's cancelPrevious drops.
void UserLiveDetailViewController::scheduleLivePoll(double seconds)
{
    Dispatch::perform(this, livePollOperation(), seconds, [this] { getImageTextListDataWithLiving(); });
}

void UserLiveDetailViewController::getImageTextListDataWithEndLive()
{
    if (m_stopped)
        return;
    const RequestTicket posts = m_requests.renew(kPostsSlot);
    posts.keep(NetworkManager::getRequestForImageTextListWithLiveID(liveID(), QString::number(m_imgTextPage), QString::number(kPageSize),
        posts.guard([this](const ApiReply& reply) { endedPostsDidArrive(reply); }),
        posts.guardFailure([this] { endedPostsDidEnd(); }, [this](const HttpError&) { endedPostsDidFail(); }),
        NetworkManager::listOf<ImageTextModel>()));
}

void UserLiveDetailViewController::endedPostsDidArrive(const ApiReply& reply)
{
    if (m_stopped)
        return;
    MyTools::dismissHUDShownFor(this);
    const std::optional<QJsonArray> page = reply.list();
    // Counts the rows of a successful page; fewer than kPageSize, a refused reply's 0 included,
    // marks the footer as having no more data.
    qsizetype received = 0;
    if (reply.isSuccess() && page && !page->isEmpty()) {
        m_imgTextAry += reply.records<ImageTextModel>();
        received = page->size();
    } else if (!reply.isSuccess()) {
        MyTools::showTextHUDInView(view(), reply.message());
    }
    endFooterRefreshing();
    if (m_liveTabView)
        m_liveTabView->reloadData();
    updateEmptyLabel();
    if (received < kPageSize && m_liveTabView && m_liveTabView->refreshFooter())
        m_liveTabView->refreshFooter()->endRefreshingWithNoMoreData();
}

void UserLiveDetailViewController::endedPostsDidEnd()
{
    if (m_stopped)
        return;
    MyTools::dismissHUDShownFor(this);
    endFooterRefreshing();
}

void UserLiveDetailViewController::endedPostsDidFail()
{
    if (m_stopped)
        return;
    MyTools::showTextHUDInView(view(), unstableNetworkText());
    updateEmptyLabel();
}

void UserLiveDetailViewController::endFooterRefreshing()
{
    if (m_liveTabView && m_liveTabView->refreshFooter())
        m_liveTabView->refreshFooter()->endRefreshing();
}

void UserLiveDetailViewController::updateEmptyLabel()
{
    if (m_emptyLab)
        m_emptyLab->setHidden(!m_imgTextAry.isEmpty());
}

// ---- The recommended trail ----------------------------------------------------------------------

void UserLiveDetailViewController::getRecommendStarTrail(const QString& starTrailID)
{
    // Renewing the slot means a second detail silences the answer of a trail asked for before it.
    const RequestTicket trail = m_requests.renew(kRecStarTrailSlot);
    trail.keep(NetworkManager::getRequestForStarTrailDetailWithStarTrailInfoID(
        starTrailID, QStringLiteral("0"), trail.guard([this](const ApiReply& reply) { recStarTrailDidArrive(reply); }), {}));
}

void UserLiveDetailViewController::recStarTrailDidArrive(const ApiReply& reply)
{
    if (m_stopped)
        return;
    MyTools::dismissHUDShownFor(this);
    if (!reply.isSuccess())
        return;
    m_recStarTrail = StarTrailDetailModel::instanceFromDict(reply.data());
    // The trail row gives the list content even without posts, so the empty label goes.
    if (m_emptyLab)
        m_emptyLab->setHidden(true);
    if (m_liveTabView)
        m_liveTabView->reloadData();
}

// ---- The post list ------------------------------------------------------------------------------

int UserLiveDetailViewController::numberOfRowsInSection(TableView*, int) { return int(m_imgTextAry.size()) + (m_recStarTrail ? 1 : 0); }

TableViewCell* UserLiveDetailViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<LiveImageTextCell*>(tableView->dequeueReusableCellWithIdentifier(kCellID, indexPath));
    // A list that hands out no cell gets the null back as it is.
    if (!cell)
        return cell;
    int row = indexPath.row;
    if (m_recStarTrail) {
        if (row == 0) {
            cell->setDataByStarTrailDetailModel(*m_recStarTrail);
            return cell;
        }
        --row;
    }
    // A row beyond the posts leaves the dequeued cell as it was.
    if (row >= 0 && row < m_imgTextAry.size())
        cell->setDataByImageTextModel(m_imgTextAry.at(row));
    return cell;
}

double UserLiveDetailViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    int row = indexPath.row;
    if (m_recStarTrail) {
        if (row == 0)
            return LiveImageTextCell::heightForStarTrailModel(*m_recStarTrail);
        --row;
    }
    if (row >= 0 && row < m_imgTextAry.size())
        return LiveImageTextCell::heightForImageTextModel(m_imgTextAry.at(row));
    return 0;
}

double UserLiveDetailViewController::heightForHeaderInSection(TableView*, int) { return LiveSectionHeaderView::kHeight; }

QWidget* UserLiveDetailViewController::viewForHeaderInSection(TableView* tableView, int)
{
    auto* header = static_cast<LiveSectionHeaderView*>(tableView->dequeueReusableHeaderFooterViewWithIdentifier(kHeaderID));
    if (!header)
        return header;
    // The publish button shows only in the anchor's room, and also while the detail is missing it
    // stays hidden.
    header->pushBtn()->setHidden(!detailModel() || !JsonText::flagFromText(detailModel()->isVest));
    // A reused header keeps its button's action.
    if (!header->property("wired").toBool()) {
        header->setProperty("wired", true);
        header->pushBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { publishBtnClick(); }));
    }
    return header;
}

void UserLiveDetailViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Every tap deselects its row, whether or not anything opens.
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Only the recommended trail opens anything; a post does not.
    if (!m_recStarTrail || indexPath.row != 0)
        return;
    // The recommended trail opens its detail page on the room's navigation stack.
    Route route = Route::trailDetail(m_recStarTrail->starTrailInfoID);
    Router::open(route, navigationController());
}
