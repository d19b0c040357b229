/*
 * Shows one user's collected star trails in a single table, kPageSize rows a page, and opens a
 * trail's detail when a row is tapped. viewDidLoad builds the bar and the table and asks for the
 * first page. After that, the refresh header and footer call pullDown and pullUp, which set
 * m_startRow and go through requestData. Each reply lands in pageArrived, which appends to
 * m_dataArr and sets the footer's state from the page's size. m_dataArr is the one list behind
 * every data source method.
 */
#include "mine/lists/MyStarTraceViewController.h"

#include "content/trails/cells/StarTrailCell.h"
#include "core/chrome/BackBarButton.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"

#include <QJsonArray>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCellIdentifier = u"starTraceTableViewCell"_s;

} // namespace

// m_requests is declared before m_pages, so it is already constructed when m_pages is handed it.
// The footer lambda yields null until loadTable has made the table.
MyStarTraceViewController::MyStarTraceViewController(QObject* parent)
    : ViewController(parent)
    , m_pages(
          m_requests, u"page"_s, ListPages::Wire::OnePage, [this] { return m_starTraceTableView ? m_starTraceTableView->refreshFooter() : nullptr; })
{
    setObjectName(u"MyStarTraceViewController"_s);
}

// The table's data source and delegate are cleared so that, should the table outlive this object,
// it calls back into nothing. The HUD this object showed is taken down too.
MyStarTraceViewController::~MyStarTraceViewController()
{
    MyTools::dismissHUDShownFor(this);
    if (m_starTraceTableView) {
        m_starTraceTableView->setDataSource(nullptr);
        m_starTraceTableView->setDelegate(nullptr);
    }
}

// The table has to exist before the first request, because pageArrived and the footer lambda reach
// it through m_starTraceTableView.
void MyStarTraceViewController::viewDidLoad()
{
    loadNavigationBar();
    loadTable();
    requestData();
}

void MyStarTraceViewController::loadNavigationBar()
{
    view()->setBackgroundColor(Palette::kFormBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    // m_viewType is read once here, so it must be set before the view loads. Any nonzero value
    // gives the other user's title.
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(m_viewType == 0 ? u"我的星踪"_s : u"TA收藏的星踪"_s));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

void MyStarTraceViewController::loadTable()
{
    // The application frame is the screen below the status bar.
    const double height = Screen::height() - NavigationController::statusBarHeight - 44;
    auto* table = new TableView(QRectF(0, 0, Screen::width(), height), TableView::Style::Plain, view());
    m_starTraceTableView = table;
    table->setObjectName(u"starTraceTableView"_s);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->registerClass<StarTrailCell>(kCellIdentifier);
    table->setDataSource(this);
    table->setDelegate(this);
    table->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] { pullDown(); })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] { pullUp(); }));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);
}

void MyStarTraceViewController::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// ---- Paging -------------------------------------------------------------------------------------

void MyStarTraceViewController::pullDown()
{
    // The rows go at once, from the table too: no row is shown that the list no longer holds.
    m_dataArr.clear();
    m_startRow = 0;
    m_starTraceTableView->reloadData();
    // With m_startRow at zero, requestData asks m_pages for the first page rather than the next
    // one.
    requestData();
}

void MyStarTraceViewController::pullUp()
{
    // The next page starts after the rows held: a page that failed or was refused is asked for again.
    m_startRow = int(m_dataArr.size());
    // With 40 rows held, the request starts at row 40, even when an earlier ask at row 40 failed.
    requestData();
}

void MyStarTraceViewController::requestData()
{
    MyTools::showHUDInView(view(), this);
    // The offset is taken now and sent with the request. Zero starts a fresh run of pages; any
    // other value continues it.
    const int startRow = m_startRow;
    const PageTicket page = startRow == 0 ? m_pages.firstPage() : m_pages.nextPage();
    // The other user's id is sent only with a nonzero m_viewType; the own list sends none. Success
    // goes to pageArrived and a failed request to pageEnded; an HTTP error also puts a text HUD on
    // the main window.
    page.keep(NetworkManager::getRequestQueryMyCollectStarTrailWithSe(LoginInfo::sharedInstance().session(), QString::number(startRow),
        QString::number(kPageSize), m_viewType != 0 ? m_userId : u""_s,
        page.guard([this, startRow](const ApiReply& reply) { pageArrived(reply, startRow); }),
        page.guardFailure([this] { pageEnded(); }, [](const HttpError&) { MyTools::showTextHUDInView(MyTools::getMainWindow(), u"加载失败"_s); }),
        NetworkManager::listOf<StarTrailModel>()));
}

void MyStarTraceViewController::pageArrived(const ApiReply& reply, int startRow)
{
    MyTools::dismissHUDShownFor(this);
    // A refusal changes nothing.
    if (!reply.isSuccess()) {
        endRefreshing();
        return;
    }
    m_starTraceTableView->refreshHeader()->endRefreshing();
    const std::optional<QJsonArray> page = reply.list();
    if (!page) {
        // A success without a list is taken as the end: the footer shows no more data and nothing
        // is appended.
        m_starTraceTableView->refreshFooter()->endRefreshingWithNoMoreData();
        return;
    }
    m_dataArr.append(reply.records<StarTrailModel>());
    m_starTraceTableView->reloadData();
    // A short page ends the list. 13 rows, under kPageSize of 20, stop the footer for good, while
    // a full 20 leave it ready for another pull-up.
    if (page->size() < kPageSize)
        m_starTraceTableView->refreshFooter()->endRefreshingWithNoMoreData();
    else
        m_starTraceTableView->refreshFooter()->endRefreshing();
}

void MyStarTraceViewController::pageEnded()
{
    MyTools::dismissHUDShownFor(this);
    endRefreshing();
}

void MyStarTraceViewController::endRefreshing()
{
    m_starTraceTableView->refreshHeader()->endRefreshing();
    m_starTraceTableView->refreshFooter()->endRefreshing();
}

// ---- Rows ---------------------------------------------------------------------------------------

int MyStarTraceViewController::numberOfRowsInSection(TableView*, int) { return int(m_dataArr.size()); }

TableViewCell* MyStarTraceViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<StarTrailCell*>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    // A row outside m_dataArr gets the dequeued cell back unfilled.
    if (cell && indexPath.row >= 0 && indexPath.row < m_dataArr.size())
        cell->setValueForCell(m_dataArr.at(indexPath.row));
    return cell;
}

double MyStarTraceViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) { return StarTrailCell::kRowHeight; }

void MyStarTraceViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // The row stays highlighted: it shows which trail was opened when the user comes back.
    if (indexPath.row < 0 || indexPath.row >= m_dataArr.size())
        return;
    // The trail opens by its starTrailInfoID, pushed on this controller's navigation controller.
    Router::open(Route::trailDetail(m_dataArr.at(indexPath.row).starTrailInfoID), navigationController());
}
