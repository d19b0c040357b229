/*
 * A three-column grid of the highlights of one resource, fetched page by page through
 * NetworkManager under the request scope m_requests. m_page 0 (first load, pull-down, or a retry
 * while it is still 0) replaces the list. A pull-up asks again with the count of items held as its
 * page argument. Every reply or failure dismisses the HUD keyed to this controller and stops the
 * refresh controls, unless nothing is held: then the no-network view takes the place of the grid.
 * A tap opens the detail viewer with the whole list and the tapped index.
 */
#include "stars/media/StarMediaViewController.h"

#include "content/stars/cells/HighlightsCollectionViewCell.h"
#include "core/chrome/BackBarButton.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewFlowLayout.h"
#include "platform/ui/scroll/RefreshFooter.h"

#include <QLabel>

namespace {
// Also the section inset on every side, so the width holds four gaps besides three items.
constexpr double kGap = 5; // between items, between lines and around the grid
const QString kRequestSlot = QStringLiteral("media");
} // namespace

// The footer is looked up each time through the lambda, because the grid is only built in
// viewDidLoad and is null until then.
StarMediaViewController::StarMediaViewController(QObject* parent)
    : ViewController(parent)
    , m_pages(m_requests, kRequestSlot, ListPages::Wire::OnePage,
          [this]() -> RefreshFooter* { return m_starMediaCollectionView ? m_starMediaCollectionView->refreshFooter() : nullptr; })
{
    setObjectName(QStringLiteral("StarMediaViewController"));
}

StarMediaViewController::~StarMediaViewController()
{
    // The scope cancels the page still on its way.
    MyTools::dismissHUDShownFor(this);
    // Cleared so the grid, which may outlive this controller, makes no call back into it.
    if (m_starMediaCollectionView) {
        m_starMediaCollectionView->setDataSource(nullptr);
        m_starMediaCollectionView->setDelegate(nullptr);
    }
}

void StarMediaViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("精彩花絮")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    buildGrid();
    // The first load replaces whatever is held.
    m_page = 0;
    // The HUD is shown for this controller, so dismissHUDShownFor(this) removes only this screen's
    // HUD.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getMediaResource();
}

void StarMediaViewController::buildGrid()
{
    const double w = Screen::width();
    auto* layout = new CollectionViewFlowLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Vertical);
    // Three items and two gaps fill the width between the insets: (W - 20) / 3.
    const double side = (w - 2 * kGap - 2 * kGap) / 3;
    layout->setItemSize(QSizeF(side, side));
    layout->setMinimumInteritemSpacing(kGap);
    layout->setMinimumLineSpacing(kGap);
    layout->setSectionInset(QMarginsF(kGap, kGap, kGap, kGap));

    auto* grid = new CollectionView(QRectF(0, 0, w, Screen::height() - NavigationController::barHeight), layout, view());
    m_starMediaCollectionView = grid;
    grid->setObjectName(QStringLiteral("starMediaCollectionView"));
    grid->setBackgroundColor(Qt::transparent);
    grid->setAllowsSelection(true);
    grid->setShowsVerticalScrollIndicator(false);
    grid->registerClass<HighlightsCollectionViewCell>(cellIdentifier());
    grid->setDataSource(this);
    grid->setDelegate(this);
    grid->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] {
        // Pull-down starts over from 0, and its reply replaces the list.
        m_page = 0;
        getMediaResource();
    })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] {
        // The page argument is the number of items held: with 30 items, the next request passes
        // "30".
        m_page = m_resourceAry.size();
        getMediaResource();
    }));
    footer->setAutomaticallyHidden(true);
    grid->setRefreshFooter(footer);
}

void StarMediaViewController::getMediaResource()
{
    // Captured so that the reply knows whether it answers a first page, even if m_page changes
    // while it is on its way.
    const qint64 page = m_page;
    // Page 0 takes the first-page ticket from m_pages and any other value takes the next-page one.
    // The ticket guards the handlers and keeps the request.
    const PageTicket ticket = page == 0 ? m_pages.firstPage() : m_pages.nextPage();
    // On failure the refresh controls stop, and the no-network view shows only while nothing is
    // held; items already shown stay.
    ticket.keep(NetworkManager::getRequestForHighlightsWithID(m_resourceID, m_resourceType, QString::number(page), QString::number(kPageSize),
        ticket.guard([this, page](const ApiReply& reply) { mediaResourceArrived(reply, page); }),
        ticket.guardFailure([this] { endRefreshing(); }, [this](const HttpError&) { showNoNetView(m_resourceAry.isEmpty()); }),
        NetworkManager::listOf<HighlightsModel>()));
}

void StarMediaViewController::mediaResourceArrived(const ApiReply& reply, qint64 page)
{
    const std::optional<QJsonArray> items = reply.nonEmptyList();
    // An empty or absent list changes nothing, even on a page-0 refresh, so the items held stay on
    // screen.
    if (items) {
        if (page == 0)
            m_resourceAry.clear();
        m_resourceAry.append(reply.records<HighlightsModel>());
    }
    // Reached for an empty reply too, which ends refreshing or shows the no-network view.
    endLoadData();
}

void StarMediaViewController::endLoadData()
{
    MyTools::dismissHUDShownFor(this);
    // Before viewDidLoad there is no grid to update.
    if (!m_starMediaCollectionView)
        return;
    // Nothing held after the reply: the no-network view takes the place of the grid.
    if (m_resourceAry.isEmpty()) {
        showNoNetView(true);
        return;
    }
    showNoNetView(false);
    m_starMediaCollectionView->reloadData();
    // Never the no-more-data state: each pull-up asks again from the number of items held.
    m_starMediaCollectionView->refreshHeader()->endRefreshing();
    m_starMediaCollectionView->refreshFooter()->endRefreshing();
}

void StarMediaViewController::endRefreshing()
{
    MyTools::dismissHUDShownFor(this);
    if (!m_starMediaCollectionView)
        return;
    m_starMediaCollectionView->refreshHeader()->endRefreshing();
    m_starMediaCollectionView->refreshFooter()->endRefreshing();
}

// The shared view is created or removed in this controller's view, with this controller receiving
// its reload button.
void StarMediaViewController::showNoNetView(bool show) { NoNetworkView::setShown(m_noNetView, show, view(), this); }

void StarMediaViewController::reloadNetworkBtnClick()
{
    // The retry asks again with the same m_page as the request that failed.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getMediaResource();
}

void StarMediaViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

int StarMediaViewController::numberOfItemsInSection(CollectionView*, int) { return int(m_resourceAry.size()); }

CollectionViewCell* StarMediaViewController::cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    // Registered under the same identifier in buildGrid.
    auto* cell = static_cast<HighlightsCollectionViewCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(cellIdentifier(), indexPath));
    if (cell && indexPath.row >= 0 && indexPath.row < m_resourceAry.size())
        cell->setValueForCellWithHighlightsModel(m_resourceAry.at(indexPath.row));
    return cell;
}

void StarMediaViewController::didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    // Deselected with animation so no item stays highlighted after returning.
    collectionView->deselectItemAtIndexPath(indexPath, true);
    // The viewer receives the whole list and opens on the tapped row. It pages through every item
    // when that row is a picture.
    if (indexPath.row >= 0 && indexPath.row < m_resourceAry.size())
        Router::open(Route::imageDetail(m_resourceAry, indexPath.row), navigationController());
}
