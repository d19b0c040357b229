// The news and activity feeds of the home screen.
#include "home/HomeViewController.h"

#include "content/activities/cells/ActivityCell.h"
#include "content/news/cells/NewsCell.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "home/cards/NewsHeaderCell.h"
#include "home/cards/NewsListCategoryCell.h"
#include "home/feeds/HomeReplies.h"
#include "home/feeds/NewNewsCell.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"

#include <QJsonObject>

namespace {

// Each identifier is registered with its cell class in newsTabView or activityTabView and used to
// dequeue cells in the matching section.
const QString kNewsCellID = QLatin1String(NewsCell::kReuseIdentifier);
const QString kNewsHeaderCellID = QStringLiteral("NewsHeaderCellID");
const QString kCategoryCellID = QStringLiteral("NewsListCategoryCellID");
const QString kNewNewsCellID = QStringLiteral("NewNewsCellID");
const QString kActivityCellID = QStringLiteral("ActivityCellID");
// Offsets are row counts rather than page numbers: after two full pages the footer asks from
// offset 20 with this size.
const QString kPageSize = QStringLiteral("10");
// newsRowHeight and newsCell treat any section past the spacer as the news list.
constexpr int kBannerSection = 0;
constexpr int kChannelSection = 1;
constexpr int kSpacerSection = 2;
constexpr int kNewsSection = 3;
// Channel button tags are this base plus the channel's index, so the 3rd channel's button carries
// 1002; newsCategoryBtnClick subtracts it back.
constexpr int kChannelTagBase = 1000;

// Takes a null table because the activity table may not have been made yet when a request ends.
void endRefreshing(TableView* table)
{
    if (!table)
        return;
    if (table->refreshHeader())
        table->refreshHeader()->endRefreshing();
    if (table->refreshFooter())
        table->refreshFooter()->endRefreshing();
}

} // namespace

// ---- The news feed -------------------------------------------------------------------------

TableView* HomeViewController::newsTabView()
{
    // The table is made once, on first use; it stays null while there is no background scroll
    // view, and callers check for that.
    if (m_newsTabView || !m_bgScrollView)
        return m_newsTabView;
    // The news table sits at x 0, the star-trail page at x w and the activity table at 2w, side by
    // side in the background scroll view.
    auto* table = new TableView(QRectF(0, 0, m_bgScrollView->frameWidth(), m_bgScrollView->frameHeight()), TableView::Style::Plain);
    m_newsTabView = table;
    table->setObjectName(QStringLiteral("newsTabView"));
    table->setBackgroundColor(Palette::kGreyPageBackground);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setTableFooterView(new View(QRectF(0, 0, table->frameWidth(), 0)));
    table->setDataSource(this);
    table->setDelegate(this);
    table->registerClass<NewsCell>(kNewsCellID);
    table->registerClass<NewsHeaderCell>(kNewsHeaderCellID);
    table->registerClass<NewsListCategoryCell>(kCategoryCellID);
    table->registerClass<NewNewsCell>(kNewNewsCellID);
    // A pull-down reruns the whole three-request load, not only the list.
    table->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] { loadNewsData(); })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] {
        // The next page starts at the number of rows held, e.g. offset 25 after 25 rows.
        m_newsPage = m_newsAry.size();
        getNewsListData();
    }));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);
    m_bgScrollView->addSubview(table);
    table->show();
    return table;
}

void HomeViewController::loadNewsData()
{
    // getNewsListData reads m_newsPage to choose a first page, so it must be reset before the
    // requests go out.
    m_newsPage = 0;
    auto load = std::make_shared<FeedLoad>();
    // Each getter passes m_newsLoad to sendInLoad to join this load's group, so the field must
    // hold the new load first; requests of an earlier load keep their own.
    m_newsLoad = load;
    getRecommendNewsData();
    getNewsTypeData();
    getNewsListData();
    // The completion is registered only after all three requests have joined. It holds the load
    // weakly; once nothing keeps the load, finishNewsLoad gets null and treats it as not fully
    // answered.
    load->group->notify(this, [this, weak = std::weak_ptr<FeedLoad>(load)] { finishNewsLoad(weak.lock()); });
}

void HomeViewController::getRecommendNewsData()
{
    sendInLoad(
        m_newsLoad,
        [](auto ok, auto failed) { return NetworkManager::getRequestForRecommendPositionWithPositionID(QStringLiteral("5"), ok, failed); },
        [this](const ApiReply& reply) {
            // Only the first entry is kept, as a one-element banner list; an unusable reply leaves
            // the previous banner.
            if (const std::optional<QJsonArray> entries = HomeReplies::usableList(reply))
                m_newsFocalAry = { RecommendModel::instanceFromDict(entries->first()) };
        });
}

void HomeViewController::getNewsTypeData()
{
    sendInLoad(
        m_newsLoad,
        [](auto ok, auto failed) {
            return NetworkManager::getRequestForNewsTypeWithSucceedCallback(ok, failed, NetworkManager::listOf<NewsTypeModel>());
        },
        [this](const ApiReply& reply) { channelsDidArrive(reply); });
}

void HomeViewController::channelsDidArrive(const ApiReply& reply)
{
    // An unusable reply leaves the previous grid and full channel list in place.
    if (std::optional<HomeReplies::Channels> channels = HomeReplies::channels(reply)) {
        m_newsTypeAry = std::move(channels->grid);
        m_newsAllTypeAry = std::move(channels->all);
    }
}

void HomeViewController::getNewsListData()
{
    const qint64 offset = m_newsPage;
    // Offset 0 takes a fresh ticket from m_newsPages and any other offset the next one; sendInLoad
    // reads the reply only while that ticket's page still belongs to the list.
    const PageTicket page = offset == 0 ? m_newsPages.firstPage() : m_newsPages.nextPage();
    sendInLoad(
        m_newsLoad,
        [offset](auto ok, auto failed) {
            // The offset is captured by value, so the request keeps the offset it was sent with
            // even if m_newsPage moves before the reply.
            return NetworkManager::getRequestForNewsListWithPage(QString::number(offset), kPageSize, ok, failed, NetworkManager::listOf<NewsModel>());
        },
        [this, offset](const ApiReply& reply) { newsPageDidArrive(reply, offset); }, {},
        // A page left unanswered when the screen's requests were cancelled ends its footer too.
        [this, offset] { endNewsPage(offset); }, &page);
}

void HomeViewController::newsPageDidArrive(const ApiReply& reply, qint64 offset)
{
    // The rows come from the reply's records; the usable list is only the test that the reply
    // carries a list.
    const std::optional<QJsonArray> entries = HomeReplies::usableList(reply);
    if (!entries)
        return;
    // A first page replaces the rows held and any later page appends: 30 rows become the 10 of a
    // new first page.
    if (offset == 0)
        m_newsAry.clear();
    m_newsAry.append(reply.records<NewsModel>());
}

void HomeViewController::endNewsPage(qint64 offset)
{
    // A first page is drawn by its load's completion.
    if (offset == 0 || !m_newsTabView)
        return;
    m_newsTabView->reloadData();
    if (m_newsTabView->refreshFooter())
        m_newsTabView->refreshFooter()->endRefreshing();
}

void HomeViewController::finishNewsLoad(const std::shared_ptr<FeedLoad>& load)
{
    // An empty load drops m_newsLoad and shows the no-network page only when none of its requests
    // is still unanswered; after three requests with one cancelled, unanswered is 1 and no page
    // appears.
    MyTools::dismissHUDShownFor(this);
    if (m_newsAry.isEmpty() && m_newsTypeAry.isEmpty() && m_newsFocalAry.isEmpty()) {
        m_newsLoad.reset();
        showNoNetView(load && load->unanswered == 0);
        if (m_newsTabView && m_newsTabView->refreshHeader())
            m_newsTabView->refreshHeader()->endRefreshing();
        return;
    }
    showNoNetView(false);
    // The table is made here on the first load that brought anything.
    TableView* table = newsTabView();
    if (!table)
        return;
    table->reloadData();
    if (table->refreshHeader())
        table->refreshHeader()->endRefreshing();
}

int HomeViewController::newsRows(int section) const
{
    switch (section) {
    case kChannelSection:
        // Two channels per row, rounded up: 7 channels give 4 rows.
        return int((m_newsTypeAry.size() + 1) / 2);
    case kNewsSection:
        return int(m_newsAry.size());
    default:
        return 1;
    }
}

double HomeViewController::newsRowHeight(const IndexPath& indexPath) const
{
    switch (indexPath.section) {
    case kBannerSection:
        return NewsHeaderCell::rowHeight();
    case kChannelSection:
        return NewsListCategoryCell::kRowHeight;
    case kSpacerSection:
        return NewNewsCell::kRowHeight;
    default:
        // A row beyond the list gets height 0 rather than reading past its end.
        if (indexPath.row < 0 || indexPath.row >= m_newsAry.size())
            return 0;
        return NewsCell::getNewsCellHeight(m_newsAry.at(indexPath.row));
    }
}

TableViewCell* HomeViewController::newsCell(TableView* tableView, const IndexPath& indexPath)
{
    switch (indexPath.section) {
    case kBannerSection: {
        auto* cell = static_cast<NewsHeaderCell*>(tableView->dequeueReusableCellWithIdentifier(kNewsHeaderCellID, indexPath));
        // With no banner record the header is filled from a default RecommendModel.
        cell->setValueForCell(m_newsFocalAry.isEmpty() ? RecommendModel() : m_newsFocalAry.first());
        // Cells are reused, so the old action is removed before a new one is added; otherwise one
        // tap would fire twice.
        cell->joinBtn()->removeAllActions();
        cell->joinBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { joinBtnClick(); }));
        return cell;
    }
    case kChannelSection: {
        auto* cell = static_cast<NewsListCategoryCell*>(tableView->dequeueReusableCellWithIdentifier(kCategoryCellID, indexPath));
        const int r = indexPath.row;
        // Only the first grid row shows the top line.
        cell->hLine()->setHidden(r != 0);
        const auto attach = [this](Button* button, int tag) {
            button->setTag(tag);
            button->removeAllActions();
            button->onTouchUpInside(guardedCallback(this, [this](Button* tapped) { newsCategoryBtnClick(tapped); }));
        };
        // Row r holds channels 2r and 2r + 1: with 7 channels, row 3 has channel 6 on the left and
        // an empty right slot.
        if (2 * r < m_newsTypeAry.size()) {
            cell->setLeftItemValueForCell(m_newsTypeAry.at(2 * r));
            attach(cell->leftBtn(), kChannelTagBase + 2 * r);
        }
        if (2 * r + 1 < m_newsTypeAry.size()) {
            cell->setRightItemValueForCell(m_newsTypeAry.at(2 * r + 1));
            attach(cell->rightBtn(), kChannelTagBase + 1 + 2 * r);
        } else {
            // An odd last row keeps nothing of a full row it was reused from.
            cell->clearRightItem();
            cell->rightBtn()->removeAllActions();
        }
        return cell;
    }
    case kSpacerSection:
        return tableView->dequeueReusableCellWithIdentifier(kNewNewsCellID, indexPath);
    default: {
        auto* cell = static_cast<NewsCell*>(tableView->dequeueReusableCellWithIdentifier(kNewsCellID, indexPath));
        if (indexPath.row >= 0 && indexPath.row < m_newsAry.size())
            cell->setValueForCellByNews(m_newsAry.at(indexPath.row));
        return cell;
    }
    }
}

void HomeViewController::selectNewsRow(const IndexPath& indexPath)
{
    // Only rows of the news list open a detail; the banner, grid and spacer rows do nothing here.
    if (indexPath.section == kNewsSection && indexPath.row >= 0 && indexPath.row < m_newsAry.size())
        goToNewsDetail(m_newsAry.at(indexPath.row).newsInfoID);
}

void HomeViewController::joinBtnClick()
{
    if (!m_newsFocalAry.isEmpty())
        transitionsToDetail(m_newsFocalAry.first());
}

void HomeViewController::newsCategoryBtnClick(Button* button)
{
    const int tag = button->tag();
    // tag - 999 == size means tag == 1000 + size - 1, the last grid button (tag 1007 with 8
    // channels). When the full list holds more than kShownChannelLimit, that button opens the list
    // of all channels instead of its own channel.
    if (tag - 999 == m_newsTypeAry.size() && m_newsAllTypeAry.size() > HomeReplies::kShownChannelLimit) {
        Route route = Route::to(Destination::NewsCategories);
        route.extras.records = QVariant::fromValue(m_newsAllTypeAry);
        openRoute(route);
        return;
    }
    const int index = tag - kChannelTagBase;
    // A tag outside the grid, for example from a cleared right slot, does nothing.
    if (index < 0 || index >= m_newsTypeAry.size())
        return;
    const NewsTypeModel& channel = m_newsTypeAry.at(index);
    openRoute(Route::newsList(channel.newsTypeID, channel.newsTypeName));
}

// ---- The activity feed ---------------------------------------------------------------------

TableView* HomeViewController::activityTabView()
{
    if (m_activityTabView || !m_bgScrollView)
        return m_activityTabView;
    const double w = m_bgScrollView->frameWidth();
    // The activity table is the third page, at x 2w.
    auto* table = new TableView(QRectF(2 * w, 0, w, m_bgScrollView->frameHeight()), TableView::Style::Plain);
    m_activityTabView = table;
    table->setObjectName(QStringLiteral("activityTabView"));
    table->setBackgroundColor(Palette::kPageBackground);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
    table->setTableFooterView(new View(QRectF(0, 0, w, 0)));
    table->setDataSource(this);
    table->setDelegate(this);
    table->registerClass<ActivityCell>(kActivityCellID);
    table->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] {
        // A pull-down starts again from row 0 and replaces the list when it arrives.
        m_activityPage = 0;
        getActivityListData();
    })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] {
        // A pull-up asks from the number of rows held.
        m_activityPage = m_activityAry.size();
        getActivityListData();
    }));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);
    m_bgScrollView->addSubview(table);
    table->show();
    return table;
}

void HomeViewController::getActivityListData()
{
    const qint64 offset = m_activityPage;
    // Offset 0 takes a fresh ticket from m_activityPages and later offsets the next, as in the
    // news feed.
    const PageTicket page = offset == 0 ? m_activityPages.firstPage() : m_activityPages.nextPage();
    // m_activityRequests counts the activity requests in flight; the guard passed last to
    // sendInLoad counts it back down.
    ++m_activityRequests;
    // Activity requests join no FeedLoad, so they have no group completion and no unanswered
    // count.
    sendInLoad(
        nullptr,
        [offset](auto ok, auto failed) {
            return NetworkManager::getRequestForActivityListWithPage(
                QString::number(offset), kPageSize, ok, failed, NetworkManager::listOf<ActivityModel>());
        },
        [this, offset](const ApiReply& reply) {
            // The fill comes first, so endLoadActivityData draws the rows just stored before
            // stopping the spinners.
            activityPageDidArrive(reply, offset);
            endLoadActivityData();
        },
        RequestFailure([this] { endActivityRequest(); },
            // The placeholder of an empty list follows a failure the user is told of; an expired
            // session leaves the screen to the login.
            [this](const HttpError&) {
                // On a failure the user is told of, an empty list still gets its no-network page.
                showActivityData();
                MyTools::showTextHUDInView(view(), QStringLiteral("网络不太稳定哟~"));
            }),
        // Counted down however the request ends, a dropped page included, unless the screen's
        // requests were all cancelled (which counts them all at once).
        m_requests.guard([this] { --m_activityRequests; }), &page);
}

void HomeViewController::activityPageDidArrive(const ApiReply& reply, qint64 offset)
{
    const std::optional<QJsonArray> entries = HomeReplies::usableList(reply);
    // An unusable reply changes no rows; the caller still redraws and stops the spinners.
    if (!entries)
        return;
    // A first page replaces the rows and later pages append, as for news.
    if (offset == 0)
        m_activityAry.clear();
    m_activityAry.append(reply.records<ActivityModel>());
}

void HomeViewController::endLoadActivityData()
{
    MyTools::dismissHUDShownFor(this);
    // Redraws the list or shows the no-network page, then stops both spinners.
    showActivityData();
    endRefreshing(m_activityTabView);
}

void HomeViewController::endActivityRequest()
{
    // Runs however a failed request ends, so the spinners stop even when the user isn't told.
    MyTools::dismissHUDShownFor(this);
    endRefreshing(m_activityTabView);
}

void HomeViewController::showActivityData()
{
    // Unlike the news feed, an empty activity list always shows the no-network page, whatever
    // emptied it.
    if (m_activityAry.isEmpty()) {
        showNoNetView(true);
        return;
    }
    showNoNetView(false);
    // The table is made here on the first load that brings rows.
    if (TableView* table = activityTabView())
        table->reloadData();
}

TableViewCell* HomeViewController::activityCell(TableView* tableView, const IndexPath& indexPath)
{
    // A row beyond the list is returned unfilled.
    auto* cell = static_cast<ActivityCell*>(tableView->dequeueReusableCellWithIdentifier(kActivityCellID, indexPath));
    if (indexPath.row >= 0 && indexPath.row < m_activityAry.size())
        cell->setValueForCell(m_activityAry.at(indexPath.row));
    return cell;
}
