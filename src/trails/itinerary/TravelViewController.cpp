/*
 * Runs the itinerary screen: it fetches the star's calendar, and once months exist it creates one
 * child month list per month, builds the TravelView and shows the starting month. The calendar is
 * padded with a blank record at each end, so strip item i belongs to month list i − 1 and to page
 * i − 1. Every index conversion below relies on that offset of one. A month list's view is put on
 * its page only when the page is first reached, through a strip tap, the pages coming to rest or
 * the initial choice. Only the initial list, when there is new travel, reports to this controller,
 * and its report fills the summary.
 */
#include "trails/itinerary/TravelViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/chrome/NoNetworkView.h"
#include "core/config/AppConfig.h"
#include "core/navigation/Router.h"
#include "core/network/NetworkManager.h"
#include "core/records/ContentKind.h"
#include "core/session/LoginInfo.h"
#include "core/share/ShareDetails.h"
#include "core/share/ShareProcedure.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/net/image/ImageDownloader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "trails/itinerary/CalendarCollectionViewCell.h"
#include "trails/itinerary/ItineraryDates.h"
#include "trails/itinerary/TravelListViewController.h"
#include "trails/itinerary/TravelView.h"

#include <QJsonObject>
#include <QLabel>

#include <cmath>

namespace {
const QString kCalendarCellID = QStringLiteral("CalendarCollectionViewCellID");
const QString kPromotion = QStringLiteral("「「澜叶」APP每日实时更新全球明星星踪，让追星更简单，立即下载吧！ ");
} // namespace

TravelViewController::TravelViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("TravelViewController"));
}

TravelViewController::~TravelViewController()
{
    // A loading HUD may still be up for this controller. The strip and pages are detached so they
    // stop calling back into an object being destroyed.
    MyTools::dismissHUDShownFor(this);
    if (m_travelView) {
        m_travelView->calendarCollectionView()->setDataSource(nullptr);
        m_travelView->calendarCollectionView()->setDelegate(nullptr);
        m_travelView->travelScrollView()->setDelegate(nullptr);
    }
}

void TravelViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(m_starName + QStringLiteral("的行程")));
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    auto* shareButton = new Button(QRectF(0, 0, 44, 44));
    shareButton->setObjectName(QStringLiteral("shareButton"));
    shareButton->setImage(ImageLibrary::named(QStringLiteral("navbar_share.png")));
    shareButton->onTouchUpInside(guardedCallback(this, [this](Button*) { rightBarButtonItemClick(); }));
    navigationItem()->setRightBarButtonItem(shareButton);
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    // The selection and calendar are reset before fetching, so showCalendar judges only what this
    // fetch brings.
    m_selectedCalendar = QStringLiteral("0");
    m_calendarAry.clear();
    getCalendarData();
}

void TravelViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

QList<TravelListViewController*> TravelViewController::monthLists() const
{
    QList<TravelListViewController*> lists;
    // A list that has been deleted yields a null entry rather than being dropped, so positions
    // still match calendar order.
    for (const QPointer<TravelListViewController>& list : m_monthLists)
        lists << list.data();
    return lists;
}

// ---- The calendar -------------------------------------------------------------------------------

void TravelViewController::getCalendarData()
{
    // All months are asked for in one page of up to 10000. On failure the HUD is dismissed and
    // showCalendar decides between the held months and the notice.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    const RequestTicket ticket = m_requests.renew(QStringLiteral("calendar"));
    ticket.keep(NetworkManager::getRequestForStarTravelCalendarListWithPage(QStringLiteral("0"), QStringLiteral("10000"), m_starID,
        ticket.guard([this](const ApiReply& reply) { calendarDataArrived(reply); }),
        ticket.guardFailure([this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { showCalendar(); }),
        NetworkManager::listOf<StarCalendarModel>()));
}

void TravelViewController::calendarDataArrived(const ApiReply& reply)
{
    // Only a non-empty list replaces the months. An empty or failed reply keeps what was held, so
    // a reload keeps an existing screen.
    if (const std::optional<QJsonArray> months = reply.nonEmptyList()) {
        m_currentMonth = JsonText::asSent(reply.envelope(), QStringLiteral("nowTime"));
        m_calendarAry.clear();
        // Blank records at both ends let the first and last real month sit in the strip's middle
        // slot. For example, months A and B become [blank, A, B, blank].
        m_calendarAry << StarCalendarModel::instanceFromDict(QJsonObject());
        m_calendarAry << reply.records<StarCalendarModel>();
        m_calendarAry << StarCalendarModel::instanceFromDict(QJsonObject());
    }
    MyTools::dismissHUDShownFor(this);
    showCalendar();
}

void TravelViewController::showCalendar()
{
    // With the two blanks, a size of 3 or more means at least one real month.
    if (m_calendarAry.size() < 3) {
        MyTools::showTextHUDInView(view(), failureText());
        showNoNetView(true);
        return;
    }
    // A reload after the placeholder's button starts from a screen that has months already: the
    // lists and the content are made once.
    if (!m_travelView) {
        // The loop skips both blanks, so list k belongs to calendar item k + 1.
        addChildControllers();
        getLatelyTravelCalendar();
    }
    showNoNetView(false);
}

void TravelViewController::addChildControllers()
{
    for (int i = 1; i < m_calendarAry.size() - 1; ++i) {
        auto* list = new TravelListViewController;
        list->setStarID(m_starID);
        list->setHoldTime(m_calendarAry.at(i).holdTime);
        addChildViewController(list);
        m_monthLists << list;
    }
}

void TravelViewController::getLatelyTravelCalendar()
{
    const ItineraryDates::InitialMonth initial = ItineraryDates::initialMonth(m_calendarAry, m_currentMonth);
    m_hasNewTravel = initial.hasNewTravel;
    m_selectedCalendar = m_calendarAry.at(initial.index).holdTime;
    // The view is built only after m_hasNewTravel is set, because that flag decides whether the
    // summary exists.
    buildTravelView();
    ScrollView* pages = m_travelView->travelScrollView();
    const double pageWidth = pages->frameWidth();
    // One page per month, then a jump without animation to the starting page. For example, index 3
    // with width 375 gives an offset of 750.
    pages->setContentSize(QSizeF(pageWidth * m_monthLists.size(), pages->frameHeight()));
    pages->setContentOffset(QPointF((initial.index - 1) * pageWidth, 0), false);
    // Passing true lets the starting list become the delegate when there is new travel.
    getChildController(initial.index - 1, true);
    // The follow query runs after the view exists, because its reply needs the follow bar.
    queryStarWhetherOrNotFocused();
}

void TravelViewController::buildTravelView()
{
    // An empty frame is enough; TravelView sets its own size and the origin stays at zero.
    m_travelView = new TravelView(QRectF(), m_starName, m_hasNewTravel);
    TravelView* content = m_travelView.data();
    content->travelScrollView()->setDelegate(this);
    CollectionView* strip = content->calendarCollectionView();
    strip->registerClass<CalendarCollectionViewCell>(kCalendarCellID);
    strip->setDataSource(this);
    strip->setDelegate(this);
    content->attentionBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { attentionBtnClick(); }));
    // The head button exists only when the summary was built.
    if (Button* head = content->headBtn())
        head->onTouchUpInside(guardedCallback(this, [this](Button*) { headBtnClick(); }));
    view()->addSubview(content);
}

void TravelViewController::getChildController(int month, bool isNewTravel)
{
    if (month < 0 || month >= m_monthLists.size() || !m_travelView)
        return;
    CollectionView* strip = m_travelView->calendarCollectionView();
    // Each item is a third of the strip wide, so an offset of month thirds puts item month + 1 in
    // the middle slot. For example, month 0 shows blank, A, B.
    strip->setContentOffset(QPointF(month * strip->frameWidth() / 3, 0), false);
    // Reloading recolours the items against the new m_selectedCalendar.
    strip->reloadData();

    TravelListViewController* list = m_monthLists.at(month);
    // isViewLoaded is checked first so that testing does not load the view. A view that already
    // has a parent is on its page, so adding it again is skipped.
    if (!list || (list->isViewLoaded() && list->view()->parentWidget()))
        return;
    // Later selections pass false, so only the starting list can report the latest trip.
    if (m_hasNewTravel && isNewTravel)
        list->setDelegate(this);
    ScrollView* pages = m_travelView->travelScrollView();
    // The frame is taken from the current content offset. Callers must move the pages to the month
    // first, or the list lands on the wrong page.
    list->view()->setFrame(QRectF(pages->contentOffset(), pages->frameSizeF()));
    pages->addSubview(list->view());
    // The paired appearance calls give the child its appear callbacks, which start its first load.
    list->beginAppearanceTransition(true, false);
    list->endAppearanceTransition();
}

// ---- The month strip and the pages --------------------------------------------------------------

int TravelViewController::numberOfItemsInSection(CollectionView* collectionView, int section) { return int(m_calendarAry.size()); }

CollectionViewCell* TravelViewController::cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    // A missing cell or an out-of-range item is returned unfilled.
    auto* cell = static_cast<CalendarCollectionViewCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(kCalendarCellID, indexPath));
    if (!cell || indexPath.item() >= m_calendarAry.size())
        return cell;
    const StarCalendarModel& month = m_calendarAry.at(indexPath.item());
    cell->setValueForCell(month);
    cell->dateLab()->setTextColor(month.holdTime == m_selectedCalendar ? Palette::kSelectedMonth : Palette::kRowTitleText);
    return cell;
}

void TravelViewController::didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    const int item = indexPath.item();
    // The blank ends only let the first and the last month stand in the middle.
    if (item <= 0 || item >= m_calendarAry.size() - 1 || !m_travelView)
        return;
    // Strip item `item` maps to page and list `item − 1`.
    m_selectedCalendar = m_calendarAry.at(item).holdTime;
    ScrollView* pages = m_travelView->travelScrollView();
    pages->setContentOffset(QPointF((item - 1) * pages->frameWidth(), 0), false);
    getChildController(item - 1, false);
}

void TravelViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    if (!m_travelView || scrollView != m_travelView->travelScrollView() || scrollView->frameWidth() <= 0)
        return;
    // Truncation picks the page whose left edge is at or before the offset. For example, 749 / 375
    // gives page 1.
    const int page = int(std::trunc(scrollView->contentOffset().x() / scrollView->frameWidth()));
    // page + 1 must be a real month, so a page past the last month or onto the trailing blank is
    // ignored.
    if (page < 0 || page + 1 >= m_calendarAry.size() - 1)
        return;
    m_selectedCalendar = m_calendarAry.at(page + 1).holdTime;
    getChildController(page, false);
}

// ---- The latest trip ----------------------------------------------------------------------------

void TravelViewController::travelListViewControllerGetFirstTravel(TravelListViewController* list, const StarTravelModel& travel)
{
    // The trip is kept even without a view, so a later tap on the head button can open it.
    m_lastTravel = travel;
    if (m_travelView)
        m_travelView->setValueForLastTravel(travel);
}

void TravelViewController::headBtnClick()
{
    // Before a month list has reported a trip there is nothing to open.
    if (!m_lastTravel)
        return;
    // Opens the trail of the kept trip in this navigation stack.
    Router::open(Route::trailDetail(m_lastTravel->starTrailInfoID), navigationController());
}

// ---- Following and sharing ----------------------------------------------------------------------

void TravelViewController::queryStarWhetherOrNotFocused()
{
    // The reload mark is taken before asking and handed back to m_follow only on a successful
    // reply.
    const RequestTicket ticket = m_requests.renew(QStringLiteral("focused"));
    const ServerToggle::Mark asked = m_follow.markReload();
    ticket.keep(NetworkManager::getRequestForStarIsFocusedWithID(m_starID, ticket.guard([this, asked](const ApiReply& reply) {
        // On failure the follow bar stays hidden below the view and the share URL stays as it was.
        if (!reply.isSuccess() || !m_travelView)
            return;
        const QJsonObject state = reply.data().toObject();
        m_shareURL = JsonText::asSent(state, QStringLiteral("shareUrl"));
        m_travelView->showBottomViewByStarIsFocused(JsonText::flag(state, QStringLiteral("isFocused")));
        m_follow.recordsReplaced(asked);
    }),
        {}));
}

void TravelViewController::attentionBtnClick()
{
    // A tap while a toggle is still running does nothing.
    if (m_follow.isRunning(QString()))
        return;
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    // The session values and star id are read once, before the request is made.
    const LoginInfo& login = LoginInfo::sharedInstance();
    const QString userID = login.userID();
    const QString session = login.session();
    const QString starID = m_starID;
    // When the toggle turns, the bar flips its title. An answer dismisses the HUD, and a failure
    // dismisses it and shows the network notice.
    m_follow.toggle(QString(), NetworkManager::getRequestPayOrCancelAttentionStarWithUserId(userID, session, starID),
        { .turn = [this](const QString&) { turnFollowBar(); },
            .answered = [this](const ApiReply&) { MyTools::dismissHUDShownFor(this); },
            .failed
            = { [this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { MyTools::showTextHUDInView(view(), failureText()); } } });
}

void TravelViewController::turnFollowBar()
{
    if (!m_travelView)
        return;
    Button* button = m_travelView->attentionBtn();
    const std::optional<AttributedString> title = button->attributedTitle();
    // The state is read from the title text. A missing title or any other text counts as not
    // following, so the bar switches to the unfollow title.
    const bool following = title && title->text() == m_travelView->attentionAttStr().text();
    button->setAttributedTitle(following ? m_travelView->noAttentionAttStr() : m_travelView->attentionAttStr());
}

void TravelViewController::rightBarButtonItemClick()
{
    // The share image is the star's head picture, fetched when the sheet is asked for; without it
    // the sheet opens all the same.
    const QUrl address(m_starHeadURL);
    // A head URL that cannot be fetched shares at once with a null image.
    if (!ImageDownloader::isFetchable(address)) {
        share(QImage());
        return;
    }
    ImageDownloader::shared()->downloadImage(address, guardedCallback(this, [this](const ImageDownloader::Result& result) { share(result.image); }));
}

void TravelViewController::share(const QImage& image)
{
    const QString title = m_starName + QStringLiteral("的最新行程");
    const QString tail = AppConfig::productSite() + QStringLiteral(" （分享自@MIRELO澜叶 ）");
    // The share text is the title, the promotion and the tail; the sheet text leaves the title
    // out.
    const ShareDetails details{ .title = title,
        .shareText = title + kPromotion + tail,
        .sheetText = kPromotion + tail,
        .url = m_shareURL,
        .image = image,
        .contentID = m_starID,
        .kind = ContentKind::starItinerary() };
    ShareProcedure::share(view(), details);
}

// ---- The placeholder ----------------------------------------------------------------------------

void TravelViewController::showNoNetView(bool show) { NoNetworkView::setShown(m_noNetView, show, view(), this); }

// The placeholder's button re-runs the fetch. showCalendar then reuses an existing view instead of
// rebuilding it.
void TravelViewController::reloadNetworkBtnClick() { getCalendarData(); }
