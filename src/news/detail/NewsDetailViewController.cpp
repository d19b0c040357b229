/*
 * The screen for one news article: it asks for the article's detail, builds the body view on the
 * first good reply, fills the head and the related tables, and loads the article page. Once the
 * page has finished, or there is no page to wait for, it asks for the performers and the first
 * page of comments. Comment, collect, share and keyboard actions are passed to a DetailCommentFlow
 * made in viewDidLoad, which must exist before getNewsDetail runs. The screen is data source and
 * delegate for the performer strip and the three related tables, each of which shows at most one
 * row. In teardown it cuts the body view's tables, strip and web view off from itself and deletes
 * the flow.
 */
#include "news/detail/NewsDetailViewController.h"

#include "content/activities/cells/CorrelationActivityCell.h"
#include "content/news/cells/NewsCell.h"
#include "content/stars/cells/StarCollectionViewCell.h"
#include "content/trails/cells/StarTrailCell.h"
#include "core/chrome/BackBarButton.h"
#include "core/chrome/NoNetworkView.h"
#include "core/comments/CommentHeaderView.h"
#include "core/comments/DetailCommentFlow.h"
#include "core/comments/EditToolbar.h"
#include "core/config/AppConfig.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/records/ContentKind.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "news/detail/NewsDetailView.h"
#include "news/detail/PerformerReusableView.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/net/WebAddress.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/web/WebView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

#include <QLabel>
#include <QUrl>

namespace {

// Reuse identifiers: each register call in ensureNewsDetailView is paired with the dequeue that
// uses the same identifier, so the two must stay equal.
const QString kStarCellID = QStringLiteral("StarCollectionViewCellID");
const QString kPerformerHeaderID = QLatin1String(PerformerReusableView::kReuseIdentifier);
const QString kHeaderID = QLatin1String(CommentHeaderView::kReuseIdentifier);
const QString kStarTrailCellID = QStringLiteral("StarTrailCellID");
const QString kActivityCellID = QStringLiteral("CorrelationActivityCellID");
const QString kNewsCellID = QLatin1String(NewsCell::kReuseIdentifier);
// The performers request numbers content its own way: "2" is news.
const QString kPerformerNewsType = QStringLiteral("2");
// Slot names for m_requests: the detail and the performer requests each have their own ticket,
// renewed on every ask.
const QString kDetailSlot = QStringLiteral("detail");
const QString kPerformerSlot = QStringLiteral("performers");
// Set on the strip header's button once it carries the screen's action, so that a reused header
// is not connected twice.
const char* const kMoreActionProperty = "mireloMoreStarAction";

// Row heights in points for the three related tables; heightForRowAtIndexPath gives the news
// height to any table it does not recognise.
constexpr double kTrailRowHeight = 102;
constexpr double kActivityRowHeight = 100;
constexpr double kNewsRowHeight = 108;

} // namespace

NewsDetailViewController::NewsDetailViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("NewsDetailViewController"));
}

NewsDetailViewController::~NewsDetailViewController()
{
    // A detail request still in flight when the screen goes would leave its HUD up, so it is
    // dismissed here.
    MyTools::dismissHUDShownFor(this);
    // The body view may outlive the screen by a moment while the view goes: its tables and the
    // strip must not ask the screen for anything any more.
    if (NewsDetailView* v = m_newsDetailView.data()) {
        // The three related tables and the strip have this screen as data source and delegate, set
        // in ensureNewsDetailView; both are cleared so they stop calling into it.
        for (TableView* table : { v->correlationStarTrailTabView(), v->correlationActivityTabView(), v->correlationNewsTabView() }) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
        v->correlationStarCollectionView()->setDataSource(nullptr);
        v->correlationStarCollectionView()->setDelegate(nullptr);
        disconnect(v->webView(), nullptr, this, nullptr);
    }
    // The flow's callbacks read m_detailModel and m_newsDetailView, so it is deleted in the body,
    // while those members still exist.
    delete m_commentFlow.data();
}

QString NewsDetailViewController::shareSlogan()
{
    // The share text: a fixed slogan with the product site's address in it; the share callback in
    // viewDidLoad puts it on every share source.
    return QStringLiteral("「澜叶」APP每日实时更新全球明星星踪，最新娱乐资讯，高清大图，让你追星更简单 ") + AppConfig::productSite()
           + QStringLiteral("（分享自@MIRELO澜叶 ）");
}

void NewsDetailViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    // The back button's callback is guarded by this screen, so a click after the screen has gone
    // does nothing.
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(screenTitle()));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
    // The strip starts empty; getPerformerData only replaces the list when a reply carries rows.
    m_performerAry.clear();

    DetailCommentFlow::Parameters parameters;
    parameters.kind = ContentKind::news();
    parameters.contentID = m_newsID;
    // Before the detail arrives there is no model, so the flow reads an empty string and a collect
    // change is dropped.
    parameters.isCollect = [this] { return m_detailModel ? m_detailModel->isCollect : QString(); };
    parameters.setIsCollect = [this](const QString& isCollect) {
        if (!m_detailModel)
            return;
        m_detailModel->isCollect = isCollect;
        // Filling the head again lets the collect button show the new state.
        if (m_newsDetailView)
            m_newsDetailView->setValueForNewsDetail(*m_detailModel);
    };
    // Before the detail arrives the share source carries only the slogan.
    parameters.share = [this] {
        DetailCommentFlow::ShareSource source;
        if (m_detailModel) {
            source.title = m_detailModel->title;
            source.url = m_detailModel->shareURL;
            source.imageURL = m_detailModel->coverImgURL;
            source.contentID = m_detailModel->newsInfoID;
        }
        source.slogan = shareSlogan();
        return source;
    };
    // Made before getNewsDetail, which takes a reload mark from the flow.
    m_commentFlow = new DetailCommentFlow(this, std::move(parameters));
    getNewsDetail();
}

void NewsDetailViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Page-view logging is begun here and ended in viewWillDisappear under the same pageName.
    UsageAnalytics::shared()->beginLogPageView(pageName());
}

void NewsDetailViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    UsageAnalytics::shared()->endLogPageView(pageName());
}

void NewsDetailViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// ---- The detail and the article -----------------------------------------------------------------

void NewsDetailViewController::getNewsDetail()
{
    // The HUD is later dismissed by runFollowUps, by showNoNetView(true) or by the failure
    // callback below.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    const RequestTicket detail = m_requests.renew(kDetailSlot);
    // The mark is taken when the request is sent and handed back with the reply to recordReplaced;
    // without a flow a default mark is used.
    const ServerToggle::Mark asked = m_commentFlow ? m_commentFlow->markRecordReload() : ServerToggle::Mark{};
    // Success goes to detailDidArrive; the failure handler gets one callback that dismisses the
    // HUD and one that takes the HttpError and shows the no-network page.
    detail.keep(NetworkManager::getRequestForNewsDetailWithNewsInfoID(m_newsID,
        detail.guard([this, asked](const ApiReply& reply) { detailDidArrive(reply, asked); }),
        detail.guardFailure([this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { showNoNetView(true); })));
}

void NewsDetailViewController::detailDidArrive(const ApiReply& reply, ServerToggle::Mark asked)
{
    // A reply that arrived but failed on the server shows the no-network page, which also drops
    // the HUD, and the server's message.
    if (!reply.isSuccess()) {
        showNoNetView(true);
        MyTools::showTextHUDInView(view(), reply.message());
        return;
    }
    showNoNetView(false);
    // The model is replaced whole, so relations from an earlier reply do not remain.
    m_detailModel = NewsDetailModel::instanceFromDict(reply.data());
    if (m_commentFlow)
        m_commentFlow->recordReplaced(asked);
    // The body view is built on the first good reply only; later reloads reuse it.
    NewsDetailView* v = ensureNewsDetailView();
    v->setValueForNewsDetail(*m_detailModel);
    // The tables ask numberOfRowsInSection again, so a relation that appeared or went gets or
    // loses its row and header.
    for (TableView* table : { v->correlationStarTrailTabView(), v->correlationActivityTabView(), v->correlationNewsTabView() })
        table->reloadData();
    loadArticle();
}

void NewsDetailViewController::loadArticle()
{
    NewsDetailView* v = m_newsDetailView.data();
    // With no model the address is empty, and only an address that isWebAddress accepts is loaded.
    const QUrl address(m_detailModel ? m_detailModel->linkURL : QString());
    // Only a web page is loaded; without one the page stays empty and the rest goes on.
    if (v && WebAddress::isWebAddress(address)) {
        v->webView()->load(address);
        // With a web engine the follow-ups wait for loadEnded, which reaches articleLoadEnded;
        // without one they run at once.
        if (v->webView()->isEngineAvailable())
            return;
    }
    runFollowUps();
}

void NewsDetailViewController::articleLoadEnded(WebLoadResult result)
{
    switch (result) {
    case WebLoadResult::Finished:
        runFollowUps();
        return;
    case WebLoadResult::Failed:
        // A failed page stops here: no performers and no comments, and the retry button starts
        // again from getNewsDetail.
        showNoNetView(true);
        return;
    case WebLoadResult::Stopped:
        // A newer page took its place (a link followed mid-load): it reports for itself.
        return;
    }
}

void NewsDetailViewController::runFollowUps()
{
    // On the success path this is where the HUD from getNewsDetail goes.
    MyTools::dismissHUDShownFor(this);
    getPerformerData();
    if (m_commentFlow) {
        // The comments are asked for from the first row every time, so they are replaced, never
        // doubled.
        m_commentFlow->setPage(0);
        m_commentFlow->getCommentList();
    }
}

// ---- The comment flow ---------------------------------------------------------------------------

void NewsDetailViewController::getCommentList()
{
    // This forward and the ones after it do nothing before viewDidLoad has made the flow.
    if (m_commentFlow)
        m_commentFlow->getCommentList();
}

void NewsDetailViewController::commentReloadDataEnd()
{
    if (m_commentFlow)
        m_commentFlow->commentReloadDataEnd();
}

void NewsDetailViewController::publishComment()
{
    if (m_commentFlow)
        m_commentFlow->publishComment();
}

void NewsDetailViewController::attentionNews()
{
    if (m_commentFlow)
        m_commentFlow->attentionNews();
}

void NewsDetailViewController::commentBtnClick()
{
    if (m_commentFlow)
        m_commentFlow->commentBtnClick();
}

void NewsDetailViewController::headBtnClick(int tag)
{
    if (m_commentFlow)
        m_commentFlow->headBtnClick(tag);
}

void NewsDetailViewController::shareBtnClick()
{
    if (m_commentFlow)
        m_commentFlow->shareBtnClick();
}

void NewsDetailViewController::keyboardWillHide()
{
    if (m_commentFlow)
        m_commentFlow->keyboardWillHide();
}

void NewsDetailViewController::showNoNetView(bool show)
{
    // Showing the page also drops the HUD, so the two are never up together.
    NoNetworkView::setShown(m_noNetView, show, view(), this);
    if (show)
        MyTools::dismissHUDShownFor(this);
}

// A retry starts from the detail, so the article, the performers and the comments all follow
// again.
void NewsDetailViewController::reloadNetworkBtnClick() { getNewsDetail(); }

NewsDetailView* NewsDetailViewController::ensureNewsDetailView()
{
    // Built once; later calls return the same view.
    if (m_newsDetailView)
        return m_newsDetailView.data();
    auto* v = new NewsDetailView;
    m_newsDetailView = v;
    // The page's end reports drive the follow-ups; the destructor disconnects this again.
    connect(v->webView(), &WebView::loadEnded, this, &NewsDetailViewController::articleLoadEnded);

    CollectionView* strip = v->correlationStarCollectionView();
    strip->registerClass<PerformerReusableView>(CollectionView::elementKindSectionHeader, kPerformerHeaderID);
    strip->registerClass<StarCollectionViewCell>(kStarCellID);
    strip->setDataSource(this);
    strip->setDelegate(this);
    // No stars until the performers have come.
    strip->setHidden(true);

    // The three tables share the header class and this screen as source and delegate; each has its
    // own cell class registered below.
    for (TableView* table : { v->correlationStarTrailTabView(), v->correlationActivityTabView(), v->correlationNewsTabView() }) {
        table->registerClass<CommentHeaderView>(kHeaderID);
        table->setDataSource(this);
        table->setDelegate(this);
    }
    v->correlationStarTrailTabView()->registerClass<StarTrailCell>(kStarTrailCellID);
    v->correlationActivityTabView()->registerClass<CorrelationActivityCell>(kActivityCellID);
    v->correlationNewsTabView()->registerClass<NewsCell>(kNewsCellID);

    // The flow gets the view to wire up the comment table, the toolbar and the input bar.
    if (m_commentFlow)
        m_commentFlow->attach(v);
    v->sourceTextBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { sourceTextBtnClick(); }));
    view()->addSubview(v);
    // Over the no-network page when a reload has succeeded; the page is hidden then.
    if (m_noNetView)
        m_noNetView->raise();
    return v;
}

// ---- The performers -----------------------------------------------------------------------------

void NewsDetailViewController::getPerformerData()
{
    // Renewing the performer slot ties this reply's callbacks to the new ticket.
    const RequestTicket t = m_requests.renew(kPerformerSlot);
    t.keep(NetworkManager::getRequestForPerformerWithUnionID(m_newsID, kPerformerNewsType, t.guard([this](const ApiReply& reply) {
        // An empty or listless reply leaves the previous list in place; failure also ends in
        // performerReloadDataEnd, so the strip is settled either way.
        if (reply.nonEmptyList())
            m_performerAry = reply.records<StarModel>();
        performerReloadDataEnd();
    }),
        t.guardFailure({}, [this](const HttpError&) { performerReloadDataEnd(); }), NetworkManager::listOf<StarModel>()));
}

void NewsDetailViewController::performerReloadDataEnd()
{
    NewsDetailView* v = m_newsDetailView.data();
    if (!v)
        return;
    // The strip's hidden state changing makes the body view stack its blocks again, so an empty
    // list takes no space.
    v->correlationStarCollectionView()->setHidden(m_performerAry.isEmpty());
    v->correlationStarCollectionView()->reloadData();
}

void NewsDetailViewController::moreStarBtnClick() { Router::open(Route::performers(m_performerAry), navigationController()); }

void NewsDetailViewController::sourceTextBtnClick()
{
    if (!m_detailModel)
        return;
    Router::open(Route::webPage(m_detailModel->originalURL, m_detailModel->title), navigationController());
}

int NewsDetailViewController::numberOfItemsInSection(CollectionView*, int) { return int(m_performerAry.size()); }

CollectionViewCell* NewsDetailViewController::cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    auto* cell = static_cast<StarCollectionViewCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(kStarCellID, indexPath));
    // A row outside the list leaves the dequeued cell as it is.
    if (cell && indexPath.row >= 0 && indexPath.row < m_performerAry.size())
        cell->setValueForStarCell(m_performerAry.at(indexPath.row));
    return cell;
}

CollectionReusableView* NewsDetailViewController::viewForSupplementaryElementOfKind(
    CollectionView* collectionView, const QString& kind, const IndexPath& indexPath)
{
    // Only the section header is served; any other kind gets nothing.
    if (kind != CollectionView::elementKindSectionHeader)
        return nullptr;
    auto* header = static_cast<PerformerReusableView*>(collectionView->dequeueReusableSupplementaryViewOfKind(kind, kPerformerHeaderID, indexPath));
    if (!header)
        return header;
    header->titleLab()->setText(QStringLiteral("相关艺人"));
    // The count label reads, for three performers, "3位"; it is hidden when there are none.
    header->performerNumLab()->setText(QStringLiteral("%1位").arg(m_performerAry.size()));
    header->performerNumLab()->setHidden(m_performerAry.isEmpty());
    Button* more = header->moreBtn();
    if (!more->property(kMoreActionProperty).toBool()) {
        more->setProperty(kMoreActionProperty, true);
        more->onTouchUpInside(guardedCallback(this, [this](Button*) { moreStarBtnClick(); }));
    }
    return header;
}

void NewsDetailViewController::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath)
{
    // A row outside the list opens nothing.
    if (indexPath.row < 0 || indexPath.row >= m_performerAry.size())
        return;
    const StarModel& star = m_performerAry.at(indexPath.row);
    Router::open(Route::starItinerary(star.starInfoID, star.starName, star.headImgURL), navigationController());
}

// ---- The related tables -------------------------------------------------------------------------

int NewsDetailViewController::numberOfRowsInSection(TableView* tableView, int)
{
    const NewsDetailView* v = m_newsDetailView.data();
    if (!v || !m_detailModel)
        return 0;
    // Each related table has at most one row, present only when the model carries that relation.
    if (tableView == v->correlationStarTrailTabView())
        return m_detailModel->relationStarTrail ? 1 : 0;
    if (tableView == v->correlationActivityTabView())
        return m_detailModel->relationAct ? 1 : 0;
    if (tableView == v->correlationNewsTabView())
        return m_detailModel->relationNews ? 1 : 0;
    return 0;
}

TableViewCell* NewsDetailViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    const NewsDetailView* v = m_newsDetailView.data();
    // Only row 0 exists, so any other row gets no cell.
    if (!v || !m_detailModel || indexPath.row != 0)
        return nullptr;
    if (tableView == v->correlationStarTrailTabView() && m_detailModel->relationStarTrail) {
        auto* cell = static_cast<StarTrailCell*>(tableView->dequeueReusableCellWithIdentifier(kStarTrailCellID, indexPath));
        if (cell)
            cell->setValueForCell(*m_detailModel->relationStarTrail);
        return cell;
    }
    if (tableView == v->correlationActivityTabView() && m_detailModel->relationAct) {
        auto* cell = static_cast<CorrelationActivityCell*>(tableView->dequeueReusableCellWithIdentifier(kActivityCellID, indexPath));
        if (cell)
            cell->setValueForCellWithModel(*m_detailModel->relationAct);
        return cell;
    }
    if (tableView == v->correlationNewsTabView() && m_detailModel->relationNews) {
        auto* cell = static_cast<NewsCell*>(tableView->dequeueReusableCellWithIdentifier(kNewsCellID, indexPath));
        if (cell)
            cell->setValueForCellByNews(*m_detailModel->relationNews);
        return cell;
    }
    return nullptr;
}

double NewsDetailViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath&)
{
    const NewsDetailView* v = m_newsDetailView.data();
    if (!v)
        return 0;
    if (tableView == v->correlationStarTrailTabView())
        return kTrailRowHeight;
    if (tableView == v->correlationActivityTabView())
        return kActivityRowHeight;
    // The news height is also what any other table gets.
    return kNewsRowHeight;
}

// Going through numberOfRowsInSection keeps the header and the row appearing and vanishing
// together.
double NewsDetailViewController::heightForHeaderInSection(TableView* tableView, int section)
{
    // An absent relation has neither row nor header: its table ends 0 high.
    return numberOfRowsInSection(tableView, section) > 0 ? CommentHeaderView::kHeight : 0;
}

QWidget* NewsDetailViewController::viewForHeaderInSection(TableView* tableView, int)
{
    const NewsDetailView* v = m_newsDetailView.data();
    // The header is dequeued before the check, so without the body view it comes back untitled.
    auto* header = static_cast<CommentHeaderView*>(tableView->dequeueReusableHeaderFooterViewWithIdentifier(kHeaderID));
    if (!v || !header)
        return header;
    // The last branch titles the news table and any table not matched above.
    if (tableView == v->correlationStarTrailTabView())
        header->titleLab()->setText(QStringLiteral("推荐星踪"));
    else if (tableView == v->correlationActivityTabView())
        header->titleLab()->setText(QStringLiteral("推荐活动"));
    else
        header->titleLab()->setText(QStringLiteral("推荐星闻"));
    return header;
}

void NewsDetailViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The row is deselected first, with animation, even when nothing opens.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const NewsDetailView* v = m_newsDetailView.data();
    if (!v || !m_detailModel || indexPath.row != 0)
        return;
    NavigationController* navigation = navigationController();
    // Each relation opens its own detail screen by its ID; a table whose relation is absent opens
    // nothing.
    if (tableView == v->correlationStarTrailTabView() && m_detailModel->relationStarTrail)
        Router::open(Route::trailDetail(m_detailModel->relationStarTrail->starTrailInfoID), navigation);
    else if (tableView == v->correlationActivityTabView() && m_detailModel->relationAct)
        Router::open(Route::activityDetail(m_detailModel->relationAct->actInfoID), navigation);
    else if (tableView == v->correlationNewsTabView() && m_detailModel->relationNews)
        Router::open(Route::newsDetail(m_detailModel->relationNews->newsInfoID), navigation);
}
