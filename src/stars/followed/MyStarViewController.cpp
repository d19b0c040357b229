/*
 * Shows, 40 rows at a time, the stars a user follows, and lets the user's own list unfollow stars
 * or follow them again. Each time the screen appears, the rows and count are reset and requestData
 * is called. requestData asks m_pages for the page that starts at m_startRow and passes the reply,
 * with that start row and a mark from m_follow, to starListDidArrive. The refresh footer asks for
 * later pages, starting from the number of rows held. A row's follow button goes through
 * stateBtnClick to m_follow, whose turn callback turnFollow flips the held record and the count,
 * while m_pendingUnfollows holds unfollows not yet answered so the at-least-one rule counts them.
 */
#include "stars/followed/MyStarViewController.h"

#include "content/stars/cells/MyStarCell.h"
#include "core/chrome/BackBarButton.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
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
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

#include <QLabel>

namespace {

// The slot of the list request: a reload replaces the page on its way.
const QString kListRequest = QStringLiteral("list");

} // namespace

// m_requests is declared before m_pages, so it is built first and can be handed over here; the
// footer lambda gives nullptr until loadTableView has made the table, and again after the table is
// gone.
MyStarViewController::MyStarViewController(QObject* parent)
    : ViewController(parent)
    , m_pages(m_requests, kListRequest, ListPages::Wire::OnePage, [this] { return m_myStarTableView ? m_myStarTableView->refreshFooter() : nullptr; })
{
    setObjectName(QStringLiteral("MyStarViewController"));
}

// stateBtnClick shows a HUD for this controller while a follow runs; it is dismissed here so that
// it does not stay on screen after the controller is gone.
MyStarViewController::~MyStarViewController()
{
    if (!m_follow.isIdle())
        MyTools::dismissHUDShownFor(this);
    // The table can still be alive here; with its data source and delegate cleared it calls
    // nothing on the controller being destroyed.
    if (m_myStarTableView) {
        m_myStarTableView->setDataSource(nullptr);
        m_myStarTableView->setDelegate(nullptr);
    }
}

void MyStarViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kFormBackground);
    loadNavigationBar();
    loadTableView();
    // Only the own list (mode 0) has the panel that leads to the star directory.
    if (m_viewType == 0)
        loadBottomView();
}

void MyStarViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Follows may have changed in the itinerary or the directory: the list starts over.
    m_myStarCount = 0;
    m_myStarArr.clear();
    m_startRow = 0;
    // The emptied rows are shown at once, so no row of the old list stays on screen while the
    // first page loads.
    if (m_myStarTableView)
        m_myStarTableView->reloadData();
    // With m_startRow at 0 this takes the first page, and with the count at 0 its reply sets the
    // count again.
    requestData();
}

void MyStarViewController::loadNavigationBar()
{
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(m_viewType == 0 ? QStringLiteral("我的星星") : QStringLiteral("TA关注的明星")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

void MyStarViewController::loadTableView()
{
    const double w = Screen::width();
    m_myStarTableView = new TableView(QRectF(0, 0, w, Screen::height() - NavigationController::barHeight), TableView::Style::Plain, view());
    m_myStarTableView->setObjectName(QStringLiteral("myStarTableView"));
    m_myStarTableView->setBackgroundColor(Palette::kFollowListBackground);
    m_myStarTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // A blank 45-point footer view sits below the last row.
    auto* tableFootView = new View(QRectF(0, 0, w, 45));
    tableFootView->setBackgroundColor(Qt::transparent);
    m_myStarTableView->setTableFooterView(tableFootView);
    m_myStarTableView->setRowHeight(MyStarCell::kRowHeight);
    m_myStarTableView->registerClass<MyStarCell>(QLatin1String(kCellIdentifier));
    m_myStarTableView->setDataSource(this);
    m_myStarTableView->setDelegate(this);

    // The next page starts after the rows held: a page that failed or was refused is asked for
    // again, not skipped.
    auto* footer = new RefreshFooter(guardedCallback(this, [this] {
        m_startRow = int(m_myStarArr.size());
        requestData();
    }));
    footer->setAutomaticallyHidden(true);
    m_myStarTableView->setRefreshFooter(footer);
}

void MyStarViewController::loadBottomView()
{
    const double w = Screen::width();
    // The panel sits at the bottom of the visible area: its top is the screen height less the bar
    // and the panel's own 90 points.
    m_bottomView = new View(QRectF(0, Screen::height() - NavigationController::barHeight - kPanelHeight, w, kPanelHeight), view());
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    m_bottomView->setBackgroundColor(Palette::kTranslucentPanel);
    auto* line = new View(QRectF(0, 0, w, 0.5), m_bottomView);
    line->setBackgroundColor(Palette::kSeparator);

    // The 160-by-40 button is centred in the panel: on a 375-wide screen x = (375 − 160) / 2 =
    // 107.5, and y = (90 − 40) / 2 = 25.
    auto* more = new Button(QRectF((w - 160) / 2, (kPanelHeight - 40) / 2, 160, 40), m_bottomView);
    more->setObjectName(QStringLiteral("moreStarBtn"));
    more->setCornerRadius(20);
    more->setBorderWidth(1);
    more->setBorderColor(Palette::kDarkDetailText);
    more->setTitle(QStringLiteral("发现更多星星"));
    more->setTitleColor(Palette::kDarkDetailText);
    more->setTitleFontSize(17);
    more->onTouchUpInside(guardedCallback(this, [this](Button*) { moreStarBtnClick(); }));
}

void MyStarViewController::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void MyStarViewController::moreStarBtnClick() { Router::open(Route::to(Destination::StarDirectory), navigationController()); }

// ---- The list -----------------------------------------------------------------------------------

void MyStarViewController::requestData()
{
    // The own list sends an empty user id; another user's list sends m_userInfoId.
    const QString other = m_viewType == 0 ? QString(QLatin1String("")) : m_userInfoId;
    // The start row is copied into the reply callback, so a reply knows which page it answers even
    // if m_startRow has moved on.
    const int startRow = m_startRow;
    // Row 0 opens a new first page; any other start row asks for the next page.
    const PageTicket list = startRow == 0 ? m_pages.firstPage() : m_pages.nextPage();
    // The mark is taken when the page is asked for and comes back with the reply, where the first
    // page hands it to m_follow.recordsReplaced.
    const ServerToggle::Mark asked = m_follow.markReload();
    // On failure the footer stops refreshing, and an HTTP error also shows a text HUD on the main
    // window.
    list.keep(NetworkManager::getRequestQueryUserFocusStarListWithSe(LoginInfo::sharedInstance().session(), QString::number(startRow),
        QString::number(kPageSize), other, list.guard([this, startRow, asked](const ApiReply& reply) { starListDidArrive(reply, startRow, asked); }),
        list.guardFailure([this] { endFooterRefreshing(); },
            [](const HttpError&) { MyTools::showTextHUDInView(MyTools::getMainWindow(), QStringLiteral("记载失败")); }),
        NetworkManager::listOf<MyStarModel>()));
}

void MyStarViewController::starListDidArrive(const ApiReply& reply, int startRow, ServerToggle::Mark asked)
{
    const std::optional<QJsonArray> page = reply.list();
    // A reply without a list adds no rows; only the footer's refresh is ended.
    if (!page) {
        endFooterRefreshing();
        return;
    }
    m_myStarArr.append(reply.records<MyStarModel>());
    // The first page after each reload sets the count; later pages keep it.
    if (m_myStarCount <= 0)
        m_myStarCount = int(m_myStarArr.size());
    // Only the first page replaces the rows that m_follow's toggles were made against; later pages
    // add to them.
    if (startRow == 0)
        m_follow.recordsReplaced(asked);
    if (m_myStarTableView)
        m_myStarTableView->reloadData();
    RefreshFooter* footer = m_myStarTableView ? m_myStarTableView->refreshFooter() : nullptr;
    // A short page ends the list: 25 rows in a 40-row page show no more data, while a full 40
    // leaves the footer able to ask again, possibly for an empty page.
    if (footer && page->size() < kPageSize)
        footer->endRefreshingWithNoMoreData();
    else if (footer)
        footer->endRefreshing();
}

void MyStarViewController::endFooterRefreshing()
{
    if (m_myStarTableView && m_myStarTableView->refreshFooter())
        m_myStarTableView->refreshFooter()->endRefreshing();
}

// ---- Following ----------------------------------------------------------------------------------

void MyStarViewController::stateBtnClick(Button* button, const MyStarModel& model)
{
    const QString starInfoId = model.starInfoId;
    // A star whose toggle is still running ignores further taps.
    if (m_follow.isRunning(starInfoId))
        return;
    // A selected button stands for a followed star, so this tap unfollows it.
    const bool unfollow = button->isSelected();
    if (unfollow) {
        // Unfollows still on their way count as done: two quick taps never leave no star followed.
        const int stillFollowed = m_myStarCount - int(m_pendingUnfollows.size());
        // With a count of 3 and two unfollows pending, stillFollowed is 1 and the tap is refused;
        // a list of a single row is refused whatever the count.
        if (m_myStarArr.size() == 1 || stillFollowed <= 1) {
            MyTools::showTextHUDInView(MyTools::getMainWindow(), QStringLiteral("至少关注一个明星"));
            return;
        }
        // The star is marked pending before the request goes out, so a quick tap on another row
        // already counts it.
        m_pendingUnfollows.insert(starInfoId);
    }
    // The HUD is shown for this controller, so the answer, the failure or the destructor can
    // dismiss it.
    MyTools::showHUDInView(view(), this);
    const QString session = LoginInfo::sharedInstance().session();
    // turnFollow runs as m_follow's turn; both the answer and the failure drop the pending mark
    // and the HUD, and an HTTP failure also shows a text HUD.
    m_follow.toggle(starInfoId, NetworkManager::getRequestPayOrCancelAttentionUserWithUserId(starInfoId, session, false),
        { .turn = [this](const QString& id) { turnFollow(id); },
            .answered =
                [this, starInfoId](const ApiReply&) {
                    m_pendingUnfollows.remove(starInfoId);
                    MyTools::dismissHUDShownFor(this);
                },
            .failed = { [this, starInfoId] {
                           m_pendingUnfollows.remove(starInfoId);
                           MyTools::dismissHUDShownFor(this);
                       },
                [this](const HttpError&) { MyTools::showTextHUDInView(view(), QStringLiteral("关注失败")); } } });
}

void MyStarViewController::turnFollow(const QString& starInfoId)
{
    // The record keeps the new state, so that the row shows it again after scrolling away. A star
    // no longer held (the list is loading again) changes nothing: the new rows show the server's.
    bool counted = false;
    for (qsizetype row = 0; row < m_myStarArr.size(); ++row) {
        MyStarModel& star = m_myStarArr[row];
        if (star.starInfoId != starInfoId)
            continue;
        // The new state is the opposite of the flag read from the record's isAttention text.
        const bool followed = !MyStarModel::followFlag(star.isAttention);
        if (!counted) {
            m_myStarCount += followed ? 1 : -1;
            counted = true;
        }
        // The state is stored as "1" or "0", with focusState kept equal to isAttention.
        star.isAttention = followed ? QStringLiteral("1") : QStringLiteral("0");
        star.focusState = star.isAttention;
        if (m_myStarTableView) {
            // A row whose cell the table gives back also shows the new state on its button at
            // once.
            if (auto* cell = qobject_cast<MyStarCell*>(m_myStarTableView->cellForRowAtIndexPath(IndexPath(0, int(row)))))
                cell->stateBtn()->setSelected(followed);
        }
    }
}

// ---- Table --------------------------------------------------------------------------------------

int MyStarViewController::numberOfRowsInSection(TableView*, int) { return int(m_myStarArr.size()); }

TableViewCell* MyStarViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<MyStarCell*>(tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier), indexPath));
    // A row outside the held records gets the cell back unfilled.
    if (!cell || indexPath.row < 0 || indexPath.row >= m_myStarArr.size())
        return cell;
    cell->setDelegate(this);
    cell->refreshDataWithModel(m_myStarArr.at(indexPath.row), false);
    // Another user's list cannot be changed, so its rows show no follow button.
    if (m_viewType != 0)
        cell->stateBtn()->setHidden(true);
    return cell;
}

// Only the own list has a header, 46 points high.
double MyStarViewController::heightForHeaderInSection(TableView*, int) { return m_viewType == 0 ? kHeaderHeight : 0; }

// A new header view is built on each call.
QWidget* MyStarViewController::viewForHeaderInSection(TableView*, int) { return m_viewType == 0 ? makeSectionHeader() : nullptr; }

View* MyStarViewController::makeSectionHeader() const
{
    const double w = Screen::width();
    auto* header = new View(QRectF(0, 0, w, kHeaderHeight));
    header->setObjectName(QStringLiteral("followedHeader"));
    header->setBackgroundColor(Palette::kPageBackground);
    auto* title = new Label(QRectF(10, 20, w - 20, 17), header);
    title->setObjectName(QStringLiteral("followedTitle"));
    title->setText(QStringLiteral("已关注"));
    title->setFontSize(17);
    title->setTextColor(Palette::kFollowHeaderText);
    // The 0.5-point line at y 45.5 ends exactly at the header's 46-point bottom.
    auto* line = new View(QRectF(0, 45.5, w, 0.5), header);
    line->setBackgroundColor(Palette::kSeparator);
    return header;
}

void MyStarViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // The row stays selected: it shows which star was opened when the user comes back.
    if (indexPath.row < 0 || indexPath.row >= m_myStarArr.size())
        return;
    const MyStarModel& star = m_myStarArr.at(indexPath.row);
    // The itinerary route takes the star's id, name and head picture address.
    Router::open(Route::starItinerary(star.starInfoId, star.starName, star.headImgUrl), navigationController());
}
