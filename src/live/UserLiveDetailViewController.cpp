#include "live/UserLiveDetailViewController.h"

#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "core/style/PaletteLive.h"
#include "core/tools/MyTools.h"
#include "live/cells/LiveImageTextCell.h"
#include "live/cells/LiveSectionHeaderView.h"
#include "platform/foundation/DelayedCalls.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

namespace {

const QString kCellID = QStringLiteral("LiveImageTextCellID");
const QString kHeaderID = QStringLiteral("LiveSectionHeaderViewID");
const QString kDetailSlot = QStringLiteral("detail");
const QString kPostsSlot = QStringLiteral("posts");
const QString kRecStarTrailSlot = QStringLiteral("recStarTrail");
// Room under the list for the toolbar.
constexpr double kToolbarHeight = 49;

} // namespace

UserLiveDetailViewController::UserLiveDetailViewController(QObject* parent)
    : SuperLiveDetailViewController(parent)
{
    setObjectName(QStringLiteral("UserLiveDetailViewController"));
}

UserLiveDetailViewController::~UserLiveDetailViewController()
{
    if (m_liveTabView) {
        m_liveTabView->setDataSource(nullptr);
        m_liveTabView->setDelegate(nullptr);
    }
    // A room that goes while its detail or first posts still load takes its spinner along.
    MyTools::dismissHUDShownFor(this);
}

void UserLiveDetailViewController::viewDidLoad()
{
    SuperLiveDetailViewController::viewDidLoad();
    m_isRefresh = true;
    m_imgTextAry.clear();
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getLiveDetailData();
}

void UserLiveDetailViewController::viewWillDisappear(bool animated)
{
    SuperLiveDetailViewController::viewWillDisappear(animated);
    if (isLeftForGood())
        leaveForGood();
}

void UserLiveDetailViewController::leaveForGood()
{
    // Nothing of the room runs on once it is gone from its stack: no poll is pending, no post
    // request is under way, and a callback already on its way finds the room stopped.
    m_stopped = true;
    Dispatch::cancelPrevious(this);
    m_requests.cancelAll();
    MyTools::dismissHUDShownFor(this);
    stopBarrage();
}

// ---- The detail ---------------------------------------------------------------------------------

void UserLiveDetailViewController::getLiveDetailData()
{
    const RequestTicket detail = m_requests.renew(kDetailSlot);
    detail.keep(NetworkManager::getRequestForLiveDetailWithLiveID(liveID(), detail.guard([this](const ApiReply& reply) { detailDidArrive(reply); }),
        detail.guardFailure([this](const HttpError&) { detailDidFail(); })));
}

void UserLiveDetailViewController::detailDidArrive(const ApiReply& reply)
{
    if (reply.isSessionExpired())
        return;
    if (!reply.isSuccess()) {
        MyTools::dismissHUDShownFor(this);
        showNoNetView(true);
        return;
    }
    showNoNetView(false);
    setDetailModel(LiveDetailModel::instanceFromDict(reply.data()));
    createLiveView();
    const LiveDetailModel& room = *detailModel();
    if (!room.starTrailInfoID.isEmpty())
        getRecommendStarTrail(room.starTrailInfoID);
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

void UserLiveDetailViewController::detailDidFail()
{
    MyTools::dismissHUDShownFor(this);
    showNoNetView(true);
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
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getLiveDetailData();
}

// ---- The content area ---------------------------------------------------------------------------

void UserLiveDetailViewController::createLiveView()
{
    if (m_liveView)
        return;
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
    auto* footer = new RefreshFooter(guardedCallback(this, [this] { loadMorePosts(); }));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);
    m_liveTabView = table;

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

    if (headView())
        headView()->raise();
    if (customNavView())
        customNavView()->raise();
}

// ---- Posts --------------------------------------------------------------------------------------

void UserLiveDetailViewController::loadMorePosts()
{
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
    QString anchor = QStringLiteral("0");
    if (!m_imgTextAry.isEmpty())
        anchor = m_isRefresh ? m_imgTextAry.first().imageTextID : m_imgTextAry.last().imageTextID;
    const bool wasRefresh = m_isRefresh;
    const RequestTicket posts = m_requests.renew(kPostsSlot);
    posts.keep(NetworkManager::getRequestForLiveImageTextListWithImageTextID(anchor, liveID(), wasRefresh, QString::number(kPageSize),
        posts.guard([this, wasRefresh](const ApiReply& reply) { livePostsDidArrive(reply, wasRefresh); }),
        posts.guardFailure([this, wasRefresh](const HttpError&) { livePostsDidFail(wasRefresh); })));
}

void UserLiveDetailViewController::livePostsDidArrive(const ApiReply& reply, bool wasRefresh)
{
    // After an expired session the client returns to the root screen: no further poll.
    if (m_stopped || reply.isSessionExpired())
        return;
    MyTools::dismissHUDShownFor(this);
    const std::optional<QJsonArray> page = reply.list();
    if (reply.isSuccess() && page && !page->isEmpty()) {
        const QList<ImageTextModel> received = ApiReply::recordsOf<ImageTextModel>(*page);
        if (wasRefresh)
            m_imgTextAry = received + m_imgTextAry;
        else
            m_imgTextAry += received;
        if (m_liveTabView)
            m_liveTabView->reloadData();
    }
    if (!wasRefresh) {
        m_isRefresh = true;
        endFooterRefreshing();
        if (reply.isSuccess() && (!page || page->isEmpty()) && m_liveTabView && m_liveTabView->refreshFooter())
            m_liveTabView->refreshFooter()->endRefreshingWithNoMoreData();
    }
    updateEmptyLabel();
    scheduleLivePoll(kPollSeconds);
}

void UserLiveDetailViewController::livePostsDidFail(bool wasRefresh)
{
    if (m_stopped)
        return;
    MyTools::dismissHUDShownFor(this);
    MyTools::showTextHUDInView(view(), unstableNetworkText());
    if (!wasRefresh) {
        m_isRefresh = true;
        endFooterRefreshing();
    }
    updateEmptyLabel();
    scheduleLivePoll(kPollAfterFailureSeconds);
}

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
        posts.guardFailure([this](const HttpError&) { endedPostsDidFail(); })));
}

void UserLiveDetailViewController::endedPostsDidArrive(const ApiReply& reply)
{
    if (m_stopped || reply.isSessionExpired())
        return;
    MyTools::dismissHUDShownFor(this);
    const std::optional<QJsonArray> page = reply.list();
    qsizetype received = 0;
    if (reply.isSuccess() && page && !page->isEmpty()) {
        m_imgTextAry += ApiReply::recordsOf<ImageTextModel>(*page);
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

void UserLiveDetailViewController::endedPostsDidFail()
{
    if (m_stopped)
        return;
    MyTools::dismissHUDShownFor(this);
    endFooterRefreshing();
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
    const RequestTicket trail = m_requests.renew(kRecStarTrailSlot);
    trail.keep(NetworkManager::getRequestForStarTrailDetailWithStarTrailInfoID(
        starTrailID, QStringLiteral("0"), trail.guard([this](const ApiReply& reply) { recStarTrailDidArrive(reply); })));
}

void UserLiveDetailViewController::recStarTrailDidArrive(const ApiReply& reply)
{
    if (m_stopped || reply.isSessionExpired())
        return;
    MyTools::dismissHUDShownFor(this);
    if (!reply.isSuccess())
        return;
    m_recStarTrail = StarTrailDetailModel::instanceFromDict(reply.data());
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
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Only the recommended trail opens anything; a post does not.
    if (!m_recStarTrail || indexPath.row != 0)
        return;
    Route route = Route::trailDetail(m_recStarTrail->starTrailInfoID);
    Router::open(route, navigationController());
}
