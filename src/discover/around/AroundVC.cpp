/*
 * Shows the merchandise list as a two-column collection, paged by row offset. viewDidLoad builds
 * the grid with a pull-to-refresh header and a load-more footer, then asks for the first page.
 * Refreshing resets the offset to 0, and load-more sets it to the number of rows already held. A
 * reply for offset 0 replaces the rows and any other appends them. The footer reports no more data
 * when a page comes back shorter than kPageSize. Tapping an item opens its shop link as a web
 * page.
 */
#include "discover/around/AroundVC.h"

#include "core/chrome/BackBarButton.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "discover/around/AroundCollectionViewCell.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewFlowLayout.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"

#include <QLabel>

namespace {
const QString kCellID = QStringLiteral("cell");
} // namespace

AroundVC::AroundVC(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("AroundVC"));
}

AroundVC::~AroundVC()
{
    // Dismisses any HUD shown for this controller, then clears the collection's pointers back to
    // it.
    MyTools::dismissHUDShownFor(this);
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

void AroundVC::viewDidLoad()
{
    loadNavigationBar();
    auto* layout = new CollectionViewFlowLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Vertical);
    layout->setItemSize(AroundCollectionViewCell::itemSize());
    // Unlike the discover hub, only the navigation bar's height is subtracted.
    m_collectionView = new CollectionView(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), layout, view());
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_collectionView->setBackgroundColor(Palette::kGreyPageBackground);
    m_collectionView->registerClass<AroundCollectionViewCell>(kCellID);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    m_collectionView->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] { refreshFirstPage(); })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] { loadMore(); }));
    footer->setAutomaticallyHidden(true);
    m_collectionView->setRefreshFooter(footer);
    // Offset 0 makes requestData ask for a first page.
    m_startRow = 0;
    requestData();
}

void AroundVC::loadNavigationBar()
{
    view()->setBackgroundColor(Palette::kFormBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] {
        if (NavigationController* navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("偶像周边")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

void AroundVC::refreshFirstPage()
{
    m_startRow = 0;
    requestData();
}

void AroundVC::loadMore()
{
    // From the rows held: a page that failed or was refused is asked for again, none is skipped.
    m_startRow = m_dataArr.size();
    requestData();
}

void AroundVC::requestData()
{
    // The HUD is shown under this controller's key, and endRefreshing and the destructor dismiss
    // it by the same key.
    MyTools::showHUDInView(view(), this);
    // The offset is captured now, so the reply is applied to the page it asked for even if
    // m_startRow changes meanwhile.
    const qint64 offset = m_startRow;
    // Offset 0 takes the first-page ticket and any other offset takes the next page; the ticket
    // keeps the request and guards its callbacks.
    const PageTicket page = offset == 0 ? m_pages.firstPage() : m_pages.nextPage();
    // The failure path ends refreshing, and an HTTP error also shows the failure text in this
    // view.
    page.keep(NetworkManager::getRequestStarAroundWithSe(LoginInfo::sharedInstance().session(), QString::number(offset), QString::number(kPageSize),
        page.guard([this, offset](const ApiReply& reply) { pageArrived(offset, reply); }),
        page.guardFailure([this] { endRefreshing(); }, [this](const HttpError&) { MyTools::showTextHUDInView(view(), failureText()); }),
        NetworkManager::listOf<StarAroundModel>()));
}

void AroundVC::pageArrived(qint64 offset, const ApiReply& reply)
{
    // A reply marked unsuccessful ends refreshing and shows the server's message over the main
    // window; the rows and the footer state stay as they were.
    if (!reply.isSuccess()) {
        endRefreshing();
        MyTools::showTextHUDInView(MyTools::getMainWindow(), reply.message());
        return;
    }
    RefreshFooter* footer = m_collectionView ? m_collectionView->refreshFooter() : nullptr;
    const std::optional<QJsonArray> items = reply.list();
    // Without a list in the reply the rows stay unchanged, and the footer below is told there is
    // no more data.
    if (items) {
        if (offset == 0)
            m_dataArr.clear();
        m_dataArr.append(reply.records<StarAroundModel>());
        if (m_collectionView)
            m_collectionView->reloadData();
    }
    // The footer's final state is set only after both refresh controls have been ended.
    endRefreshing();
    if (footer) {
        // A page of exactly kPageSize items keeps load-more active; one item fewer ends it.
        if (items && items->size() >= kPageSize)
            footer->resetNoMoreData();
        else
            footer->endRefreshingWithNoMoreData();
    }
}

void AroundVC::endRefreshing()
{
    // Runs after success, failure and refused replies alike, and ends both the header and the
    // footer refresh.
    MyTools::dismissHUDShownFor(this);
    if (!m_collectionView)
        return;
    if (RefreshHeader* header = m_collectionView->refreshHeader())
        header->endRefreshing();
    if (RefreshFooter* footer = m_collectionView->refreshFooter())
        footer->endRefreshing();
}

int AroundVC::numberOfItemsInSection(CollectionView*, int) { return int(m_dataArr.size()); }

CollectionViewCell* AroundVC::cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    auto* cell = static_cast<AroundCollectionViewCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(kCellID, indexPath));
    // An item beyond the rows leaves the cell unfilled.
    if (cell && indexPath.item() < m_dataArr.size())
        cell->refreshDataWithModel(m_dataArr.at(indexPath.item()));
    return cell;
}

QSizeF AroundVC::sizeForItemAtIndexPath(CollectionView*, CollectionViewLayout*, const IndexPath&) { return AroundCollectionViewCell::itemSize(); }

// 10 points at the top and the sides, none at the bottom. On a 375-point screen the two
// 172.5-point columns fill 345 of the 355 points left, 10 apart.
QMarginsF AroundVC::insetForSectionAtIndex(CollectionView*, CollectionViewLayout*, int) { return QMarginsF(10, 10, 10, 0); }

void AroundVC::didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath, true);
    // Taps beyond the rows held open nothing.
    if (indexPath.item() >= m_dataArr.size())
        return;
    // Router opens web addresses only: a shop link that is no http or https address opens nothing.
    Router::open(Route::webPage(m_dataArr.at(indexPath.item()).linkUrl, shopTitle()), navigationController());
}
