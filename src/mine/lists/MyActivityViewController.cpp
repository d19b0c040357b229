/*
 * Runs two paged activity lists, joined and collected, side by side in a horizontally paging
 * scroll view under a two-tab strip. viewDidLoad builds the bar, the strip and the pager with both
 * tables, then asks for each list's first page. Each list keeps its rows and the start row of its
 * last request in m_lists, while m_pages hands out the page tickets of each list under its own
 * slot. Replies go to pageArrived, which starts or extends the rows and sets the footer to more or
 * no more. A tab tap and a finished swipe both end in selectTab and the sliding indicator.
 */
#include "mine/lists/MyActivityViewController.h"

#include "content/activities/cells/CorrelationActivityCell.h"
#include "core/chrome/BackBarButton.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/style/PaletteMine.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"

#include <QJsonArray>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both tables register and dequeue their cells under this one identifier.
const QString kCellIdentifier = u"myActivityTableViewCell"_s;
// Slot names indexed by Kind, so each list pages under its own slot of the request scope.
const QString kSlots[2] = { u"joined"_s, u"collected"_s };

} // namespace

MyActivityViewController::MyActivityViewController(QObject* parent)
    : ViewController(parent)
    , m_pages{ ListPages(m_requests, kSlots[Joined], ListPages::Wire::OnePage, [this] { return footerOf(Joined); }),
        ListPages(m_requests, kSlots[Collected], ListPages::Wire::OnePage, [this] { return footerOf(Collected); }) }
{
    setObjectName(u"MyActivityViewController"_s);
}

MyActivityViewController::~MyActivityViewController()
{
    // Both tables and the pager are held through QPointer, so only those still alive are detached
    // from this controller.
    MyTools::dismissHUDShownFor(this);
    for (List& list : m_lists) {
        if (list.table) {
            list.table->setDataSource(nullptr);
            list.table->setDelegate(nullptr);
        }
    }
    if (m_bgScrollView)
        m_bgScrollView->setDelegate(nullptr);
}

void MyActivityViewController::viewDidLoad()
{
    // The strip and both tables exist before either first page is asked for, so the replies find
    // their tables; both lists load at once, not when their tab is first shown.
    loadNavigationBar();
    loadUI();
    loadPager();
    requestJoinedData();
    requestCollectedData();
}

void MyActivityViewController::loadNavigationBar()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(m_viewType == 0 ? u"我的活动"_s : u"TA的活动"_s));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

void MyActivityViewController::loadUI()
{
    const double w = Screen::width();
    auto* strip = new View(QRectF(0, 0, w, kStripHeight), view());
    strip->setObjectName(u"tabStrip"_s);
    strip->setBackgroundColor(Palette::kPanelBackground);
    const QString titles[2] = { u"参加的活动"_s, u"收藏的活动"_s };
    // Each tab is half the screen wide at x = kind * w / 2. For example, with w 375, joined starts
    // at 0 and collected at 187.5.
    for (int kind : { Joined, Collected }) {
        auto* button = new Button(QRectF(kind * w / 2, 0, w / 2, kStripHeight), strip);
        button->setObjectName(kind == Joined ? u"joinedTab"_s : u"collectedTab"_s);
        // The tag is 150 + kind; activityBtnClick subtracts kFirstTabTag again to get the page.
        button->setTag(kFirstTabTag + kind);
        button->setTitle(titles[kind]);
        button->setTitleFontSize(15);
        button->setTitleColor(Palette::kTabQuietText, Button::Normal);
        button->setTitleColor(Palette::kRowTitleText, Button::Selected);
        button->onTouchUpInside(guardedCallback(this, [this](Button* tapped) { activityBtnClick(tapped); }));
        m_tabButtons[kind] = button;
    }
    // A half-point line on the strip's middle, 25 high, running from y 10.5 to 35.5.
    auto* divider = new View(QRectF(w / 2 - 0.25, 23 - 12.5, 0.5, 25), strip);
    divider->setBackgroundColor(Palette::kTabDivider);
    // The indicator sits on the strip's bottom 2 points (43 + 2 = 45), inset 10 on each side of
    // its half. moveIndicatorTo keeps the same inset on either page.
    m_indicator = new View(QRectF(10, 43, w / 2 - 20, 2), strip);
    m_indicator->setObjectName(u"indicator"_s);
    m_indicator->setTag(kFirstTabTag + 2);
    m_indicator->setBackgroundColor(Palette::kPointsLogNumber);
    // Joined starts selected and recorded as m_oldBtn, so the first switch deselects it.
    m_tabButtons[Joined]->setSelected(true);
    m_oldBtn = m_tabButtons[Joined];
}

void MyActivityViewController::loadPager()
{
    const double w = Screen::width();
    // The pager takes the height left under the navigation bar and the strip.
    const double h = Screen::height() - NavigationController::barHeight - kStripHeight;
    auto* pager = new ScrollView(QRectF(0, kStripHeight, w, h), view());
    m_bgScrollView = pager;
    pager->setObjectName(u"bgScrollView"_s);
    pager->setBackgroundColor(Palette::kGreyPageBackground);
    // The content is two screens wide, one page per list, so the offset x is 0 for joined and w
    // for collected.
    pager->setContentSize(QSizeF(2 * w, h));
    pager->setPagingEnabled(true);
    pager->setBounces(false);
    pager->setDirectionalLockEnabled(true);
    pager->setShowsHorizontalScrollIndicator(false);
    pager->setShowsVerticalScrollIndicator(false);
    // As delegate the controller gets scrollViewDidEndDecelerating from the pager, which is how a
    // swipe switches tabs.
    pager->setDelegate(this);
    m_lists[Joined].table = makeTable(Joined);
    m_lists[Collected].table = makeTable(Collected);
}

TableView* MyActivityViewController::makeTable(Kind kind)
{
    const double w = Screen::width();
    const double h = Screen::height() - NavigationController::barHeight - kStripHeight;
    // The tables are placed on the pager's content view at x = kind * w, putting collected on the
    // second page.
    auto* table = new TableView(QRectF(int(kind) * w, 0, w, h), TableView::Style::Grouped, m_bgScrollView->contentView());
    table->setObjectName(kind == Joined ? u"joinedAtyTabView"_s : u"collectedAtyTabView"_s);
    table->setBackgroundColor(Palette::kGreyPageBackground);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->registerClass<CorrelationActivityCell>(kCellIdentifier);
    table->setDataSource(this);
    table->setDelegate(this);
    // The header and footer each capture their kind, so each table pulls only its own list.
    table->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this, kind] { pullDown(kind); })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this, kind] { pullUp(kind); }));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);
    return table;
}

void MyActivityViewController::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// ---- Switching tabs -----------------------------------------------------------------------------

void MyActivityViewController::activityBtnClick(Button* button)
{
    // The tag gives the page. For example, collected's tag 151 gives page 1.
    const int page = button->tag() - kFirstTabTag;
    selectTab(button);
    // With w 375, page 1 moves the indicator to 197.5 and scrolls the pager to offset 375,
    // animated.
    moveIndicatorTo(Screen::width() / 2 * page + 10);
    if (m_bgScrollView)
        m_bgScrollView->setContentOffset(QPointF(page * Screen::width(), 0), true);
}

void MyActivityViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    // The two tables report here too: only the pager switches tabs.
    if (scrollView != m_bgScrollView)
        return;
    // The offset is divided by the screen width, truncated and clamped to 0 or 1. For example, an
    // offset of 375 with w 375 gives page 1.
    const int page = qBound(0, int(scrollView->contentOffset().x() / Screen::width()), 1);
    selectTab(m_tabButtons[page]);
    moveIndicatorTo(Screen::width() / 2 * page + 10);
}

void MyActivityViewController::selectTab(Button* button)
{
    if (m_oldBtn)
        m_oldBtn->setSelected(false);
    button->setSelected(true);
    m_oldBtn = button;
}

void MyActivityViewController::moveIndicatorTo(double x)
{
    View* indicator = m_indicator;
    // The indicator slides to x over a quarter of a second.
    Animation::animate(0.25, [indicator, x] { indicator->setLeft(x); });
}

// ---- Paging -------------------------------------------------------------------------------------

void MyActivityViewController::pullDown(Kind kind)
{
    // The rows go at once, from the table too: no row is shown that the list no longer holds.
    List& list = m_lists[kind];
    // Clearing startRow makes requestData ask for a first page.
    list.rows.clear();
    list.startRow = 0;
    if (list.table)
        list.table->reloadData();
    requestData(kind);
}

void MyActivityViewController::pullUp(Kind kind)
{
    // The next page starts after the rows held: a page that failed or was refused is asked for again.
    m_lists[kind].startRow = int(m_lists[kind].rows.size());
    // For example, with 40 rows held, the request starts at row 40 and asks for 20.
    requestData(kind);
}

void MyActivityViewController::requestData(Kind kind)
{
    MyTools::showHUDInView(view(), this);
    // The start row is captured with the reply, so pageArrived knows whether the page starts the
    // list even if startRow has changed since.
    const int startRow = m_lists[kind].startRow;
    // Own lists send an empty owner id, and the server is asked with the session alone.
    const QString owner = m_viewType != 0 ? m_userId : u""_s;
    // A start row of 0 takes a first-page ticket; any other takes the next page.
    const PageTicket page = startRow == 0 ? m_pages[kind].firstPage() : m_pages[kind].nextPage();
    // The collected flag, start row and page size go as text. A failure ends the spinner and
    // refreshing, and an HTTP error also shows a message on the main window.
    page.keep(NetworkManager::getRequestQueryMyActivityWithSe(LoginInfo::sharedInstance().session(), kind == Collected, QString::number(startRow),
        QString::number(kPageSize), owner, page.guard([this, kind, startRow](const ApiReply& reply) { pageArrived(kind, reply, startRow); }),
        page.guardFailure(
            [this, kind] { pageEnded(kind); }, [](const HttpError&) { MyTools::showTextHUDInView(MyTools::getMainWindow(), u"加载失败"_s); }),
        NetworkManager::listOf<ActivityModel>()));
}

void MyActivityViewController::pageArrived(Kind kind, const ApiReply& reply, int startRow)
{
    MyTools::dismissHUDShownFor(this);
    List& list = m_lists[kind];
    // The page is read before the success check; a refusal returns before using it.
    const std::optional<QJsonArray> page = reply.list();
    // A refusal changes nothing.
    if (!reply.isSuccess()) {
        // Both the pull-down and pull-up spinners stop, and the rows stay as they were.
        endRefreshing(kind);
        return;
    }
    // Only the header is ended here; the footer is ended below with or without more data.
    if (list.table)
        list.table->refreshHeader()->endRefreshing();
    // An empty or missing page means no more rows. The rows held stay, and the footer stops
    // offering more.
    if (!page || page->isEmpty()) {
        if (list.table)
            list.table->refreshFooter()->endRefreshingWithNoMoreData();
        return;
    }
    // A first page starts the list (a pull-down emptied it when asked).
    if (startRow == 0)
        list.rows.clear();
    list.rows.append(reply.records<ActivityModel>());
    // Without a table, the rows are still kept for when the getters read them.
    if (!list.table)
        return;
    list.table->reloadData();
    // A short page is the last one. For example, 13 rows mark no more data, while a full 20 leave
    // the footer ready for another pull-up.
    if (page->size() < kPageSize)
        list.table->refreshFooter()->endRefreshingWithNoMoreData();
    else
        list.table->refreshFooter()->endRefreshing();
}

void MyActivityViewController::pageEnded(Kind kind)
{
    // This is the failure path; a refusal that still got a reply goes through pageArrived instead.
    MyTools::dismissHUDShownFor(this);
    endRefreshing(kind);
}

RefreshFooter* MyActivityViewController::footerOf(Kind kind) const
{
    // This is null before makeTable has run for that kind.
    const TableView* table = m_lists[kind].table;
    return table ? table->refreshFooter() : nullptr;
}

void MyActivityViewController::endRefreshing(Kind kind)
{
    // Both are ended because either the header or the footer may have started the request.
    if (TableView* table = m_lists[kind].table) {
        table->refreshHeader()->endRefreshing();
        table->refreshFooter()->endRefreshing();
    }
}

// ---- Rows ---------------------------------------------------------------------------------------

MyActivityViewController::Kind MyActivityViewController::kindOf(TableView* tableView) const
{
    // Any table other than collected's is treated as joined.
    return tableView == m_lists[Collected].table ? Collected : Joined;
}

int MyActivityViewController::numberOfRowsInSection(TableView* tableView, int) { return int(m_lists[kindOf(tableView)].rows.size()); }

TableViewCell* MyActivityViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<CorrelationActivityCell*>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    const QList<ActivityModel>& rows = m_lists[kindOf(tableView)].rows;
    // A row outside the list gets the dequeued cell back unfilled.
    if (cell && indexPath.row >= 0 && indexPath.row < rows.size())
        cell->setValueForCellWithModel(rows.at(indexPath.row));
    return cell;
}

double MyActivityViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) { return CorrelationActivityCell::kRowHeight; }

// Each section gets a 10-point gap above it.
double MyActivityViewController::heightForHeaderInSection(TableView*, int) { return 10; }

double MyActivityViewController::heightForFooterInSection(TableView*, int) { return 0.00000001; }

void MyActivityViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The kind comes from the table tapped, so the same method serves both lists.
    const Kind kind = kindOf(tableView);
    const QList<ActivityModel>& rows = m_lists[kind].rows;
    if (indexPath.row < 0 || indexPath.row >= rows.size())
        return;
    const QString actInfoID = rows.at(indexPath.row).actInfoID;
    // The order details load the logged-in user's own order: only his own joins have one.
    const bool ownOrder = kind == Joined && m_viewType == 0;
    // For example, a joined row on another user's page opens the activity detail, not an order.
    Router::open(ownOrder ? Route::actOrderDetail(actInfoID) : Route::activityDetail(actInfoID), navigationController());
}
