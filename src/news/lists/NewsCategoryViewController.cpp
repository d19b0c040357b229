/*
 * Lists the news channels it is handed, one NewsCategoryCell per channel, and makes no request of
 * its own. viewDidLoad builds the navigation bar and the table. The rows come from
 * m_newsCategoryAry, so the channels need to be set before the table first asks for them. A tap
 * opens the news list of that channel.
 */
#include "news/lists/NewsCategoryViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/navigation/Router.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "news/lists/NewsCategoryCell.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/TableView.h"

#include <QLabel>

namespace {
const QString kCellID = QLatin1String(NewsCategoryCell::kReuseIdentifier);
} // namespace

NewsCategoryViewController::NewsCategoryViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("NewsCategoryViewController"));
}

NewsCategoryViewController::~NewsCategoryViewController()
{
    // Hides any spinner shown for this screen and detaches the table, so the table keeps no data
    // source or delegate pointing back at it.
    MyTools::dismissHUDShownFor(this);
    if (m_newsCategoryTabView) {
        m_newsCategoryTabView->setDataSource(nullptr);
        m_newsCategoryTabView->setDelegate(nullptr);
    }
}

void NewsCategoryViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(screenTitle()));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    auto* table = new TableView(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), TableView::Style::Plain, view());
    m_newsCategoryTabView = table;
    table->setObjectName(QStringLiteral("newsCategoryTabView"));
    // The row height is set once on the table, to match the cell's fixed 70 points.
    table->setRowHeight(NewsCategoryCell::kRowHeight);
    table->setTableFooterView(new View(QRectF(0, 0, Screen::width(), 0)));
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // cellForRowAtIndexPath casts what it dequeues under this id to NewsCategoryCell, so this
    // registration has to match it.
    table->registerClass<NewsCategoryCell>(kCellID);
    // No data is requested and the setter does not reload, so the table shows what
    // m_newsCategoryAry holds when it loads.
    table->setDataSource(this);
    table->setDelegate(this);
}

void NewsCategoryViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

int NewsCategoryViewController::numberOfRowsInSection(TableView*, int) { return int(m_newsCategoryAry.size()); }

TableViewCell* NewsCategoryViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<NewsCategoryCell*>(tableView->dequeueReusableCellWithIdentifier(kCellID, indexPath));
    // A row outside the held channels comes back unfilled.
    if (cell && indexPath.row >= 0 && indexPath.row < m_newsCategoryAry.size())
        cell->setValueForCell(m_newsCategoryAry.at(indexPath.row));
    return cell;
}

void NewsCategoryViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A tap outside the held channels is ignored.
    if (indexPath.row < 0 || indexPath.row >= m_newsCategoryAry.size())
        return;
    const NewsTypeModel& channel = m_newsCategoryAry.at(indexPath.row);
    // The news list route is given both the channel's id and its name.
    Router::open(Route::newsList(channel.newsTypeID, channel.newsTypeName), navigationController());
}
