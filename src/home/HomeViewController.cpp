/*
 * Runs a home screen that lays three feeds side by side on one paged scroll view and switches
 * between them with three title buttons in the navigation bar and an underline cursor under the
 * selected one. A tap or a finished swipe goes through btnClick, which animates the cursor and the
 * page offset. Once that animation finishes, it hides the shared placeholder and loads the feed
 * unless it is already loaded. All three tables report to this object, which tells them apart by
 * comparing pointers: the star-trail table, then the news table, and anything else is treated as
 * the activity table. Banner, card and row taps end in openRoute, which hands a Route to Router
 * with this screen's navigation controller.
 */
#include "home/HomeViewController.h"

#include "core/app/AppDelegate.h"
#include "core/chrome/NoNetworkView.h"
#include "core/navigation/RecommendationRoute.h"
#include "core/navigation/Router.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "home/feeds/StarTrailView.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"

#include <utility>

namespace {

// The title view is split into three equal columns, one per button. With a width of 199, each
// third is about 66.33, so the 35-point cursor sits (66.33 - 35) / 2 ≈ 15.67 into its column.
constexpr double kTitleViewWidth = 199;
constexpr double kTitleViewHeight = 31;
constexpr double kCursorWidth = 35;
constexpr double kSwitchSeconds = 0.1;
const QColor kTitleSelected(255, 97, 2);
// The names are in page order, matching the tags kNewsTag + 0 to kNewsTag + 2.
const char* const kTitleNames[] = { "星闻", "星踪", "活动" };

// An id a reply left out arrives as nothing, an empty text or the text of a missing value.
bool hasID(const QString& id) { return !id.isEmpty() && id != QLatin1String("(null)"); }

// Makes a 44 × 44 navigation bar button. The touch handler ignores the Button argument and runs
// the action it was given.
Button* makeBarButton(const char* image, std::function<void()> action, const char* name)
{
    auto* button = new Button(QRectF(0, 0, 44, 44));
    button->setObjectName(QLatin1String(name));
    button->setImage(ImageLibrary::named(QLatin1String(image)));
    button->onTouchUpInside([action = std::move(action)](Button*) { action(); });
    return button;
}

} // namespace

// Both page lists take m_requests by reference; this works because the header declares m_requests
// before them, so it is built first. Each footer getter returns null until its table view exists.
HomeViewController::HomeViewController(QObject* parent)
    : ViewController(parent)
    , m_newsPages(m_requests, QStringLiteral("news"), ListPages::Wire::FirstAndNext,
          [this] { return m_newsTabView ? m_newsTabView->refreshFooter() : nullptr; })
    , m_activityPages(m_requests, QStringLiteral("activities"), ListPages::Wire::FirstAndNext,
          [this] { return m_activityTabView ? m_activityTabView->refreshFooter() : nullptr; })
{
    setObjectName(QStringLiteral("HomeViewController"));
}

HomeViewController::~HomeViewController()
{
    NotificationCenter::defaultCenter()->removeObserver(this);
    // The tables are QPointer-held views that may outlive this object, so their data source and
    // delegate are cleared first and they stop pointing at it.
    for (TableView* table : { starTrailTable(), m_newsTabView.data(), m_activityTabView.data() }) {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
}

void HomeViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(makeBarButton("nav_icon_my.png", guardedCallback(this, [this] { leftBarButtonItemClick(); }), "myButton"));
    navigationItem()->setRightBarButtonItem(
        makeBarButton("nav_icon_broke.png", guardedCallback(this, [this] { rightBarButtonItemClick(); }), "brokeButton"));
    navigationItem()->setTitleView(navItemTitleView());
    // After a login, the star-trail page is shown and reloaded; see loginSucceedNotificat.
    NotificationCenter::defaultCenter()->addObserver(this, kLoginSucceed, [this](const Notification&) { loginSucceedNotificat(); });

    m_starTrailTitleAry = { QStringLiteral("今日推荐"), QStringLiteral("劳模明星"), QStringLiteral("往期回顾"), QStringLiteral("热门星踪") };

    // The pager fills the space between the navigation bar and the tab bar. The content is three
    // frames wide, one per feed, and paging snaps to whole frames.
    const double height = Screen::height() - NavigationController::barHeight - TabBarController::tabBarHeight;
    auto* scroll = new ScrollView(QRectF(0, 0, Screen::width(), height), view());
    m_bgScrollView = scroll;
    scroll->setObjectName(QStringLiteral("bgScrollView"));
    scroll->setDelegate(this);
    scroll->setPagingEnabled(true);
    scroll->setBackgroundColor(Qt::transparent);
    scroll->setBounces(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setContentSize(QSizeF(3 * scroll->frameWidth(), height));
    // The title view already selected page 1 while this scroll view did not exist yet, so the
    // offset is set here to that same page without animation.
    scroll->setContentOffset(QPointF(scroll->frameWidth(), 0), false);
}

View* HomeViewController::navItemTitleView()
{
    // The title view is built once and reused on later calls.
    if (m_navItemTitleView)
        return m_navItemTitleView;
    // A widget shows nothing of a child outside its rectangle, and the underline lies 4.5 points
    // below the 31-point title area: the view is as high as the bar's content, with the title
    // area centred in it, where the bar would centre a view of the title area's height.
    const double area = (NavigationController::barContentHeight - kTitleViewHeight) / 2;
    auto* titleView = new View(QRectF((Screen::width() - kTitleViewWidth) / 2, 0, kTitleViewWidth, NavigationController::barContentHeight));
    m_navItemTitleView = titleView;
    titleView->setObjectName(QStringLiteral("navItemTitleView"));
    titleView->setBackgroundColor(Qt::transparent);
    const double third = titleView->frameWidth() / 3;
    for (int i = 0; i < 3; ++i) {
        // Each button is 18 high and placed 6.5 below the top of the title area.
        auto* button = new Button(QRectF(i * third, area + 6.5, third, 18), titleView);
        button->setObjectName(QStringLiteral("titleButton%1").arg(kNewsTag + i));
        button->setTag(kNewsTag + i);
        button->setBackgroundColor(Qt::transparent);
        button->setTitleFontSize(18);
        button->setTitle(QString::fromUtf8(kTitleNames[i]));
        button->setTitleColor(Palette::kTitleText, Button::Normal);
        button->setTitleColor(kTitleSelected, Button::Selected);
        button->onTouchUpInside(guardedCallback(this, [this](Button* tapped) { btnClick(tapped); }));
        m_titleButtons[i] = button;
        // The middle button is selected before the cursor exists, so btnClick's animation finds no
        // cursor. The cursor below is therefore created already at the page-1 position, (third -
        // 35) / 2 + third ≈ 82.
        if (i == 1)
            btnClick(button);
    }
    auto* cursor = new View(QRectF((third - kCursorWidth) * 0.5 + third, area + kTitleViewHeight - 2 + 6.5, kCursorWidth, 2), titleView);
    cursor->setObjectName(QStringLiteral("cursorView"));
    cursor->setBackgroundColor(kTitleSelected);
    m_cursorView = cursor;
    return titleView;
}

// Tags outside kNewsTag to kNewsTag + 2 give null, which btnClick ignores. For example, a scroll
// page of 3 gives tag 103 and so null.
Button* HomeViewController::titleButton(int tag) const
{
    const int index = tag - kNewsTag;
    return index >= 0 && index < 3 ? m_titleButtons[index] : nullptr;
}

void HomeViewController::btnClick(Button* button)
{
    // Tapping the button that is already selected does nothing, so an unchanged page never reloads
    // or re-animates.
    if (!button || button == m_tagBtn)
        return;
    if (m_tagBtn)
        m_tagBtn->setSelected(false);
    button->setSelected(true);
    m_tagBtn = button;
    const int k = button->tag() - kNewsTag;
    // The constant width is used here because the title view's frame is exactly kTitleViewWidth
    // wide.
    const double third = kTitleViewWidth / 3;
    Animation::animate(
        kSwitchSeconds,
        [this, k, third] {
            if (m_cursorView)
                m_cursorView->setLeft((third - kCursorWidth) * 0.5 + k * third);
            if (m_bgScrollView)
                m_bgScrollView->setContentOffset(QPointF(k * m_bgScrollView->frameWidth(), 0), false);
        },
        guardedCallback(this, [this, k](bool finished) {
            // An interrupted animation does nothing further: the placeholder is not moved and no
            // load starts.
            if (!finished)
                return;
            // There is one placeholder for all three pages. It follows the new page and is hidden
            // there; a failing load shows it again.
            if (m_noNetView && m_bgScrollView)
                m_noNetView->setOrigin(QPointF(k * m_bgScrollView->frameWidth(), 0));
            showNoNetView(false);
            const int tag = kNewsTag + k;
            // A loaded feed is not asked again. The star-trail feed waits while logged out, with
            // no spinner shown.
            if (isTabLoaded(tag) || (tag == kStarTrailTag && !LoginInfo::isLogin()))
                return;
            MyTools::showHUDInView(MyTools::getMainWindow(), this);
            loadTab(tag);
        }));
}

// News and star trails count as loaded once a load record exists. Activities count as loaded only
// while their list is non-empty, so an empty activity list reloads on every visit.
bool HomeViewController::isTabLoaded(int tag) const
{
    switch (tag) {
    case kNewsTag:
        return m_newsLoad != nullptr;
    case kStarTrailTag:
        return m_starTrailLoad != nullptr;
    default:
        return !m_activityAry.isEmpty();
    }
}

// Any tag other than news or star trails loads activities.
void HomeViewController::loadTab(int tag)
{
    switch (tag) {
    case kNewsTag:
        return loadNewsData();
    case kStarTrailTag:
        return loadStarTrailData();
    default:
        return getActivityListData();
    }
}

void HomeViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    // Only the pager switches pages. The zero-width check keeps the division below from dividing
    // by zero.
    if (!m_bgScrollView || scrollView != m_bgScrollView.data() || scrollView->frameWidth() <= 0)
        return;
    // For example, an offset of 750 on a 375-wide frame gives page 2, so tag 102 (activities).
    const int page = int(scrollView->contentOffset().x() / scrollView->frameWidth());
    btnClick(titleButton(kNewsTag + page));
}

NoNetworkView* HomeViewController::noNetView()
{
    // Returns null before viewDidLoad has built the pager; once made, the same view is returned
    // each time.
    if (m_noNetView || !m_bgScrollView)
        return m_noNetView;
    NoNetworkView* placeholder = NoNetworkView::noNetwork();
    m_noNetView = placeholder;
    placeholder->setObjectName(QStringLiteral("noNetView"));
    placeholder->setDelegate(this);
    // The placeholder is placed on the selected page, or page 1 when no button is selected yet.
    const int page = m_tagBtn ? m_tagBtn->tag() - kNewsTag : 1;
    placeholder->setOrigin(QPointF(page * m_bgScrollView->frameWidth(), 0));
    placeholder->setHeight(m_bgScrollView->frameHeight());
    m_bgScrollView->addSubview(placeholder);
    return placeholder;
}

void HomeViewController::showNoNetView(bool show)
{
    // Hiding never creates the placeholder.
    if (!show) {
        if (m_noNetView)
            m_noNetView->hide();
        return;
    }
    if (NoNetworkView* placeholder = noNetView()) {
        // Raised so it covers that page's feed, which was added to the pager after it.
        placeholder->raise();
        placeholder->show();
    }
}

void HomeViewController::reloadNetworkBtnClick()
{
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    // Retries the feed of the selected page, or the star-trail feed when none is selected.
    loadTab(m_tagBtn ? m_tagBtn->tag() : kStarTrailTag);
}

void HomeViewController::loginSucceedNotificat()
{
    // The star-trail load below is forced even when a load record already exists, so data from
    // before the login is replaced.
    btnClick(titleButton(kStarTrailTag));
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    loadStarTrailData();
}

void HomeViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Back after a logout or another login: the card of the account before goes.
    dropLatestTripOfAnotherAccount();
}

void HomeViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Paired with endLogPageView in viewDidDisappear under the same page name.
    UsageAnalytics::shared()->beginLogPageView(kPageName);
    AppDelegate* delegate = MyTools::getAppDelegate();
    // A pending push is handled only when there is one and a user is logged in; otherwise it waits
    // for a later appearance.
    if (delegate && !delegate->pushDic().isEmpty() && LoginInfo::isLogin())
        delegate->handlePush();
}

void HomeViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    UsageAnalytics::shared()->endLogPageView(kPageName);
    // Every request still running is cancelled; the feeds' groups are left as their requests'
    // callbacks are let go, and the activity request ends as after a failure.
    m_requests.cancelAll();
    // The counter is read and zeroed in one step, so cancelled activity requests end the activity
    // load only once.
    if (std::exchange(m_activityRequests, 0) > 0)
        endLoadActivityData(); // no toast: nobody sees the home screen now
}

// ---- Routing -------------------------------------------------------------------------------

void HomeViewController::openRoute(const Route& route) { Router::open(route, navigationController()); }

void HomeViewController::transitionsToDetail(const RecommendModel& model)
{
    // A record that yields no route does nothing.
    const std::optional<Route> route = RecommendationRoute::of(model, RecommendationRoute::Place::HomeScreen);
    if (!route)
        return;
    switch (route->destination) {
    case Destination::ActivityDetail:
        return gotoActivityDetail(route->id);
    case Destination::TrailDetail:
        return goToStarTrailDetail(route->id);
    case Destination::NewsDetail:
        return goToNewsDetail(route->id);
    case Destination::LiveRoom:
        return goToLiveDetail(route->id);
    default:
        // A web page: Router opens http and https addresses only.
        return openRoute(*route);
    }
}

void HomeViewController::goToNewsDetail(const QString& newsID)
{
    // hasID rejects empty ids and the text of a missing value, so no screen opens for them. The
    // three methods below use the same check.
    if (hasID(newsID))
        openRoute(Route::newsDetail(newsID));
}

void HomeViewController::goToStarTrailDetail(const QString& starTrailID)
{
    if (hasID(starTrailID))
        openRoute(Route::trailDetail(starTrailID));
}

void HomeViewController::gotoActivityDetail(const QString& activityID)
{
    if (hasID(activityID))
        openRoute(Route::activityDetail(activityID));
}

void HomeViewController::goToLiveDetail(const QString& liveID)
{
    if (hasID(liveID))
        openRoute(Route::liveRoom(liveID));
}

void HomeViewController::gotoTravelVCByID(const QString& starID, const QString& starName, const QString& starHeadImgURL)
{
    if (hasID(starID))
        openRoute(Route::starItinerary(starID, starName, starHeadImgURL));
}

void HomeViewController::leftBarButtonItemClick() { openRoute(Route::to(Destination::Mine)); }

void HomeViewController::rightBarButtonItemClick() { openRoute(Route::to(Destination::TipForm)); }

// ---- Tables --------------------------------------------------------------------------------

TableView* HomeViewController::starTrailTable() const { return m_starTrailView ? m_starTrailView->starTrailTabView() : nullptr; }

int HomeViewController::numberOfSectionsInTableView(TableView* tableView)
{
    // The star-trail and news tables have four sections each; the activity table has one.
    if (tableView && (tableView == starTrailTable() || tableView == m_newsTabView.data()))
        return 4;
    return 1;
}

int HomeViewController::numberOfRowsInSection(TableView* tableView, int section)
{
    if (tableView && tableView == starTrailTable())
        return starTrailRows(section);
    if (tableView && tableView == m_newsTabView.data())
        return newsRows(section);
    // Any table other than star trails and news is given the activity count.
    return int(m_activityAry.size());
}

TableViewCell* HomeViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (tableView == starTrailTable())
        return starTrailCell(tableView, indexPath);
    if (tableView == m_newsTabView.data())
        return newsCell(tableView, indexPath);
    return activityCell(tableView, indexPath);
}

double HomeViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (tableView == starTrailTable())
        return starTrailRowHeight(indexPath);
    if (tableView == m_newsTabView.data())
        return newsRowHeight(indexPath);
    // Activity rows scale a 238-point picture to the screen width plus an 8-point gap. For
    // example, a 375-wide screen gives 238 + 8 = 246.
    return Screen::width() * 238 / 375 + 8;
}

double HomeViewController::heightForHeaderInSection(TableView* tableView, int section)
{
    return tableView == starTrailTable() ? starTrailHeaderHeight(section) : 0;
}

double HomeViewController::heightForFooterInSection(TableView* tableView, int section)
{
    return tableView == starTrailTable() ? starTrailFooterHeight(section) : 0;
}

QWidget* HomeViewController::viewForHeaderInSection(TableView* tableView, int section)
{
    return tableView == starTrailTable() ? starTrailHeader(tableView, section) : nullptr;
}

QWidget* HomeViewController::viewForFooterInSection(TableView* tableView, int)
{
    if (tableView != starTrailTable())
        return nullptr;
    // Each star-trail section gets a new grey strip. Its visible height comes from
    // starTrailFooterHeight, not from this frame.
    auto* footer = new View(QRectF(0, 0, tableView->frameWidth(), 10));
    footer->setBackgroundColor(Palette::kGreyPageBackground);
    return footer;
}

void HomeViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The row is deselected first in every table. Activity rows are bounds-checked because the
    // list may have changed since the table last drew.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (tableView == starTrailTable())
        return selectStarTrailRow(indexPath);
    if (tableView == m_newsTabView.data())
        return selectNewsRow(indexPath);
    if (indexPath.row >= 0 && indexPath.row < m_activityAry.size())
        gotoActivityDetail(m_activityAry.at(indexPath.row).actInfoID);
}
