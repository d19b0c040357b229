/*
 * Shows one star's trips for a month in a table. Pages are loaded from the server through the
 * pull-down refresh, and after each load a delegate is told which trip to present as the latest. A
 * reply replaces or extends the list, then the table reloads and the refresh ends. An event filter
 * on the page's view keeps the table sized to the page.
 */
#include "trails/itinerary/TravelListViewController.h"

#include "core/chrome/MRRefreshHeader.h"
#include "core/navigation/Router.h"
#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/WallClock.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/scroll/TableView.h"
#include "trails/itinerary/ItineraryDates.h"
#include "trails/itinerary/TravelCell.h"

#include <QEvent>

namespace {
const QString kTravelCellID = QStringLiteral("TravelCellID");
} // namespace

TravelListViewController::TravelListViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("TravelListViewController"));
}

// Clears the table's data source and delegate, so the table keeps no pointer to this controller
// after destruction.
TravelListViewController::~TravelListViewController()
{
    if (m_travelTabView) {
        m_travelTabView->setDataSource(nullptr);
        m_travelTabView->setDelegate(nullptr);
    }
}

void TravelListViewController::viewDidLoad()
{
    // Starting empty means the table shows no rows until the first reply arrives.
    m_travelAry.clear();
    auto* table = new TableView(TableView::Style::Plain);
    m_travelTabView = table;
    table->setObjectName(QStringLiteral("travelTabView"));
    table->setFrame(view()->bounds());
    table->setRowHeight(TravelCell::kRowHeight);
    table->setTableFooterView(new View);
    table->setBackgroundColor(Qt::transparent);
    table->setShowsVerticalScrollIndicator(false);
    table->setBorderWidth(0.5);
    table->setBorderColor(Palette::kLightLine);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setDataSource(this);
    table->setDelegate(this);
    table->registerClass<TravelCell>(kTravelCellID);
    // Each pull restarts at page 0, so its reply replaces the list rather than extending it.
    table->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] {
        m_page = 0;
        getTravelData();
    })));
    view()->addSubview(table);
    // The table follows the page's height, whatever frame the itinerary gives the page later.
    view()->installEventFilter(this);
    // Sizes the table to the page's current frame before the first refresh starts.
    layOutTable();
    // The first load runs through the pull-down, so that the user sees it.
    table->refreshHeader()->beginRefreshing();
}

void TravelListViewController::layOutTable()
{
    if (m_travelTabView)
        m_travelTabView->setFrame(QRectF(0, 0, view()->frameWidth(), view()->frameHeight()));
}

bool TravelListViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of this page's own view lay the table out again; every event still passes on to
    // the base filter.
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view())
        layOutTable();
    return ViewController::eventFilter(watched, event);
}

void TravelListViewController::viewWillAppear(bool animated)
{
    layOutTable();
    UsageAnalytics::shared()->beginLogPageView(pageName());
}

void TravelListViewController::viewWillDisappear(bool animated) { UsageAnalytics::shared()->endLogPageView(pageName()); }

void TravelListViewController::getTravelData()
{
    // The page and page size are sent as decimal strings. Both failure callbacks act on what is
    // already held: one ends the refresh, the other reports the latest trip again.
    const RequestTicket ticket = m_requests.renew(QStringLiteral("travel"));
    ticket.keep(NetworkManager::getRequestForStarTravelListWithPage(QString::number(m_page), QString::number(kPageSize), m_starID, m_holdTime,
        ticket.guard([this](const ApiReply& reply) { travelDataArrived(reply); }),
        ticket.guardFailure([this] { endRefreshing(); }, [this](const HttpError&) { reportFirstTravel(); }),
        NetworkManager::listOf<StarTravelModel>()));
}

void TravelListViewController::travelDataArrived(const ApiReply& reply)
{
    // An empty month, a refused reply and an ended session keep what the list shows.
    if (const std::optional<QJsonArray> trips = reply.nonEmptyList()) {
        // Page 0 is a fresh pull, so its trips replace the list; later pages append to it.
        if (m_page == 0)
            m_travelAry.clear();
        m_travelAry.append(reply.records<StarTravelModel>());
    }
    travelDataLoadEnd();
}

void TravelListViewController::travelDataLoadEnd()
{
    // The delegate hears first; then the HUD goes and the table shows the new list.
    reportFirstTravel();
    endRefreshing();
}

void TravelListViewController::reportFirstTravel()
{
    // Nothing is reported without a delegate or with an empty list. When no trip has a readable
    // time, the first trip is sent.
    if (TravelListViewControllerDelegate* target = m_delegate.get(); target && !m_travelAry.isEmpty()) {
        const int latest = ItineraryDates::latestTripIndex(m_travelAry, WallClock::nowUtc());
        target->travelListViewControllerGetFirstTravel(this, m_travelAry.at(latest < 0 ? 0 : latest));
    }
}

void TravelListViewController::endRefreshing()
{
    // Dismisses any HUD shown for this controller, whether or not the request succeeded.
    MyTools::dismissHUDShownFor(this);
    if (m_travelTabView) {
        m_travelTabView->reloadData();
        if (RefreshHeader* header = m_travelTabView->refreshHeader())
            header->endRefreshing();
    }
}

int TravelListViewController::numberOfRowsInSection(TableView* tableView, int section) { return int(m_travelAry.size()); }

TableViewCell* TravelListViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The cast relies on kTravelCellID being registered for TravelCell in viewDidLoad, and the row
    // check leaves a row outside the list unfilled.
    auto* cell = static_cast<TravelCell*>(tableView->dequeueReusableCellWithIdentifier(kTravelCellID, indexPath));
    if (cell && indexPath.row < m_travelAry.size())
        cell->setValueForCell(m_travelAry.at(indexPath.row));
    return cell;
}

void TravelListViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A row outside the list opens nothing; otherwise the trip's trail detail is opened with this
    // page's navigation controller.
    if (indexPath.row < 0 || indexPath.row >= m_travelAry.size())
        return;
    Router::open(Route::trailDetail(m_travelAry.at(indexPath.row).starTrailInfoID), navigationController());
}
