/*
 * Runs the activity detail screen: it loads the record, then four follow-up lists (join channels,
 * performers, highlights, awards) and the first comment page, and pours each into
 * ActivityDetailView. Each request is kept in a named slot of m_requests. A new detail load first
 * cancels the follow-up slots and the comment list, so lists from an older record are dropped. The
 * view is built on the first successful detail reply, and every later callback checks that it
 * exists. Comments, collecting and sharing go through a DetailCommentFlow created in viewDidLoad,
 * which reads and writes the collect state in m_actDetailModel through callbacks. The controller
 * also serves as the channel table's data source and delegate, and sends taps on to other screens.
 */
#include "activities/detail/ActivityDetailViewController.h"

#include "activities/detail/ActivityDetailView.h"
#include "content/activities/cells/JoinWayCell.h"
#include "content/stars/strips/HighlightsStripView.h"
#include "content/stars/strips/PerformerStripView.h"
#include "core/chrome/BackBarButton.h"
#include "core/comments/DetailHeaderSectionView.h"
#include "core/comments/EditToolbar.h"
#include "core/config/AppConfig.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/records/ContentKind.h"
#include "core/records/LineBreakMarkup.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QLabel>

namespace {

// These identifiers are registered on the channel table in ensureActivityDetailView and used for
// dequeuing in the table callbacks below, so both places must use the same strings.
const QString kJoinWayCellID = QLatin1String(JoinWayCell::kReuseIdentifier);
const QString kHeaderID = QLatin1String(DetailHeaderSectionView::kReuseIdentifier);

// The performers request numbers content its own way: "1" is an activity.
const QString kPerformerActivityType = QStringLiteral("1");
// Sent as a string, after "0", in the highlights request, so the strip gets at most one page of
// this size.
constexpr int kHighlightsCount = 10;
// The media grid's code for an activity's media.
constexpr int kActivityResourceType = 0;

// Each request's slot: a newer request of a kind silences the one before.
const QString kDetailSlot = QStringLiteral("detail");
// cancelFollowUps clears these four slots but not the detail slot, which is replaced by renew() on
// each load.
const QString kJoinWaySlot = QStringLiteral("joinWays");
const QString kPerformerSlot = QStringLiteral("performers");
const QString kHighlightsSlot = QStringLiteral("highlights");
const QString kAwardsSlot = QStringLiteral("awards");

} // namespace

ActivityDetailViewController::ActivityDetailViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("ActivityDetailViewController"));
    // A finished payment or free join changes what the activity shows; the registration ends with
    // the screen.
    NotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("PAY_FINISH"), [this](const Notification&) { getActivityDetailData(); });
}

// The teardown order matters: the spinner and all pending requests go first, so no reply can reach
// a controller that is half destroyed.
ActivityDetailViewController::~ActivityDetailViewController()
{
    // A spinner still up for this screen's loading must not outlive it.
    MyTools::dismissHUDShownFor(this);
    // Cancels every slot, the detail slot included.
    m_requests.cancelAll();
    // The view's tables may outlive the screen by a moment while the view goes: they must not
    // ask it for anything any more (the flow releases the comment table itself).
    if (ActivityDetailView* v = m_activityDetailView.data()) {
        v->joinWayTabView()->setDataSource(nullptr);
        v->joinWayTabView()->setDelegate(nullptr);
    }
    // The flow is deleted only after its requests and the channel table's links are gone.
    delete m_commentFlow.data();
}

void ActivityDetailViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("活动详情")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    // The flow never holds the record. It reads and writes the collect state and builds the share
    // data through these callbacks, and each one copes with a record that has not arrived yet.
    DetailCommentFlow::Parameters parameters;
    parameters.kind = ContentKind::activity();
    parameters.contentID = m_activityID;
    // Before the detail arrives, the flow sees an empty collect state.
    parameters.isCollect = [this] { return m_actDetailModel ? m_actDetailModel->isCollect : QString(); };
    parameters.setIsCollect = [this](const QString& isCollect) {
        if (!m_actDetailModel)
            return;
        m_actDetailModel->isCollect = isCollect;
        // The whole view is filled again because setValueForActivityDetail also sets the toolbar's
        // collect state, so a collect toggle shows at once.
        if (m_activityDetailView)
            m_activityDetailView->setValueForActivityDetail(*m_actDetailModel);
    };
    parameters.share = [this] { return shareSource(); };
    m_commentFlow = new DetailCommentFlow(this, std::move(parameters));

    // The spinner is tied to this controller, so dismissHUDShownFor(this) on success, server
    // failure or request failure can find and remove it.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getActivityDetailData();
}

void ActivityDetailViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    UsageAnalytics::shared()->beginLogPageView(pageName());
}

void ActivityDetailViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    UsageAnalytics::shared()->endLogPageView(pageName());
}

void ActivityDetailViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// ---- The detail ---------------------------------------------------------------------------------

void ActivityDetailViewController::getActivityDetailData()
{
    // The lists of an earlier load belong to a record about to be replaced.
    cancelFollowUps();
    // Renewing the slot drops an earlier detail request that is still pending, for example after a
    // quick reload followed by a payment notice.
    const RequestTicket detail = m_requests.renew(kDetailSlot);
    // The mark is taken before the request goes out and travels into the reply, so recordReplaced
    // can relate the new record to the moment it was asked for. Without a flow, a default mark is
    // passed instead.
    const ServerToggle::Mark asked = m_commentFlow ? m_commentFlow->markRecordReload() : ServerToggle::Mark{};
    // On failure, the first handler removes the spinner and the second shows the no-network page
    // for an HTTP error.
    detail.keep(NetworkManager::getRequestForActivityDetailWithSession(LoginInfo::sharedInstance().session(), m_activityID,
        detail.guard([this, asked](const ApiReply& reply) { detailDidArrive(reply, asked); }),
        detail.guardFailure([this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { showNoNetView(true); })));
}

void ActivityDetailViewController::cancelFollowUps()
{
    // The comment list is cancelled too, because detailDidArrive asks for it again from page 0.
    for (const QString& slot : { kJoinWaySlot, kPerformerSlot, kHighlightsSlot, kAwardsSlot })
        m_requests.cancel(slot);
    if (m_commentFlow)
        m_commentFlow->cancelCommentList();
}

void ActivityDetailViewController::detailDidArrive(const ApiReply& reply, ServerToggle::Mark asked)
{
    // A reply the server marks as failed leaves the earlier record and view as they were, and only
    // shows the no-network page and the server's message.
    if (!reply.isSuccess()) {
        showNoNetView(true);
        MyTools::showTextHUDInView(view(), reply.message());
        MyTools::dismissHUDShownFor(this);
        return;
    }
    showNoNetView(false);
    // Replaces the shared record that the flow's callbacks, the share source and the tap handlers
    // read.
    m_actDetailModel = std::make_shared<ActDetailModel>(ActDetailModel::instanceFromDict(reply.data()));
    if (m_commentFlow)
        m_commentFlow->recordReplaced(asked);
    // The view exists and shows the record before any follow-up is asked for, so every follow-up
    // reply finds the view in place unless the screen has gone.
    ensureActivityDetailView()->setValueForActivityDetail(*m_actDetailModel);
    // The four lists load in parallel, each in its own slot, and may arrive in any order. Each one
    // fills only its own block.
    getJoinWayData();
    getPerformerData();
    getHighlightsData();
    getAwardsData();
    // Every load shows the comments from the first page: a reload replaces them.
    if (m_commentFlow) {
        m_commentFlow->setPage(0);
        m_commentFlow->getCommentList();
    }
    MyTools::dismissHUDShownFor(this);
}

void ActivityDetailViewController::showNoNetView(bool show) { NoNetworkView::setShown(m_noNetView, show, view(), this); }

// A reload from the no-network page shows the spinner again, just as the first load does.
void ActivityDetailViewController::reloadNetworkBtnClick()
{
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getActivityDetailData();
}

// Builds the view only once. Later loads reuse it and only refill it.
ActivityDetailView* ActivityDetailViewController::ensureActivityDetailView()
{
    if (m_activityDetailView)
        return m_activityDetailView.data();
    auto* v = new ActivityDetailView;
    m_activityDetailView = v;
    // Both classes are registered before the data source is set, so the first reloadData can
    // already dequeue the header and the cells.
    v->joinWayTabView()->registerClass<DetailHeaderSectionView>(kHeaderID);
    v->joinWayTabView()->registerClass<JoinWayCell>(kJoinWayCellID);
    v->joinWayTabView()->setDataSource(this);
    v->joinWayTabView()->setDelegate(this);
    // The strips serve themselves; what the user taps in them opens on this screen's stack.
    v->performerStrip()->setScreen(this);
    v->highlightsStrip()->setScreen(this);
    if (m_commentFlow)
        m_commentFlow->attach(v);
    attachActions(v);
    // The view is added to the controller's own view at the full frame ActivityDetailView gives
    // itself.
    view()->addSubview(v);
    // Over the no-network page once a reload has succeeded.
    if (m_noNetView)
        m_noNetView->raise();
    return v;
}

void ActivityDetailViewController::attachActions(ActivityDetailView* v)
{
    // Only the head's buttons are attached here.
    v->joinBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { joinBtnClick(); }));
    v->locationBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { locationBtnClick(); }));
    v->moreStarBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { moreStarBtnClick(); }));
    v->highlightsHeaderView()->bgBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { moreHighlightsBtnClick(); }));
    // The send, comment, collect and share buttons and the comment rows belong to the comment flow.
}

// ---- The follow-up lists ------------------------------------------------------------------------

void ActivityDetailViewController::getJoinWayData()
{
    // Join channels: a reply with an empty list keeps whatever m_joinWayAry held before. The table
    // reloads in either case, so its header and height follow the list. A failure is ignored.
    const RequestTicket t = m_requests.renew(kJoinWaySlot);
    t.keep(NetworkManager::getRequestForActivityJoinWayWithActID(m_activityID, t.guard([this](const ApiReply& reply) {
        if (reply.nonEmptyList())
            m_joinWayAry = reply.records<JoinWayModel>();
        if (m_activityDetailView)
            m_activityDetailView->joinWayTabView()->reloadData();
    }),
        {}, NetworkManager::listOf<JoinWayModel>()));
}

void ActivityDetailViewController::getPerformerData()
{
    const RequestTicket t = m_requests.renew(kPerformerSlot);
    // kPerformerActivityType tells the performers request that m_activityID names an activity.
    t.keep(NetworkManager::getRequestForPerformerWithUnionID(m_activityID, kPerformerActivityType, t.guard([this](const ApiReply& reply) {
        if (reply.nonEmptyList())
            m_performerAry = reply.records<StarModel>();
        // A failure also repaints the strip, using the performers already held, which is an empty
        // list on the first load.
        performerReloadDataEnd();
    }),
        t.guardFailure({}, [this](const HttpError&) { performerReloadDataEnd(); }), NetworkManager::listOf<StarModel>()));
}

void ActivityDetailViewController::performerReloadDataEnd()
{
    if (ActivityDetailView* v = m_activityDetailView.data())
        v->performerStrip()->setPerformers(m_performerAry);
}

void ActivityDetailViewController::getHighlightsData()
{
    const RequestTicket t = m_requests.renew(kHighlightsSlot);
    // The highlights block is hidden while the held list is empty, and by the view's rules hiding
    // or showing it restacks the head.
    t.keep(NetworkManager::getRequestForActivityHighlightsWithID(m_activityID, QStringLiteral("0"), QString::number(kHighlightsCount),
        t.guard([this](const ApiReply& reply) {
            if (reply.nonEmptyList())
                m_highlightsAry = reply.records<HighlightsModel>();
            if (ActivityDetailView* v = m_activityDetailView.data()) {
                v->highlightsBgView()->setHidden(m_highlightsAry.isEmpty());
                v->highlightsStrip()->setHighlights(m_highlightsAry);
            }
        }),
        {}, NetworkManager::listOf<HighlightsModel>()));
}

void ActivityDetailViewController::getAwardsData()
{
    const RequestTicket t = m_requests.renew(kAwardsSlot);
    t.keep(NetworkManager::getRequestForActivityAwardsWithActID(m_activityID, t.guard([this](const ApiReply& reply) {
        // Awards are ignored when the list is empty or no record is held, so any earlier winners
        // stay on screen.
        if (!reply.nonEmptyList() || !m_actDetailModel)
            return;
        *m_awardsAry = reply.records<AwardsModel>();
        m_actDetailModel->awardsAry = m_awardsAry;
        if (m_activityDetailView)
            m_activityDetailView->setValueForActivityDetail(*m_actDetailModel);
    }),
        {}, NetworkManager::listOf<AwardsModel>()));
}

// ---- The comment flow ---------------------------------------------------------------------------

void ActivityDetailViewController::getCommentList()
{
    // Each of these forwards to the comment flow and does nothing before viewDidLoad has created
    // it.
    if (m_commentFlow)
        m_commentFlow->getCommentList();
}

void ActivityDetailViewController::commentReloadDataEnd()
{
    if (m_commentFlow)
        m_commentFlow->commentReloadDataEnd();
}

void ActivityDetailViewController::publishComment()
{
    if (m_commentFlow)
        m_commentFlow->publishComment();
}

void ActivityDetailViewController::attentionNews()
{
    if (m_commentFlow)
        m_commentFlow->attentionNews();
}

void ActivityDetailViewController::commentBtnClick()
{
    if (m_commentFlow)
        m_commentFlow->commentBtnClick();
}

void ActivityDetailViewController::headBtnClick(int tag)
{
    if (m_commentFlow)
        m_commentFlow->headBtnClick(tag);
}

void ActivityDetailViewController::shareBtnClick()
{
    if (m_commentFlow)
        m_commentFlow->shareBtnClick();
}

void ActivityDetailViewController::keyboardWillHide()
{
    if (m_commentFlow)
        m_commentFlow->keyboardWillHide();
}

// With performers A and B and title T, the result is 我想参加“A、B”的活动“T”. With no performers, the
// title is returned unchanged.
QString ActivityDetailViewController::shareTitle(const QList<StarModel>& performers, const QString& title)
{
    if (performers.isEmpty())
        return title;
    QStringList names;
    for (const StarModel& star : performers)
        names << star.starName;
    return QStringLiteral("我想参加“%1”的活动“%2”").arg(names.join(QStringLiteral("、")), title);
}

QString ActivityDetailViewController::shareSlogan()
{
    return QStringLiteral("「澜叶」APP每日实时更新全球明星星踪，全国各地近距离明星活动、门票派送，立即下载吧！ ") + AppConfig::productSite()
           + QStringLiteral(" （分享自@MIRELO澜叶 ）");
}

DetailCommentFlow::ShareSource ActivityDetailViewController::shareSource() const
{
    // Before a record arrives, sharing gets an empty source.
    if (!m_actDetailModel)
        return {};
    const ActDetailModel& model = *m_actDetailModel;
    // The title as the cover shows it, without the server's line-break markup.
    return { .title = shareTitle(m_performerAry, LineBreakMarkup::removedFrom(model.title)),
        .slogan = shareSlogan(),
        .url = model.shareURL,
        .imageURL = model.imgCoverURL,
        .contentID = model.actInfoID };
}

// ---- Taps ---------------------------------------------------------------------------------------

void ActivityDetailViewController::joinBtnClick()
{
    // The info-edit screen is opened with the shared record itself, not a copy made here.
    if (m_actDetailModel)
        Router::open(Route::infoEdit(m_actDetailModel), navigationController());
}

void ActivityDetailViewController::locationBtnClick()
{
    // An online activity has no place to show on a map. The view is needed as well, because the
    // map takes its label from the place row.
    if (!m_actDetailModel || m_actDetailModel->isOnline() || !m_activityDetailView)
        return;
    // The coordinates are read in single precision, as the phone reads them.
    const double latitude = double(m_actDetailModel->latitude.toFloat());
    const double longitude = double(m_actDetailModel->longitude.toFloat());
    // The map shows the place row's text exactly as the view composed it, including the single
    // city name when the district repeats it.
    Router::open(Route::map(QStringLiteral("活动地址"), m_activityDetailView->locationLab()->text(), latitude, longitude), navigationController());
}

// Opens the performers screen with the list currently held, which may be empty if no performers
// arrived.
void ActivityDetailViewController::moreStarBtnClick() { Router::open(Route::performers(m_performerAry), navigationController()); }

void ActivityDetailViewController::moreHighlightsBtnClick()
{
    Router::open(Route::starMedia(m_activityID, kActivityResourceType), navigationController());
}

// ---- The channel table --------------------------------------------------------------------------

int ActivityDetailViewController::numberOfRowsInSection(TableView*, int) { return int(m_joinWayAry.size()); }

// The row is checked against the list, so a row outside it gets the dequeued cell without filling
// it.
TableViewCell* ActivityDetailViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<JoinWayCell*>(tableView->dequeueReusableCellWithIdentifier(kJoinWayCellID, indexPath));
    if (cell && indexPath.row >= 0 && indexPath.row < m_joinWayAry.size())
        cell->setValueForCell(m_joinWayAry.at(indexPath.row));
    return cell;
}

double ActivityDetailViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) { return JoinWayCell::kRowHeight; }

double ActivityDetailViewController::heightForHeaderInSection(TableView*, int)
{
    // Without channels the table has no header and ends 0 high.
    return m_joinWayAry.isEmpty() ? 0 : DetailHeaderSectionView::kHeight;
}

// The header is dequeued on each call. If no header comes back, the null is handed to the table as
// it is.
QWidget* ActivityDetailViewController::viewForHeaderInSection(TableView* tableView, int)
{
    auto* header = static_cast<DetailHeaderSectionView*>(tableView->dequeueReusableHeaderFooterViewWithIdentifier(kHeaderID));
    if (!header)
        return header;
    // Only the title is shown. The header's "all" label and arrow stay hidden in this table.
    header->titleLab()->setText(QStringLiteral("购票"));
    header->allLab()->setHidden(true);
    header->arrowImgView()->setHidden(true);
    return header;
}

void ActivityDetailViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The row is deselected first. Then a channel is opened only when the row still falls inside
    // m_joinWayAry.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= 0 && indexPath.row < m_joinWayAry.size())
        JoinWayCell::openChannel(m_joinWayAry.at(indexPath.row), navigationController());
}
