/*
 * Builds the performers screen from stars the opener already holds. viewDidLoad sets the page
 * colour, the back button, the title and the swipe-back gesture, then lays a plain, separator-free
 * table of StarCell rows and makes this controller its data source and delegate. Rows come
 * straight from m_performerAry. Selecting a row routes to that star's itinerary, and the back
 * button pops the screen.
 */
#include "stars/performers/PerformerViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/TableView.h"
#include "stars/cells/StarCell.h"

#include <QLabel>

namespace {

// The navigation bar and the status bar above the screen's view.

} // namespace

PerformerViewController::PerformerViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("PerformerViewController"));
}

PerformerViewController::~PerformerViewController()
{
    // The table may outlive the screen by a moment while the view goes: it must not ask it for
    // rows any more.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void PerformerViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("出演者")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    // The table is as wide as the screen and as tall as the screen less the navigation bar's
    // height, with the screen's view as its parent.
    m_tableView = new TableView(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), TableView::Style::Plain, view());
    m_tableView->setObjectName(QStringLiteral("performerTableView"));
    // Every row has the fixed StarCell height, so no per-row height method is needed.
    m_tableView->setRowHeight(StarCell::kRowHeight);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // An empty footer: no separator lines under the last star.
    m_tableView->setTableFooterView(new View(QRectF(0, 0, Screen::width(), 0)));
    // The class must be registered under kCellIdentifier before the first reload, because
    // cellForRowAtIndexPath dequeues by that same identifier.
    m_tableView->registerClass<StarCell>(QLatin1String(kCellIdentifier));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Runs after the data source is set, so the first load asks this controller for rows.
    m_tableView->reloadData();
}

int PerformerViewController::numberOfRowsInSection(TableView*, int) { return int(m_performerAry.size()); }

TableViewCell* PerformerViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<StarCell*>(tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier), indexPath));
    // A row outside the list still gets its dequeued cell back, only unfilled; a null cell is
    // returned as it is.
    if (cell && indexPath.row >= 0 && indexPath.row < m_performerAry.size())
        cell->setCellValueFromModel(m_performerAry.at(indexPath.row));
    return cell;
}

void PerformerViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The highlight is cleared before the bounds check, so it also goes for a row that opens
    // nothing.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_performerAry.size())
        return;
    const StarModel& star = m_performerAry.at(indexPath.row);
    // The route carries the star's id, name and head-image URL; the StarItinerary factory in
    // TrailScreens puts these on a TravelViewController.
    Router::open(Route::starItinerary(star.starInfoID, star.starName, star.headImgURL), navigationController());
}

void PerformerViewController::leftBarButtonItemClick()
{
    // Does nothing when the screen is not inside a navigation controller.
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
