/*
 * Shared controller for the full-width cover lists. viewDidLoad builds the navigation bar and a
 * table below it, using the subclass hooks for the title, colour and rows. The pull-down and the
 * pull-up each set m_startRow and call requestData. requestData takes a page ticket from m_pages
 * and sends the request. A reply goes to pageDidArrive, and a failure goes to pageLoadEnded. Both
 * end the spinner and the refresh controls.
 */
#include "news/lists/CoverPageListController.h"

#include "core/chrome/BackBarButton.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"

#include <QLabel>

CoverPageListController::CoverPageListController(QObject* parent)
    : ViewController(parent)
{
}

CoverPageListController::~CoverPageListController()
{
    // Hides the spinner shown for this screen and detaches the table from it, so the table keeps
    // no data source or delegate pointing back at this object.
    MyTools::dismissHUDShownFor(this);
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void CoverPageListController::viewDidLoad()
{
    loadNavigationBar();
    // The table fills the screen below the navigation bar.
    auto* table = new TableView(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), TableView::Style::Plain, view());
    m_tableView = table;
    table->setObjectName(QStringLiteral("tableView"));
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(backgroundColor());
    // registerCells is virtual and runs here, not in the constructor, so the subclass's override
    // is the one that registers the row class.
    registerCells(table);
    table->setDataSource(this);
    table->setDelegate(this);
    table->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] {
        m_startRow = 0;
        requestData();
    })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] {
        // A pull-up asks from the number of rows already held. With 40 rows it asks from row 40.
        m_startRow = m_dataArr.size();
        requestData();
    }));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);
    // The first page is requested as soon as the view loads.
    requestData();
}

void CoverPageListController::loadNavigationBar()
{
    view()->setBackgroundColor(backgroundColor());
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(listTitle()));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

void CoverPageListController::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void CoverPageListController::requestData()
{
    // The spinner shown here is dismissed by pageDidArrive or by pageLoadEnded.
    MyTools::showHUDInView(view(), this);
    // The offset is copied, so the reply is handled against the offset it asked for, even if
    // another pull changes m_startRow before the reply arrives.
    const qsizetype startRow = m_startRow;
    // Offset 0 takes the first-page ticket, and any other offset takes the next-page ticket.
    const PageTicket page = startRow == 0 ? m_pages.firstPage() : m_pages.nextPage();
    page.keep(NetworkManager::getRequestFindApiWithSe(LoginInfo::sharedInstance().session(), QString::number(startRow), QString::number(kPageSize),
        newsTypeId(), page.guard([this, startRow](const ApiReply& reply) { pageDidArrive(reply, startRow); }),
        page.guardFailure(
            [this] { pageLoadEnded(); }, [](const HttpError&) { MyTools::showTextHUDInView(MyTools::getMainWindow(), QStringLiteral("加载失败")); }),
        NetworkManager::listOf<NewsModel>()));
}

void CoverPageListController::pageDidArrive(const ApiReply& reply, qsizetype startRow)
{
    TableView* table = m_tableView.data();
    RefreshFooter* footer = table ? table->refreshFooter() : nullptr;
    // A reply the server marks as unsuccessful shows its message and ends the footer idle. The
    // rows already held are kept.
    if (!reply.isSuccess()) {
        MyTools::showTextHUDInView(MyTools::getMainWindow(), reply.message());
        if (footer)
            footer->endRefreshing();
    } else if (const std::optional<QJsonArray> rows = reply.list()) {
        // The rows are cleared only now, when a first page has succeeded, so a pull-down keeps the
        // old rows on show until it succeeds.
        if (startRow == 0)
            m_dataArr.clear();
        m_dataArr.append(reply.records<NewsModel>());
        if (table)
            table->reloadData();
        if (footer) {
            // A full page of 20 leaves the footer idle so it can ask again. A page of 7 marks it
            // as having no more data.
            if (rows->size() >= kPageSize)
                footer->endRefreshing();
            else
                footer->endRefreshingWithNoMoreData();
        }
    } else if (footer) {
        // A successful reply that carries no list ends the footer with no more data and leaves the
        // rows as they were.
        footer->endRefreshingWithNoMoreData();
    }
    // The header ends in every branch, whatever the reply.
    if (table && table->refreshHeader())
        table->refreshHeader()->endRefreshing();
    MyTools::dismissHUDShownFor(this);
}

void CoverPageListController::pageLoadEnded()
{
    MyTools::dismissHUDShownFor(this);
    if (TableView* table = m_tableView.data()) {
        if (table->refreshHeader())
            table->refreshHeader()->endRefreshing();
        if (table->refreshFooter())
            table->refreshFooter()->endRefreshing();
    }
}

int CoverPageListController::numberOfRowsInSection(TableView*, int) { return int(m_dataArr.size()); }

void CoverPageListController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A row outside the held items is ignored.
    if (indexPath.row < 0 || indexPath.row >= m_dataArr.size())
        return;
    // The item is opened by its newsInfoID in the news detail screen.
    Router::open(Route::newsDetail(m_dataArr.at(indexPath.row).newsInfoID), navigationController());
}
