/*
 * Drives one star trail's detail screen. It asks for the detail, builds the TraceDetailView hidden
 * in advance, and on success fills and shows it; only then does it fire the follow-up requests,
 * whose replies each store their list and refresh one block. Each request goes through m_requests
 * under its own slot, so asking again replaces the earlier request of that kind, and the collect
 * toggle shares that scope. The four list tables inside the view's head take this controller as
 * data source and delegate, and each callback picks its list by comparing the table against the
 * view's getters. Taps on buttons and rows open other screens through the Router on this
 * navigation stack.
 */
#include "trails/detail/TraceDetailViewController.h"

#include "content/activities/cells/CorrelationActivityCell.h"
#include "content/activities/cells/JoinWayCell.h"
#include "content/news/cells/NewsCell.h"
#include "content/stars/strips/HighlightsStripView.h"
#include "content/stars/strips/PerformerStripView.h"
#include "content/trails/cells/StarTrailCell.h"
#include "core/chrome/BackBarButton.h"
#include "core/chrome/NoNetworkView.h"
#include "core/comments/DetailHeaderSectionView.h"
#include "core/comments/EditBoxView.h"
#include "core/comments/EditToolbar.h"
#include "core/config/AppConfig.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/records/ContentKind.h"
#include "core/records/LineBreakMarkup.h"
#include "core/session/LoginInfo.h"
#include "core/share/ShareProcedure.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "trails/detail/TraceCollectToggle.h"
#include "trails/detail/TraceDetailView.h"

#include <QLabel>

namespace {

// The static_casts in cellForRowAtIndexPath and viewForHeaderInSection rely on each of these
// identifiers naming the class that buildTraceDetailView registers under it.
const QString kJoinWayCellID = QStringLiteral("JoinWayCellID");
const QString kNewsCellID = QStringLiteral("NewsCellID");
const QString kStarTrailCellID = QStringLiteral("StarTrailCellID");
const QString kActivityCellID = QStringLiteral("CorrelationActivityCellID");
const QString kHeaderID = QStringLiteral("DetailHeaderSectionViewID");
// Placed after the title in the shared text and alone in the sheet text, and followed in both by
// shareSignature().
const QString kPromotion = QStringLiteral("「澜叶」APP每日实时更新全球明星星踪，让你随时紧跟爱豆的脚步！ ");

// The performers request numbers content its own way: "0" is a star trail.
const QString kPerformerTrailType = QStringLiteral("0");
// Sent as strings with the count arguments of their requests: 2 related news, 10 highlights.
constexpr int kRelatedNewsCount = 2;
constexpr int kHighlightsCount = 10;
// Fixed row heights for the two recommended tables; heightForRowAtIndexPath returns the activity
// one for any table it does not otherwise match.
constexpr double kRecStarTrailRowHeight = 102;
constexpr double kRecActivityRowHeight = 100;

// The slots of the requests: a newer one of each kind silences the one before.
const QString kDetailSlot = QStringLiteral("detail");

// The product's address and the signature that close both share texts.
QString shareSignature() { return AppConfig::productSite() + QStringLiteral(" （分享自@MIRELO澜叶 ）"); }

} // namespace

TraceDetailViewController::TraceDetailViewController(QObject* parent)
    : ViewController(parent)
{
    // Only names the object. The opener sets the trail id and the search flag before the view
    // loads, because viewDidLoad copies m_starTrailID into the comment flow.
    setObjectName(QStringLiteral("TraceDetailViewController"));
}

TraceDetailViewController::~TraceDetailViewController()
{
    // A spinner still up for this screen's loading must not outlive it.
    MyTools::dismissHUDShownFor(this);
    // The view's tables may outlive the screen by a moment while the view goes: they must not
    // ask it for anything any more.
    if (TraceDetailView* v = m_traceDetailView.data()) {
        // The same four tables that buildTraceDetailView hooked to this controller.
        for (TableView* table : { v->joinWayTabView(), v->relatedNewsTabView(), v->recStarTrailTabView(), v->recActivityTabView() }) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
    // Deleting through the QPointer gives null, and so does nothing, when the flow is already
    // gone.
    delete m_commentFlow.data();
}

void TraceDetailViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    // The back action is wrapped by guardedCallback tied to this screen, like every button action
    // here.
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("星踪详情")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
    // Collecting and sharing stay the screen's own; an accepted comment is shown without a toast.
    DetailCommentFlow::Parameters parameters;
    parameters.kind = ContentKind::starTrail();
    // m_starTrailID must already be set here; the flow keeps this value.
    parameters.contentID = m_starTrailID;
    parameters.showsAcceptedMessage = false;
    // Made before buildTraceDetailView below, because that call attaches the flow to the view only
    // if the flow already exists; in the other order the comment section would stay unattached.
    m_commentFlow = new DetailCommentFlow(this, std::move(parameters));
    // The spinner is keyed to this screen, so dismissHUDShownFor(this) finds it from any reply
    // path or from the destructor.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    // detailDidArrive also calls buildTraceDetailView, which returns the existing view, so
    // whichever runs first builds it and the other reuses it.
    requestData();
    // Built while the detail is on its way, hidden until it comes, so that the reply only fills it.
    buildTraceDetailView();
}

void TraceDetailViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Begin and end are paired under the same pageName on every appearance.
    UsageAnalytics::shared()->beginLogPageView(pageName());
}

void TraceDetailViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    UsageAnalytics::shared()->endLogPageView(pageName());
}

void TraceDetailViewController::leftBarButtonItemClick()
{
    // Pops only when a navigation controller holds the screen.
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// ---- The detail ---------------------------------------------------------------------------------

void TraceDetailViewController::requestData()
{
    // Renewing the detail slot silences any detail reply still on its way, for example one from
    // before a reload tap.
    const RequestTicket detail = m_requests.renew(kDetailSlot);
    // The collect toggle's mark is taken now, before the request leaves, and travels into
    // detailDidArrive with the reply.
    const ServerToggle::Mark asked = m_collect.markReload();
    // The search flag goes as "1" when opened from search and "0" otherwise. On failure the first
    // callback dismisses the spinner, and the second, given the HTTP error, shows the no-network
    // page.
    detail.keep(NetworkManager::getRequestForStarTrailDetailWithStarTrailInfoID(m_starTrailID, QString::number(int(m_isSeachIn)),
        detail.guard([this, asked](const ApiReply& reply) { detailDidArrive(reply, asked); }),
        detail.guardFailure([this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { showNoNetView(true); })));
}

void TraceDetailViewController::detailDidArrive(const ApiReply& reply, ServerToggle::Mark asked)
{
    // The spinner comes off on every reply, success or not.
    MyTools::dismissHUDShownFor(this);
    if (!reply.isSuccess()) {
        // A failure reported by the server shows both the no-network page and the server's message
        // as a text toast.
        showNoNetView(true);
        MyTools::showTextHUDInView(view(), reply.message());
        return;
    }
    showNoNetView(false);
    // The model is replaced wholesale, so the collect state comes from the server again; the
    // toggle gets the mark taken when this request was asked.
    m_detailModel = StarTrailDetailModel::instanceFromDict(reply.data());
    m_collect.recordsReplaced(asked);
    TraceDetailView* v = buildTraceDetailView();
    // Every text of the head is rewritten, so a reload leaves no old value behind.
    v->setValueForStarTrailDetail(*m_detailModel);
    v->show();
    // Over the no-network page when a reload has succeeded.
    if (m_noNetView)
        m_noNetView->raise();
    // Follow-ups start only here, after a successful detail, so every reload also reloads all
    // lists and the comments.
    requestFollowUps();
}

// This screen goes in as the page's delegate, and the page's reload button lands in
// reloadNetworkBtnClick.
void TraceDetailViewController::showNoNetView(bool show) { NoNetworkView::setShown(m_noNetView, show, view(), this); }

void TraceDetailViewController::reloadNetworkBtnClick()
{
    // Same as the first load: a spinner, then a renewed detail request that replaces any earlier
    // one still pending.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    requestData();
}

TraceDetailView* TraceDetailViewController::buildTraceDetailView()
{
    // Built once; later calls, such as the one from each successful detail reply, return the same
    // view.
    if (m_traceDetailView)
        return m_traceDetailView.data();
    auto* v = new TraceDetailView;
    m_traceDetailView = v;
    // Hidden until detailDidArrive shows it, so the empty blocks never appear.
    v->hide();
    // Each table registers its section header and cell class before its data source is set, so the
    // first reload already finds both identifiers.
    for (TableView* table : { v->joinWayTabView(), v->relatedNewsTabView(), v->recStarTrailTabView(), v->recActivityTabView() })
        table->registerClass<DetailHeaderSectionView>(kHeaderID);
    v->joinWayTabView()->registerClass<JoinWayCell>(kJoinWayCellID);
    v->relatedNewsTabView()->registerClass<NewsCell>(kNewsCellID);
    v->recStarTrailTabView()->registerClass<StarTrailCell>(kStarTrailCellID);
    v->recActivityTabView()->registerClass<CorrelationActivityCell>(kActivityCellID);
    for (TableView* table : { v->joinWayTabView(), v->relatedNewsTabView(), v->recStarTrailTabView(), v->recActivityTabView() }) {
        table->setDataSource(this);
        table->setDelegate(this);
    }
    // The strips serve themselves; what the user taps in them opens on this screen's stack.
    v->performerStrip()->setScreen(this);
    v->highlightsStrip()->setScreen(this);
    // Attaches only if viewDidLoad has already made the flow.
    if (m_commentFlow)
        m_commentFlow->attach(v);
    attachActions(v);
    view()->addSubview(v);
    // Keeps the no-network page above the content view just added.
    if (m_noNetView)
        m_noNetView->raise();
    return v;
}

void TraceDetailViewController::attachActions(TraceDetailView* v)
{
    v->locationBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { locationBtnClick(); }));
    v->moreStarBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { moreStarBtnClick(); }));
    // The highlights header's background button opens the media list for this trail.
    v->highlightsHeaderView()->bgBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { moreHighlightsBtnClick(); }));
    v->editToolbar()->attentionBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { attentionBtnClick(); }));
    v->editToolbar()->shareBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { shareBtnClick(); }));
}

// ---- The follow-up lists ------------------------------------------------------------------------

void TraceDetailViewController::requestFollowUps()
{
    // All at once; the replies come in any order and each fills its own block.
    requestPerformers();
    requestJoinWays();
    requestRelatedNews();
    requestRecStarTrail();
    requestRecActivity();
    requestHighlights();
    // Every load shows the comments from the first page: a reload replaces them.
    if (m_commentFlow) {
        m_commentFlow->setPage(0);
        m_commentFlow->getCommentList();
    }
}

void TraceDetailViewController::requestPerformers()
{
    // Each follow-up renews its own slot, so a reload silences only the earlier request of the
    // same kind.
    const RequestTicket t = m_requests.renew(QStringLiteral("performers"));
    // A failure also calls performersDidLoad, so the strip still receives m_performerAry, which
    // stays empty until a list has come.
    t.keep(NetworkManager::getRequestForPerformerWithUnionID(m_starTrailID, kPerformerTrailType,
        t.guard([this](const ApiReply& reply) { performersDidArrive(reply); }), t.guardFailure({}, [this](const HttpError&) { performersDidLoad(); }),
        NetworkManager::listOf<StarModel>()));
}

void TraceDetailViewController::performersDidArrive(const ApiReply& reply)
{
    // An empty list keeps the stored performers, and they are still handed to the strip.
    if (reply.nonEmptyList())
        m_performerAry = reply.records<StarModel>();
    performersDidLoad();
}

void TraceDetailViewController::performersDidLoad()
{
    // Until the view exists there is nothing to fill; the stored list waits for a later call.
    if (TraceDetailView* v = m_traceDetailView.data())
        v->performerStrip()->setPerformers(m_performerAry);
}

void TraceDetailViewController::requestJoinWays()
{
    const RequestTicket t = m_requests.renew(QStringLiteral("joinWays"));
    // No failure callback is given: a failed request leaves the join-way table as it was.
    t.keep(NetworkManager::getRequestForStarTrailJoinWayWithStarTrailInfoID(
        m_starTrailID, t.guard([this](const ApiReply& reply) { joinWaysDidArrive(reply); }), {}, NetworkManager::listOf<JoinWayModel>()));
}

void TraceDetailViewController::joinWaysDidArrive(const ApiReply& reply)
{
    if (reply.nonEmptyList())
        m_joinWayAry = reply.records<JoinWayModel>();
    // reloadData asks numberOfRowsInSection again; with 0 rows the header is 0 high too, so the
    // table ends 0 high.
    if (m_traceDetailView)
        m_traceDetailView->joinWayTabView()->reloadData();
}

void TraceDetailViewController::requestRelatedNews()
{
    const RequestTicket t = m_requests.renew(QStringLiteral("relatedNews"));
    // Asks from "0" for kRelatedNewsCount items.
    t.keep(
        NetworkManager::getRequestForStarTrailRelatedNewsListWithStarTrailID(m_starTrailID, QStringLiteral("0"), QString::number(kRelatedNewsCount),
            t.guard([this](const ApiReply& reply) { relatedNewsDidArrive(reply); }), {}, NetworkManager::listOf<NewsModel>()));
}

void TraceDetailViewController::relatedNewsDidArrive(const ApiReply& reply)
{
    if (reply.nonEmptyList())
        m_relatedNewsAry = reply.records<NewsModel>();
    if (m_traceDetailView)
        m_traceDetailView->relatedNewsTabView()->reloadData();
}

void TraceDetailViewController::requestRecStarTrail()
{
    const RequestTicket t = m_requests.renew(QStringLiteral("recStarTrail"));
    t.keep(NetworkManager::getRequestForRecommendStarTrailListWithStarTrailID(
        m_starTrailID, t.guard([this](const ApiReply& reply) { recStarTrailDidArrive(reply); }), {}));
}

void TraceDetailViewController::recStarTrailDidArrive(const ApiReply& reply)
{
    // One object is the one recommended trail (even an empty one); a list is none.
    if (reply.isSuccess() && reply.data().isObject())
        m_recStarTrailAry = { StarTrailModel::instanceFromDict(reply.data()) };
    // The table reads at most the one stored trail.
    if (m_traceDetailView)
        m_traceDetailView->recStarTrailTabView()->reloadData();
}

void TraceDetailViewController::requestRecActivity()
{
    const RequestTicket t = m_requests.renew(QStringLiteral("recActivity"));
    t.keep(NetworkManager::getRequestForRecommendActivityWithStarTrailID(
        m_starTrailID, t.guard([this](const ApiReply& reply) { recActivityDidArrive(reply); }), {}));
}

void TraceDetailViewController::recActivityDidArrive(const ApiReply& reply)
{
    // Same rule as the recommended trail: an object becomes a one-item list.
    if (reply.isSuccess() && reply.data().isObject())
        m_recActivityAry = { ActivityModel::instanceFromDict(reply.data()) };
    if (m_traceDetailView)
        m_traceDetailView->recActivityTabView()->reloadData();
}

void TraceDetailViewController::requestHighlights()
{
    const RequestTicket t = m_requests.renew(QStringLiteral("highlights"));
    // Guarded like the others: a reply for a screen that is gone does nothing.
    t.keep(NetworkManager::getRequestForHighlightsWithID(m_starTrailID, 1, QStringLiteral("0"), QString::number(kHighlightsCount),
        t.guard([this](const ApiReply& reply) { highlightsDidArrive(reply); }), {}, NetworkManager::listOf<HighlightsModel>()));
}

void TraceDetailViewController::highlightsDidArrive(const ApiReply& reply)
{
    if (reply.nonEmptyList())
        m_highlightsAry = reply.records<HighlightsModel>();
    highlightsDidLoad();
}

void TraceDetailViewController::highlightsDidLoad()
{
    // Both the background block's height and the strip's content follow the stored list.
    TraceDetailView* v = m_traceDetailView.data();
    if (!v)
        return;
    // With 0 highlights the block is 0 high and the view's chain closes the gap under it; with 10
    // it is 140 high.
    v->highlightsBgView()->setHeight(m_highlightsAry.isEmpty() ? 0 : TraceDetailView::kHighlightsHeight);
    v->highlightsStrip()->setHighlights(m_highlightsAry);
}

// ---- Collecting and sharing ---------------------------------------------------------------------

void TraceDetailViewController::attentionBtnClick()
{
    // A tap while a collect request is still running is ignored.
    if (m_collect.isRunning(QString()))
        return;
    // The spinner comes off when the server answers or when the request fails.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    const QString userID = LoginInfo::sharedInstance().userID();
    const QString trailID = m_starTrailID;
    // When the toggle turns, turnCollect flips the local model and refills the head and the
    // toolbar's collect state.
    m_collect.toggle(QString(), NetworkManager::getRequestForCollectWithUserID(userID, ContentKind::starTrail().code(), trailID),
        { .turn = [this](const QString&) { turnCollect(); },
            .answered = [this](const ApiReply&) { MyTools::dismissHUDShownFor(this); },
            .failed = RequestFailure::ending([this] { MyTools::dismissHUDShownFor(this); }) });
}

void TraceDetailViewController::turnCollect()
{
    // Without a received detail there is nothing to flip.
    if (!m_detailModel)
        return;
    // The view is refilled from the changed model that TraceCollectToggle::toggled returns.
    m_detailModel = TraceCollectToggle::toggled(*m_detailModel);
    if (m_traceDetailView)
        m_traceDetailView->setValueForStarTrailDetail(*m_detailModel);
}

QString TraceDetailViewController::shareTitle(const QList<StarModel>& performers, const QString& title)
{
    // With no performers the title is used alone, as is.
    if (performers.isEmpty())
        return title;
    QStringList names;
    for (const StarModel& star : performers)
        names << star.starName;
    // For example, performers A and B with the title T give 我分享了“A、B”的最新行程“T”.
    return QStringLiteral("我分享了“%1”的最新行程“%2”").arg(names.join(QStringLiteral("、")), title);
}

void TraceDetailViewController::shareBtnClick()
{
    // Sharing needs both a received detail and the view, because the cover image is read from the
    // view.
    if (!m_detailModel || !m_traceDetailView)
        return;
    // The title as the cover shows it, without the server's line-break markup.
    const QString title = shareTitle(m_performerAry, LineBreakMarkup::removedFrom(m_detailModel->title));
    // The cover as it shows now: the placeholder while the picture has not come.
    const QImage cover = m_traceDetailView->headImgView()->image().toImage();
    // The shared text is the title, then the promotion, then the signature; the sheet text leaves
    // out the title.
    ShareProcedure::share(view(), { .title = title,
                                      .shareText = title + kPromotion + shareSignature(),
                                      .sheetText = kPromotion + shareSignature(),
                                      .url = m_detailModel->shareURL,
                                      .image = cover,
                                      .contentID = m_detailModel->starTrailInfoID,
                                      .kind = ContentKind::starTrail() });
}

// ---- Openings -----------------------------------------------------------------------------------

void TraceDetailViewController::locationBtnClick()
{
    // Without a detail there are no coordinates to open.
    if (!m_detailModel)
        return;
    // The coordinates are read in single precision, as the phone reads them.
    const double latitude = double(m_detailModel->latitude.toFloat());
    const double longitude = double(m_detailModel->longitude.toFloat());
    Router::open(Route::map(QStringLiteral("星踪地址"), m_detailModel->address, latitude, longitude), navigationController());
}

// Passes the performer list as stored, which is empty if none have arrived.
void TraceDetailViewController::moreStarBtnClick() { Router::open(Route::performers(m_performerAry), navigationController()); }

// Opens the media for this trail id with the same 1 that the highlights request sends.
void TraceDetailViewController::moreHighlightsBtnClick() { Router::open(Route::starMedia(m_starTrailID, 1), navigationController()); }

// ---- The list tables ----------------------------------------------------------------------------

int TraceDetailViewController::numberOfRowsInSection(TableView* tableView, int)
{
    const TraceDetailView* v = m_traceDetailView.data();
    // Without the view, every table gets 0 rows.
    if (!v)
        return 0;
    // Each table is told apart by pointer against the view's getters; the recommended lists hold
    // at most one item each.
    if (tableView == v->joinWayTabView())
        return int(m_joinWayAry.size());
    if (tableView == v->relatedNewsTabView())
        return int(m_relatedNewsAry.size());
    if (tableView == v->recStarTrailTabView())
        return int(m_recStarTrailAry.size());
    if (tableView == v->recActivityTabView())
        return int(m_recActivityAry.size());
    return 0;
}

TableViewCell* TraceDetailViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    const TraceDetailView* v = m_traceDetailView.data();
    const int row = indexPath.row;
    // A negative row, a row past the end of its list or an unknown table gives null.
    if (!v || row < 0)
        return nullptr;
    if (tableView == v->joinWayTabView() && row < m_joinWayAry.size()) {
        // The static_cast matches the class that buildTraceDetailView registered under this
        // identifier.
        auto* cell = static_cast<JoinWayCell*>(tableView->dequeueReusableCellWithIdentifier(kJoinWayCellID, indexPath));
        if (cell)
            cell->setValueForCell(m_joinWayAry.at(row));
        return cell;
    }
    if (tableView == v->relatedNewsTabView() && row < m_relatedNewsAry.size()) {
        auto* cell = static_cast<NewsCell*>(tableView->dequeueReusableCellWithIdentifier(kNewsCellID, indexPath));
        if (cell)
            cell->setValueForCellByNews(m_relatedNewsAry.at(row));
        return cell;
    }
    if (tableView == v->recStarTrailTabView() && row < m_recStarTrailAry.size()) {
        auto* cell = static_cast<StarTrailCell*>(tableView->dequeueReusableCellWithIdentifier(kStarTrailCellID, indexPath));
        if (cell)
            cell->setValueForCell(m_recStarTrailAry.at(row));
        return cell;
    }
    if (tableView == v->recActivityTabView() && row < m_recActivityAry.size()) {
        auto* cell = static_cast<CorrelationActivityCell*>(tableView->dequeueReusableCellWithIdentifier(kActivityCellID, indexPath));
        if (cell)
            cell->setValueForCellWithModel(m_recActivityAry.at(row));
        return cell;
    }
    return nullptr;
}

double TraceDetailViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    const TraceDetailView* v = m_traceDetailView.data();
    if (!v)
        return 0;
    if (tableView == v->joinWayTabView())
        return JoinWayCell::kRowHeight;
    // A news row takes its height from its item; a row outside the list gets NewsCell::kRowHeight.
    if (tableView == v->relatedNewsTabView())
        return indexPath.row >= 0 && indexPath.row < m_relatedNewsAry.size() ? NewsCell::getNewsCellHeight(m_relatedNewsAry.at(indexPath.row))
                                                                             : NewsCell::kRowHeight;
    if (tableView == v->recStarTrailTabView())
        return kRecStarTrailRowHeight;
    // Any table not matched above, the recommended activity table included, gets the activity
    // height.
    return kRecActivityRowHeight;
}

double TraceDetailViewController::heightForHeaderInSection(TableView* tableView, int section)
{
    // A section without rows has no header either: its table ends 0 high.
    return numberOfRowsInSection(tableView, section) > 0 ? DetailHeaderSectionView::kHeight : 0;
}

QWidget* TraceDetailViewController::viewForHeaderInSection(TableView* tableView, int)
{
    const TraceDetailView* v = m_traceDetailView.data();
    // The header is dequeued before the view check, so it is returned even without the view.
    auto* header = static_cast<DetailHeaderSectionView*>(tableView->dequeueReusableHeaderFooterViewWithIdentifier(kHeaderID));
    if (!v || !header)
        return header;
    // Headers are reused across tables, so every field is set again each time. The right-hand
    // label is emptied, hidden for the two list tables and left shown for the recommended ones,
    // and the arrow is always hidden.
    const bool lists = tableView == v->joinWayTabView() || tableView == v->relatedNewsTabView();
    QString title;
    if (tableView == v->joinWayTabView())
        title = QStringLiteral("参与方式");
    else if (tableView == v->relatedNewsTabView())
        title = QStringLiteral("相关资讯");
    else if (tableView == v->recStarTrailTabView())
        title = QStringLiteral("推荐星踪");
    else
        title = QStringLiteral("推荐活动");
    header->titleLab()->setText(title);
    header->allLab()->setText(QString());
    header->allLab()->setHidden(lists);
    header->arrowImgView()->setHidden(true);
    return header;
}

void TraceDetailViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The row is deselected first, whatever was tapped.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const TraceDetailView* v = m_traceDetailView.data();
    const int row = indexPath.row;
    if (!v || row < 0)
        return;
    NavigationController* navigation = navigationController();
    // Join channels open through JoinWayCell's own opener; the other three open through the Router
    // with the item's id.
    if (tableView == v->joinWayTabView() && row < m_joinWayAry.size())
        JoinWayCell::openChannel(m_joinWayAry.at(row), navigation);
    else if (tableView == v->relatedNewsTabView() && row < m_relatedNewsAry.size())
        Router::open(Route::newsDetail(m_relatedNewsAry.at(row).newsInfoID), navigation);
    else if (tableView == v->recStarTrailTabView() && row < m_recStarTrailAry.size())
        Router::open(Route::trailDetail(m_recStarTrailAry.at(row).starTrailInfoID), navigation);
    else if (tableView == v->recActivityTabView() && row < m_recActivityAry.size())
        Router::open(Route::activityDetail(m_recActivityAry.at(row).actInfoID), navigation);
}
