/*
 * Shows the news of one channel, identified by m_typeModel. viewDidLoad builds the table, shows a
 * spinner over the main window and asks for the first page. The pull-down and the pull-up set
 * m_newsPage and call getNewsData. A reply goes through newsDidArrive and then endLoadData. A
 * failure ends the refresh controls, shows a notice, and shows the no-network page only when
 * nothing is held. That page's button repeats the last request.
 */
#include "news/lists/NewsViewController.h"

#include "content/news/cells/NewsCell.h"
#include "core/chrome/BackBarButton.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/chrome/NoNetworkView.h"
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
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"

#include <QLabel>

namespace {
const QString kNewsCellID = QLatin1String(NewsCell::kReuseIdentifier);
} // namespace

NewsViewController::NewsViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("NewsViewController"));
}

NewsViewController::~NewsViewController()
{
    // Hides any spinner shown for this screen and detaches the table from it.
    MyTools::dismissHUDShownFor(this);
    if (m_newsTabView) {
        m_newsTabView->setDataSource(nullptr);
        m_newsTabView->setDelegate(nullptr);
    }
}

void NewsViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    // The title comes from m_typeModel, so the channel has to be set before the view loads.
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(m_typeModel.newsTypeName));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    // Any rows held from before are dropped before the first request.
    m_newsAry.clear();
    auto* table = new TableView(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), TableView::Style::Plain, view());
    m_newsTabView = table;
    table->setObjectName(QStringLiteral("newsTabView"));
    table->setTableFooterView(new View(QRectF(0, 0, Screen::width(), 0)));
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setDataSource(this);
    table->setDelegate(this);
    table->registerClass<NewsCell>(kNewsCellID);
    table->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] {
        // A pull-down asks from row 0.
        m_newsPage = 0;
        getNewsData();
    })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] {
        // A pull-up asks from the number of rows held. With 20 rows it asks from row 20.
        m_newsPage = m_newsAry.size();
        getNewsData();
    }));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);

    // The spinner covers the main window until endLoadData or endRefreshing dismisses it.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getNewsData();
}

void NewsViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void NewsViewController::getNewsData()
{
    // The offset is copied, so the reply is handled against the offset it asked for.
    const qsizetype startRow = m_newsPage;
    const PageTicket page = startRow == 0 ? m_pages.firstPage() : m_pages.nextPage();
    page.keep(NetworkManager::getRequestFindApiWithSe(LoginInfo::sharedInstance().session(), QString::number(startRow), QString::number(kPageSize),
        m_typeModel.newsTypeID, page.guard([this, startRow](const ApiReply& reply) {
            // endLoadData runs after every reply, even one that newsDidArrive left unused.
            newsDidArrive(reply, startRow);
            endLoadData();
        }),
        page.guardFailure([this] { endRefreshing(); },
            [this](const HttpError&) {
                // The no-network page appears only when no rows are held. Otherwise the rows stay
                // and only the notice is shown.
                showNoNetView(m_newsAry.isEmpty());
                MyTools::showTextHUDInView(view(), QStringLiteral("网络不太稳定哟~"));
            }),
        NetworkManager::listOf<NewsModel>()));
}

void NewsViewController::newsDidArrive(const ApiReply& reply, qsizetype startRow)
{
    // A reply for which nonEmptyList gives nothing leaves the rows as they were, so a pull-down
    // that brings nothing keeps the old list.
    const std::optional<QJsonArray> rows = reply.nonEmptyList();
    if (!rows)
        return;
    // Rows are cleared only once a first page with items is in hand.
    if (startRow == 0)
        m_newsAry.clear();
    m_newsAry.append(reply.records<NewsModel>());
}

void NewsViewController::endLoadData()
{
    MyTools::dismissHUDShownFor(this);
    TableView* table = m_newsTabView.data();
    // With no rows at all, the no-network page is shown and the method returns before the table is
    // reloaded.
    if (m_newsAry.isEmpty()) {
        showNoNetView(true);
        return;
    }
    showNoNetView(false);
    if (!table)
        return;
    table->reloadData();
    if (table->refreshHeader())
        table->refreshHeader()->endRefreshing();
    // After a reply with rows, the header and the footer both end idle.
    if (table->refreshFooter())
        table->refreshFooter()->endRefreshing();
}

// Ends the spinner and the refresh controls after a failed request, without touching the rows.
void NewsViewController::endRefreshing()
{
    MyTools::dismissHUDShownFor(this);
    TableView* table = m_newsTabView.data();
    if (!table)
        return;
    if (table->refreshHeader())
        table->refreshHeader()->endRefreshing();
    if (table->refreshFooter())
        table->refreshFooter()->endRefreshing();
}

// Showing and hiding the page is handed to NoNetworkView::setShown, with the pointer this screen
// keeps and this screen itself.
void NewsViewController::showNoNetView(bool show) { NoNetworkView::setShown(m_noNetView, show, view(), this); }

void NewsViewController::reloadNetworkBtnClick()
{
    // The retry shows the spinner again and asks from the offset of the last request.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getNewsData();
}

int NewsViewController::numberOfRowsInSection(TableView*, int) { return int(m_newsAry.size()); }

TableViewCell* NewsViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<NewsCell*>(tableView->dequeueReusableCellWithIdentifier(kNewsCellID, indexPath));
    if (cell && indexPath.row >= 0 && indexPath.row < m_newsAry.size())
        cell->setValueForCellByNews(m_newsAry.at(indexPath.row));
    return cell;
}

double NewsViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // A row outside the held items gets no height.
    if (indexPath.row < 0 || indexPath.row >= m_newsAry.size())
        return 0;
    // Each row's height comes from NewsCell for that item, so rows can differ.
    return NewsCell::getNewsCellHeight(m_newsAry.at(indexPath.row));
}

void NewsViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_newsAry.size())
        return;
    // The item is opened by its newsInfoID in the news detail screen.
    Router::open(Route::newsDetail(m_newsAry.at(indexPath.row).newsInfoID), navigationController());
}
