/*
 * Lists live rooms a page at a time, each row a LiveCell, and opens a room's detail screen when a
 * row is tapped. Loads run through the "lives" slot of m_requests; m_page is a row offset set by
 * the header and footer, and each request keeps the offset it asked with. Subscriptions go through
 * m_rss, which calls turnSubscription with a room's id when its row is to flip; a tapped button
 * finds its row through its tag. An empty list shows the no-network placeholder instead of rows.
 */
#include "live/list/LiveViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "live/UserLiveDetailViewController.h"
#include "live/list/LiveCell.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/widgets/Button.h"

#include <QLabel>

LiveViewController::LiveViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("LiveViewController"));
}

LiveViewController::~LiveViewController()
{
    // Ends the HUD keyed to this controller and detaches the table, so it does not call back into
    // a controller being destroyed.
    MyTools::dismissHUDShownFor(this);
    if (m_liveTabView) {
        m_liveTabView->setDataSource(nullptr);
        m_liveTabView->setDelegate(nullptr);
    }
}

void LiveViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] {
        if (NavigationController* navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("星踪直播")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    buildTable();
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getLiveData();
}

void LiveViewController::buildTable()
{
    auto* table = new TableView(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), TableView::Style::Plain, view());
    m_liveTabView = table;
    table->setObjectName(QStringLiteral("liveTabView"));
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // Every row has the same fixed height, taken from the cell's layout for the screen width.
    table->setRowHeight(LiveCell::rowHeight());
    table->setTableFooterView(new View);
    table->registerClass<LiveCell>(cellID());
    table->setDataSource(this);
    table->setDelegate(this);
    table->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] {
        // A pull-down asks from offset zero.
        m_page = 0;
        getLiveData();
    })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] {
        // Loading more asks from the row count: with 30 rows held, the next request starts at
        // offset 30.
        m_page = m_liveAry.size();
        getLiveData();
    }));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);
}

// ---- Paging -----------------------------------------------------------------------------------------

void LiveViewController::getLiveData()
{
    // The offset is captured now, so a pull-down that resets m_page before this reply lands does
    // not change how the reply is stored.
    const qint64 page = m_page;
    const RequestTicket ticket = m_requests.renew(QStringLiteral("lives"));
    // The subscription mark is taken before asking and is handed to m_rss only if this reply
    // replaces the list.
    const LiveSubscriptions::Mark asked = m_rss.markReload();
    ticket.keep(NetworkManager::getRequestForLiveListWithPage(QString::number(page), QString::number(kPageSize),
        ticket.guard([this, page, asked](const ApiReply& reply) { liveDataArrived(reply, page, asked); }),
        ticket.guardFailure([this] { endLoading(); },
            [this](const HttpError&) {
                // A failed request keeps whatever rows are held, shows the placeholder only when
                // there are none, and adds the failure toast.
                showRowsOrPlaceholder();
                MyTools::showTextHUDInView(view(), failureText());
            }),
        NetworkManager::listOf<LiveModel>()));
}

void LiveViewController::liveDataArrived(const ApiReply& reply, qint64 page, LiveSubscriptions::Mark asked)
{
    // Rooms are taken only from a successful, non-empty list; a first page replaces the list and
    // later pages append.
    const std::optional<QJsonArray> rooms = reply.isSuccess() ? reply.nonEmptyList() : std::nullopt;
    if (rooms) {
        if (page == 0) {
            m_liveAry.clear();
            m_liveAry.append(reply.records<LiveModel>());
            m_rss.recordsReplaced(asked);
        } else {
            m_liveAry.append(reply.records<LiveModel>());
        }
    }
    // The page's length decides, whatever the code: a missing or foreign payload counts as none.
    const QJsonValue payload = reply.data();
    const qsizetype received = payload.isArray() ? payload.toArray().size() : 0;
    // For example, 10 rooms keep the footer open, while 4 rooms, or a payload that is not an
    // array, end paging.
    endLoadDataWithNoMore(received < kPageSize);
}

void LiveViewController::endLoadDataWithNoMore(bool noMore)
{
    // The rows are shown before refreshing ends; with no rows, or no table, the footer is never
    // marked finished, so the hasRows test also guards the table pointer.
    const bool hasRows = showRowsOrPlaceholder();
    endLoading();
    if (hasRows && noMore)
        m_liveTabView->refreshFooter()->endRefreshingWithNoMoreData();
}

void LiveViewController::endLoading()
{
    MyTools::dismissHUDShownFor(this);
    if (!m_liveTabView)
        return;
    m_liveTabView->refreshHeader()->endRefreshing();
    m_liveTabView->refreshFooter()->endRefreshing();
}

bool LiveViewController::showRowsOrPlaceholder()
{
    if (!m_liveTabView)
        return false;
    // An empty list shows the placeholder and skips reloading the table.
    if (m_liveAry.isEmpty()) {
        showNoNetView(true);
        return false;
    }
    showNoNetView(false);
    m_liveTabView->reloadData();
    return true;
}

void LiveViewController::showNoNetView(bool show) { NoNetworkView::setShown(m_noNetView, show, view(), this); }

void LiveViewController::reloadNetworkBtnClick()
{
    // A retry reloads from the current offset.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getLiveData();
}

// ---- Subscribing ------------------------------------------------------------------------------------

void LiveViewController::rssBtnClick(Button* button)
{
    // Tag 103 maps back to row 3; a tag outside the held rows is ignored.
    const qsizetype row = button->tag() - kRssTagBase;
    if (row < 0 || row >= m_liveAry.size())
        return;
    const LiveModel& room = m_liveAry.at(row);
    const QString liveInfoID = room.liveInfoID;
    // A room whose toggle is still running ignores further taps.
    if (LiveSubscriptions::isRunning(liveInfoID))
        return;
    // Read before toggling, so a refused reply names what failed: cancelling if the room was
    // subscribed, subscribing otherwise.
    const bool wasSubscribed = JsonText::flagFromText(room.isSubscibe);
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    // The row turns with every screen that shows the room; the reply itself is this screen's.
    const RequestFailure failed(guardedCallback(this, [this] { MyTools::dismissHUDShownFor(this); }),
        guardedCallback(this, [this](const HttpError&) { MyTools::showTextHUDInView(view(), failureText()); }));
    const auto answered = guardedCallback(this, [this, wasSubscribed](const ApiReply& reply) {
        MyTools::dismissHUDShownFor(this);
        if (!reply.isSuccess())
            MyTools::showTextHUDInView(view(), wasSubscribed ? QStringLiteral("取消订阅失败~") : QStringLiteral("订阅失败~"));
    });
    // No turn is passed here; the row flips through turnSubscription when m_rss calls it.
    m_rss.toggle(liveInfoID, { .turn = {}, .answered = answered, .failed = failed });
}

void LiveViewController::turnSubscription(const QString& liveInfoID)
{
    for (LiveModel& room : m_liveAry) {
        if (room.liveInfoID == liveInfoID) {
            // Flips the first room with this id between "1" and "0", then reloads the whole table.
            room.isSubscibe = JsonText::flagFromText(room.isSubscibe) ? QStringLiteral("0") : QStringLiteral("1");
            break;
        }
    }
    if (m_liveTabView)
        m_liveTabView->reloadData();
}

// ---- The rows ---------------------------------------------------------------------------------------

int LiveViewController::numberOfRowsInSection(TableView*, int) { return int(m_liveAry.size()); }

TableViewCell* LiveViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<LiveCell*>(tableView->dequeueReusableCellWithIdentifier(cellID(), indexPath));
    // A row past the list gets the cell unfilled.
    if (!cell || indexPath.row >= m_liveAry.size())
        return cell;
    cell->setData(m_liveAry.at(indexPath.row));
    Button* rss = cell->rssBtn();
    // The tag and handler are reset on every fill; removeAllActions stops a reused button from
    // also running the handler it had for an earlier row.
    rss->setTag(kRssTagBase + indexPath.row);
    rss->removeAllActions();
    rss->onTouchUpInside(guardedCallback(this, [this](Button* button) { rssBtnClick(button); }));
    return cell;
}

void LiveViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= m_liveAry.size())
        return;
    const QString liveInfoID = m_liveAry.at(indexPath.row).liveInfoID;
    auto* room = new UserLiveDetailViewController;
    room->setLiveID(liveInfoID);
    // The room subscribes through the same switch as the rows: its confirmed replies turn the row
    // here by themselves.
    room->setHidesBottomBarWhenPushed(true);
    // Without a navigation controller nothing holds the new room screen, so it is deleted here.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(room, true);
    else
        delete room;
}
