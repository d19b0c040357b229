/*
 * Walks the application through its screens in one fixed order against the demo server, recording
 * a GalleryShot for each stop. Each section opens its screens on the home tab's navigation stack,
 * by taps through GalleryInput, by direct controller calls or by Router routes, and pops back to
 * the root so the next section starts from the home tab. stop is the shared checkpoint: it polls a
 * predicate until the screen is reached and, unless told otherwise, until nothing else is busy,
 * then grabs the whole window as a PNG. The walk owns the AppDelegate; launch and closeApplication
 * create and destroy it, and the sections after the first rely on the login the first one leaves
 * behind.
 */
#include "gallery/GalleryWalk.h"

#include "account/city/CityListViewController.h"
#include "account/edit/EditViewController.h"
#include "account/login/LoginView.h"
#include "account/login/LoginViewController.h"
#include "account/perfect/PerfectInfoView.h"
#include "account/perfect/PerfectInfoViewController.h"
#include "account/register/RegisterView.h"
#include "account/register/RegisterViewController.h"
#include "account/security/BindingPhoneViewController.h"
#include "account/security/ModifyPswViewController.h"
#include "account/settings/AboutUsViewController.h"
#include "account/settings/NotificationSetVC.h"
#include "account/settings/SetViewController.h"
#include "account/settings/UserAgreementViewController.h"
#include "core/session/LoginPresenter.h"
#include "stars/guide/AfterExitCollectionViewCell.h"
#include "stars/guide/StarGuideVC.h"

#include "MachineLoad.h"
#include "gallery/GalleryInput.h"
#include "gallery/LabelFitCheck.h"

#include "activities/apply/InfoEditView.h"
#include "activities/apply/InfoEditViewController.h"
#include "activities/detail/ActivityDetailView.h"
#include "activities/detail/ActivityDetailViewController.h"
#include "activities/order/ApplyViewController.h"
#include "activities/records/ActDetailModel.h"
#include "content/stars/records/StarModel.h"
#include "core/app/AppDelegate.h"
#include "core/app/GuideView.h"
#include "core/app/LaunchAdvertisementView.h"
#include "core/app/MyCustomTabBarController.h"
#include "core/comments/DetailCommentFlow.h"
#include "core/comments/EditBoxView.h"
#include "core/comments/EditToolbar.h"
#include "core/navigation/Router.h"
#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"
#include "core/session/LoginInfo.h"
#include "discover/FindViewController.h"
#include "discover/around/AroundVC.h"
#include "home/HomeViewController.h"
#include "home/banner/POILoopScrollView.h"
#include "home/feeds/StarTrailView.h"
#include "live/UserLiveDetailViewController.h"
#include "live/chat/BarrageViewController.h"
#include "live/list/LiveViewController.h"
#include "live/publish/LiveCropView.h"
#include "live/publish/LivePublisher.h"
#include "live/room/PlayerBottomView.h"
#include "mine/chat/ChatView.h"
#include "mine/chat/FeedbackViewController.h"
#include "mine/friend/FriendViewController.h"
#include "mine/lists/FocusAndFansVC.h"
#include "mine/lists/MyActivityViewController.h"
#include "mine/lists/MyStarTraceViewController.h"
#include "mine/messages/MessageViewController.h"
#include "mine/page/MyViewController.h"
#include "mine/points/ScoreDetailVC.h"
#include "mine/tasks/TaskListVC.h"
#include "news/detail/NewsDetailView.h"
#include "news/detail/NewsDetailViewController.h"
#include "news/lists/MireloCartoonVC.h"
#include "news/lists/NewsCategoryViewController.h"
#include "news/lists/NewsViewController.h"
#include "news/lists/StarMovieGroupVC.h"
#include "platform/barrage/BarrageCanvas.h"
#include "platform/foundation/KeychainStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/StreamPlayerView.h"
#include "platform/net/image/ImageLoader.h"
#include "platform/services/LocalCameraService.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/services/LocalShareService.h"
#include "platform/services/map/AnnotationView.h"
#include "platform/services/map/MapView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/QuarterTurnView.h"
#include "platform/ui/Window.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/AnimationEngine.h"
#include "platform/ui/dialogs/ActionSheet.h"
#include "platform/ui/dialogs/AlertView.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/RefreshComponent.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/web/WebView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "search/SearchResultViewController.h"
#include "search/SearchViewController.h"
#include "search/bar/CustomSearchBar.h"
#include "stars/detail/StarDetailView.h"
#include "stars/detail/StarDetailViewController.h"
#include "stars/directory/AllStarView.h"
#include "stars/directory/AllStarViewController.h"
#include "stars/followed/MyStarViewController.h"
#include "stars/media/AVPlayerView.h"
#include "stars/media/ImageDetailCollectionViewCell.h"
#include "stars/media/ImageDetailViewController.h"
#include "stars/media/StarMediaViewController.h"
#include "stars/performers/PerformerViewController.h"
#include "trails/detail/TraceDetailView.h"
#include "trails/detail/TraceDetailViewController.h"
#include "trails/filter/AllStarTrailFilterController.h"
#include "trails/itinerary/TravelListViewController.h"
#include "trails/itinerary/TravelView.h"
#include "trails/itinerary/TravelViewController.h"
#include "trails/list/AllStarTrailView.h"
#include "trails/list/AllStarTrailViewController.h"
#include "trails/map/MapViewController.h"
#include "trails/tips/AddressListVC.h"
#include "trails/tips/BrokeListViewController.h"
#include "trails/tips/BrokeNewsStarTraceVC.h"

#include <QPainter>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace {

// The walk's waits are for real work (replies, pictures decoded, a video started by its decoder
// threads), which takes longer on a loaded machine: each is stretched by the load.
bool waitFor(const std::function<bool()>& reached, int timeoutMs)
{
    // The maximum int is the wait-forever marker that UntilReached passes, and it is left
    // unscaled. Any other timeout is stretched by MachineLoad.
    const int patience = timeoutMs == std::numeric_limits<int>::max() ? timeoutMs : MachineLoad::scaled(timeoutMs);
    QElapsedTimer clock;
    clock.start();
    // The predicate is tested before the clock, so something already reached succeeds even with a
    // timeout of 0. A zero timeout fails after one more 15 ms round.
    while (!reached()) {
        if (clock.elapsed() > patience)
            return false;
        GalleryInput::idle(15);
    }
    return true;
}

template<typename T>
T* visibleAs(ViewController* screen)
{
    return qobject_cast<T*>(screen);
}

AlertView* shownAlert()
{
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    // The last alert in the list is taken as the one on top. With no alert visible the answer is
    // null.
    return alerts.isEmpty() ? nullptr : alerts.constLast();
}

} // namespace

GalleryWalk::GalleryWalk(QString folder, Waits waits)
    : m_folder(std::move(folder))
    , m_waits(waits)
{
}

// Closing here means a walk abandoned part-way still dismisses its alerts and destroys the
// application it launched.
GalleryWalk::~GalleryWalk() { closeApplication(); }

QList<GalleryShot> GalleryWalk::run()
{
    // Shots from an earlier run are dropped, so the same walk object can run again.
    m_shots.clear();
    // With no folder the walk still goes through every stop but writes no pictures.
    if (!m_folder.isEmpty())
        QDir().mkpath(m_folder);
    // A first launch: nothing stored, nobody logged in, no device identifier yet.
    UserDefaults::standard().clearForTesting();
    // The session is reloaded from the storage just cleared, so the application starts logged out.
    LoginInfo::reloadForTesting();
    KeychainStore::deletePassword(QString::fromLatin1(AppDelegate::kKeychainService), QString::fromLatin1(AppDelegate::kKeychainAccount));

    // The sections run in a fixed order. firstRun launches the application and ends with the demo
    // account logged in; the sections after it use the tab bar and that login; laterRun relaunches
    // to see what a stored login shows.
    firstRun();
    tabs();
    homeFeeds();
    trailList();
    trailDetail();
    starMedia();
    liveRooms();
    performers();
    itinerary();
    mapPage();
    tips();
    pushNotice();
    webPage();
    newsPages();
    applyAndPay();
    activityDetail();
    settingsPages();
    stars();
    searchAndDiscover();
    minePages();
    accountPages();
    laterRun();
    // Closed before returning, so the list of shots is handed back with no application running.
    closeApplication();
    return m_shots;
}

// ---- The stops -----------------------------------------------------------------------------

void GalleryWalk::firstRun()
{
    // Storage was cleared in run, so this launch shows the first-run guide.
    launch();
    const auto guideShows = [this] { return guide() && guide()->guideScrollView() && guide()->guideScrollView()->isVisible(); };
    // If the guide never shows, the rest of the first run is abandoned, because every later step
    // depends on driving the guide.
    if (!stop(QStringLiteral("01-guide-page-1"), QStringLiteral("First run: the first guide page"), guideShows))
        return;
    ScrollView* pages = guide()->guideScrollView();
    // Pages are turned by setting the scroll offset without animation: one frame width shows page
    // 2 and two widths show page 3. The stop then checks that the page control has followed the
    // offset.
    const double width = pages->frameWidth();
    pages->setContentOffset(QPointF(width, 0), false);
    stop(QStringLiteral("02-guide-page-2"), QStringLiteral("The second guide page"),
        [this] { return guide() && guide()->pageControl()->currentPage() == 1; });
    pages->setContentOffset(QPointF(2 * width, 0), false);
    stop(QStringLiteral("03-guide-page-3"), QStringLiteral("The third guide page with its enter button"),
        [this] { return guide() && guide()->pageControl()->currentPage() == 2 && guide()->enterButton(); });

    // The enter button removes the guide. That is why the next predicate checks that guide() is
    // gone and that a screen is presented over the tabs.
    GalleryInput::tap(guide()->enterButton());
    stop(QStringLiteral("04-login-prompt"), QStringLiteral("After the guide: the login screen over the tabs"),
        [this] { return !guide() && m_delegate->window()->topPresentedViewController(); });
    loginScreens();
}

void GalleryWalk::loginScreens()
{
    // The login stack is the one LoginPresenter presented. Its root must be the login screen, or
    // there is nothing to drive.
    auto* stack = qobject_cast<NavigationController*>(LoginPresenter::presentedLoginStack());
    auto* login = stack ? qobject_cast<LoginViewController*>(stack->viewControllers().value(0)) : nullptr;
    if (!login || !login->loginView())
        return;
    // Held through a QPointer so that topAs answers null, rather than using a destroyed stack,
    // once the registration closes it.
    const QPointer<NavigationController> loginStack(stack);
    // Tapping OK with no phone number typed makes the login screen show its error panel. The stop
    // treats the panel as shown once its image is fully opaque.
    GalleryInput::tap(login->loginView()->okBtn());
    stop(QStringLiteral("04a-login-error"), QStringLiteral("The login screen's error panel: no phone number typed"),
        [login] { return login->loginView()->promptImgView()->alpha() == 1; });

    // A new user registers: the form, the code with its countdown, then the last step.
    GalleryInput::tap(login->loginView()->registerBtn());
    // topAs reads the top of the login stack each time it is called, so every stop below sees
    // whichever screen the registration has pushed by then.
    const auto topAs = [loginStack]() -> ViewController* { return loginStack ? loginStack->topViewController() : nullptr; };
    if (!stop(QStringLiteral("04b-register"), QStringLiteral("Registration: phone, SMS code and password"),
            [topAs] { return qobject_cast<RegisterViewController*>(topAs()); }))
        return;
    const QPointer<RegisterViewController> form(qobject_cast<RegisterViewController*>(topAs()));
    form->registerView()->phoneTF()->setText(QStringLiteral("13900139000"));
    // The code button asks the demo server for a code. The stop waits until the form holds the
    // code it received and the button title ends in the seconds suffix of its countdown.
    GalleryInput::tap(form->registerView()->captchaBtn());
    if (!stop(QStringLiteral("04c-register-countdown"), QStringLiteral("The code asked for: the button counts down"),
            [form] { return form && form->captchaStr() && form->registerView()->captchaBtn()->title().endsWith(QLatin1Char('s')); }))
        return;
    // The code the form received is typed back into the field, as a user reading the SMS would
    // type it.
    form->registerView()->captchaTF()->setText(*form->captchaStr());
    form->registerView()->pswTF()->setText(QStringLiteral("mirelo456"));
    GalleryInput::tap(form->registerView()->okBtn());
    if (!stop(QStringLiteral("04d-perfect-info"), QStringLiteral("Registration's last step: nickname and avatar"),
            [topAs] { return qobject_cast<PerfectInfoViewController*>(topAs()); }))
        return;
    const QPointer<PerfectInfoViewController> last(qobject_cast<PerfectInfoViewController*>(topAs()));
    // The avatar the user picks: a picture drawn here.
    QImage picture(240, 240, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 240, 240);
        gradient.setColorAt(0, QColor(255, 170, 120));
        gradient.setColorAt(1, QColor(218, 68, 21));
        painter.fillRect(picture.rect(), gradient);
        painter.setBrush(QColor(255, 255, 255, 220));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(120, 96), 44, 44);
        painter.drawEllipse(QRectF(50, 150, 140, 120));
    }
    // PhotoPicker is told to answer with the drawn picture. The scripting is cleared after the
    // stop, whatever its outcome, so later pickers are not scripted.
    PhotoPicker::setScriptedResultForTesting(picture);
    last->cameraBtnClick();
    // Waits up to three seconds for an action sheet to be listed and fully shown before a button
    // of it is clicked.
    waitFor([] { return !ActionSheet::visibleSheets().isEmpty() && ActionSheet::visibleSheets().constLast()->isShown(); }, 3000);
    // When the camera is available it takes one of the other buttons, so the index is moved by
    // one. This clicks the same choice, the entry after the camera, either way.
    if (ActionSheet* sheet = ActionSheet::visibleSheets().isEmpty() ? nullptr : ActionSheet::visibleSheets().constLast())
        sheet->clickButtonAtIndex(sheet->firstOtherButtonIndex() + (PhotoPicker::isSourceTypeAvailable(PhotoPicker::SourceType::Camera) ? 1 : 0));
    last->perfectInfoView()->nickNameTF()->setText(QStringLiteral("新来的星迷"));
    // Reached once the form holds a head image and the action sheet has gone.
    const bool picked = stop(QStringLiteral("04e-perfect-avatar"), QStringLiteral("An avatar picked and a nickname typed"),
        [last] { return last && !last->headImg().isNull() && ActionSheet::visibleSheets().isEmpty(); });
    PhotoPicker::clearScriptedResultForTesting();
    if (!picked)
        return;

    // The registration logs the new user in; following no star, the user meets the guide.
    GalleryInput::tap(last->perfectInfoView()->okBtn());
    // The guide counts as shown only with at least six stars loaded and six cells on screen,
    // because the walk taps items 0, 2 and 4 next.
    if (!stop(QStringLiteral("04f-star-guide"), QStringLiteral("The follow guide after the new user's login"), [topAs] {
            auto* guide = qobject_cast<StarGuideVC*>(topAs());
            return guide && guide->starData().size() >= 6 && guide->starCollectionView()->visibleCells().size() >= 6;
        }))
        return;
    const QPointer<StarGuideVC> starGuide(qobject_cast<StarGuideVC*>(topAs()));
    // A cell that is not an AfterExitCollectionViewCell is skipped. Fewer than three stars are
    // then picked, and the next stop fails on its count.
    for (int item : { 0, 2, 4 }) {
        if (auto* cell
            = qobject_cast<AfterExitCollectionViewCell*>(starGuide->starCollectionView()->cellForItemAtIndexPath(IndexPath::forItem(item, 0))))
            GalleryInput::tap(cell->headImg());
    }
    stop(QStringLiteral("04g-star-guide-picked"), QStringLiteral("Three stars picked"),
        [starGuide] { return starGuide && starGuide->selectedItems().size() == 3; });
    // Following the picked stars ends the login. The stop then checks for the tab bar, nothing
    // presented over it and a logged-in session.
    GalleryInput::tap(starGuide->followedBtn());
    stop(QStringLiteral("04h-new-user-tabs"), QStringLiteral("The stars followed: the login ends on the tabs"),
        [this] { return tabBar() && !m_delegate->window()->topPresentedViewController() && LoginInfo::isLogin(); });

    // The rest of the walk is the demo account's, logged in through the login screen.
    LoginInfo::exitLogin();
    logInDemoAccount();
}

void GalleryWalk::tabs()
{
    if (!tabBar())
        return;
    // Only the first three tab buttons are pictured. A bar with fewer buttons gives fewer stops,
    // since the loop ends at the shorter list.
    const QList<Button*> buttons = tabBar()->itemButtons();
    const QStringList names = { QStringLiteral("05-tab-home"), QStringLiteral("06-tab-search"), QStringLiteral("07-tab-discover") };
    const QStringList captions = { QStringLiteral("The home tab"), QStringLiteral("The search tab"), QStringLiteral("The discover tab") };
    for (int i = 0; i < buttons.size() && i < names.size(); ++i) {
        GalleryInput::tap(buttons[i]);
        // Each stop waits for the tab bar to report the tapped index as selected. The lambda
        // captures i by value, so each stop checks its own index.
        stop(names[i], captions[i], [this, i] { return tabBar()->selectedIndex() == i; });
    }
    // Returning to the first tab leaves the home stack in front for the sections that follow.
    if (!buttons.isEmpty())
        GalleryInput::tap(buttons.first());
}

void GalleryWalk::homeFeeds()
{
    NavigationController* stack = homeStack();
    // The home tab's root screen. Without it, all the home feed stops are skipped.
    auto* home = stack ? qobject_cast<HomeViewController*>(stack->viewControllers().value(0)) : nullptr;
    if (!home)
        return;
    const QPointer<HomeViewController> screen(home);
    const auto trailsShown = [screen] {
        // The trails count as shown when the home screen has made its trail view, holds hot trails
        // and the banner has at least one looping page.
        return screen && screen->starTrailViewIfMade() && !screen->hotStarTrailAry().isEmpty()
               && screen->starTrailViewIfMade()->headScrollerView()->numberOfLoopViews() > 0;
    };
    if (!stop(QStringLiteral("07a-home-star-trails"), QStringLiteral("Home: the star trails of the logged-in user"), trailsShown))
        return;

    POILoopScrollView* banner = home->starTrailViewIfMade()->headScrollerView();
    banner->setAnimated(false); // held still for the picture
    // Half a page past the first page, 1.5 widths, leaves the banner between two pages. The
    // predicate compares against that exact offset.
    const double width = banner->loopScrollView()->frameWidth();
    banner->loopScrollView()->setContentOffset(QPointF(1.5 * width, 0), false);
    // AtOnce takes the picture without waiting for the screen to settle, so the in-between offset
    // is caught before anything moves it.
    stop(
        QStringLiteral("07b-home-banner-between-pages"), QStringLiteral("The banner half-way between two pages"),
        [banner, width] { return banner->loopScrollView()->contentOffset().x() == 1.5 * width; }, 8000, Picture::AtOnce);
    // The offset and the automatic paging are put back for the stops that follow.
    banner->loopScrollView()->setContentOffset(QPointF(width, 0), false);
    banner->setAnimated(true);

    TableView* table = home->starTrailViewIfMade()->starTrailTabView();
    // The refresh is started directly rather than by a drag. The picture has to be AtOnce, because
    // a refresh at work keeps unsettled from ever being empty.
    table->refreshHeader()->beginRefreshing();
    stop(
        QStringLiteral("07c-home-pulled-down"), QStringLiteral("The star trails pulled down: refreshing"),
        [table] { return table->refreshHeader()->isRefreshing(); }, 8000, Picture::AtOnce);
    // The refresh must end here, or a header at work would leave every following stop unsettled.
    waitFor([table] { return !table->refreshHeader()->isRefreshing(); }, 8000);

    // The title buttons switch feeds by tag. Each feed is made only when first shown, which is why
    // the predicates use the IfMade getters.
    GalleryInput::tap(home->titleButton(HomeViewController::kNewsTag));
    stop(QStringLiteral("07d-home-news"), QStringLiteral("Home: the news feed with its channels"),
        [screen] { return screen && screen->newsTabViewIfMade() && !screen->newsAry().isEmpty(); });
    GalleryInput::tap(home->titleButton(HomeViewController::kActivityTag));
    stop(QStringLiteral("07e-home-activities"), QStringLiteral("Home: the activity feed"),
        [screen] { return screen && screen->activityTabViewIfMade() && !screen->activityAry().isEmpty(); });
    // Back to the star trail feed, the one the home screen started on.
    GalleryInput::tap(home->titleButton(HomeViewController::kStarTrailTag));
}

void GalleryWalk::trailList()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    // A new list is pushed without animation. The QPointer below notices if the list is destroyed.
    auto* screen = new AllStarTrailViewController;
    stack->pushViewController(screen, false);
    QPointer<AllStarTrailViewController> list(screen);
    // The first page must hold at least ten trails, and the filter panel's dates must have
    // arrived.
    const auto rowsShown = [list] { return list && list->starTrailAry().size() >= 10 && !list->filterPanel()->dateAry().isEmpty(); };
    if (!stop(QStringLiteral("08-all-trails"), QStringLiteral("All star trails, first page"), rowsShown))
        return;
    AllStarTrailView* view = list->allStarTrailView();

    GalleryInput::tap(view->dateBtn());
    stop(QStringLiteral("09-filter-dates"), QStringLiteral("The date drop-down open"),
        [view] { return view->predicateTabView()->frameHeight() > 0 && view->predicateTabView()->numberOfRowsInSection(0) > 1; });
    // The drop-down opens with an animation. The pause lets it finish, so the row tapped is where
    // its rect says.
    GalleryInput::idle(400);
    // The list size before the date is picked, which the next predicate compares against.
    const int before = list->starTrailAry().size();
    // Row 1 is the first date after the top row.
    GalleryInput::tapRow(view->predicateTabView(), 1);
    stop(QStringLiteral("10-filtered-by-date"), QStringLiteral("The list filtered by a date"),
        [list, before] { return list && list->dateID().size() && list->starTrailAry().size() != before - 1; });

    GalleryInput::tap(view->cityBtn());
    stop(QStringLiteral("11-filter-provinces"), QStringLiteral("The province and city drop-downs open"),
        [view] { return view->provinceTabView()->frameHeight() > 0 && view->provinceTabView()->numberOfRowsInSection(0) > 2; });
    GalleryInput::idle(400);
    // Row 2 of the provinces is picked, and the city list that follows must have more than one
    // row.
    GalleryInput::tapRow(view->provinceTabView(), 2);
    stop(QStringLiteral("12-filter-cities"), QStringLiteral("The cities of a province"),
        [view] { return view->cityTabView()->numberOfRowsInSection(0) > 1; });
    GalleryInput::idle(400);
    // The first city is tapped and given time to apply. No picture is taken of that result.
    GalleryInput::tapRow(view->cityTabView(), 0);
    GalleryInput::idle(600);

    // Back to every trail, then a page pulled up from the bottom.
    list->resettingFilterCondition();
    // Resetting the filters reloads the whole list. At least ten trails means the first unfiltered
    // page is back.
    waitFor([list] { return list && list->starTrailAry().size() >= 10; }, 8000);
    // The pull-up is started on the footer directly. Without a footer the next-page stop is not
    // taken at all.
    if (RefreshFooter* footer = view->starTrailTabView()->refreshFooter()) {
        // The first page's size; the second page has arrived once the list is longer than this.
        const int firstPage = list->starTrailAry().size();
        footer->beginRefreshing();
        stop(QStringLiteral("13-next-page"), QStringLiteral("A second page pulled up"),
            [list, firstPage] { return list && list->starTrailAry().size() > firstPage; });
    }

    // The table is scrolled back to the top first, so the third row is on screen where tapRow
    // aims.
    view->starTrailTabView()->setContentOffset(QPointF(0, 0), false);
    GalleryInput::idle(200);
    GalleryInput::tapRow(view->starTrailTabView(), 2);
    stop(QStringLiteral("14-trail-detail"), QStringLiteral("A trail row tapped: the trail detail screen"),
        [this] { return visibleScreen() && visibleScreen()->metaObject()->className() == QByteArray("TraceDetailViewController"); });
    // The detail screen is recognised by its class name. Popping to the root leaves the home
    // screen for the next section.
    homeStack()->popToRootViewControllerAnimated(false);
}

void GalleryWalk::trailDetail()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    // The demo's trail with every section: performers, a tipster, a channel, highlights of a day
    // gone by, recommendations and three pages of comments.
    const QPointer<TraceDetailViewController> screen(
        qobject_cast<TraceDetailViewController*>(Router::open(Route::trailDetail(QStringLiteral("2043")), stack)));
    // Every section must be filled before the first picture: performers, join ways, highlights,
    // recommended trails and at least ten comments in the comment flow.
    const auto everySection = [screen] {
        return screen && screen->traceDetailView() && !screen->performerAry().isEmpty() && !screen->joinWayAry().isEmpty()
               && !screen->highlightsAry().isEmpty() && !screen->recStarTrailAry().isEmpty() && screen->commentFlow()
               && screen->commentFlow()->commentAry().size() >= 10;
    };
    if (!stop(QStringLiteral("14a1-trail-every-section"), QStringLiteral("A trail with every section"), everySection))
        return;
    TraceDetailView* view = screen->traceDetailView();
    EditBoxView* box = view->editBoxView();
    // The window's keyboard, the one the edit box rides on.
    Keyboard* keyboard = Keyboard::forWindow(view->window());
    const auto keyboardUp = [screen, keyboard] {
        if (!screen || !keyboard->isOpen())
            return false;
        // Finishing the keyboard's animation puts it at its end frame, so the comparison below
        // does not chase a moving keyboard.
        keyboard->finishAnimation();
        // The input bar has come to rest right on the keyboard.
        TraceDetailView* detail = screen->traceDetailView();
        // The keyboard's end frame is in window coordinates. Mapping its top-left into the detail
        // view puts both edges in one coordinate system, and half a pixel allows for rounding.
        const double keyboardTop = detail->mapFrom(detail->window(), keyboard->endFrame().topLeft().toPoint()).y();
        return qAbs(detail->editBoxView()->bottom() - keyboardTop) < 0.5;
    };

    // A comment written and published from the toolbar's write button.
    GalleryInput::tap(view->editToolbar()->editBtn());
    box->textView()->setText(QStringLiteral("终于等到返图了，现场太好看了！"));
    // updateForText follows setText so the box reacts to the new text as it would to typing.
    box->updateForText();
    if (!stop(QStringLiteral("14a2-comment-keyboard"), QStringLiteral("The comment input with the keyboard up"), keyboardUp))
        return;
    // The comment count before sending. The comment has been published once the count grows.
    const qsizetype before = screen->commentFlow()->commentAry().size();
    GalleryInput::tap(box->sendBtn());
    waitFor([screen, before] { return screen && screen->commentFlow()->commentAry().size() > before; }, 8000);
    // Waiting for the keyboard to close keeps the reply that follows from starting with the
    // keyboard still up.
    waitFor([keyboard] { return !keyboard->isOpen(); }, 3000);

    // A reply to another fan's comment.
    screen->commentFlow()->commentBtnClick();
    GalleryInput::idle(600);
    // A reply to the user's own comment is not what this stop shows, so the walk looks for the
    // first comment by another author. Its index is then used as a row of the comment table.
    const QList<CommentModel>& comments = screen->commentFlow()->commentAry();
    int other = -1;
    for (int i = 0; i < comments.size() && other < 0; ++i) {
        if (comments.at(i).userID != LoginInfo::sharedInstance().userID())
            other = i;
    }
    // If no comment has another author, or the tap lands on a covering view, the rest of the
    // section is skipped.
    if (other < 0 || !GalleryInput::tapRow(view->commentTabView(), other))
        return;
    box->textView()->setText(QStringLiteral("一起去呀！"));
    box->updateForText();
    // The reply stop needs the keyboard at rest and a reply target, which the tapped row sets.
    if (!stop(QStringLiteral("14a3-comment-reply"), QStringLiteral("A reply to another fan's comment"),
            [screen, keyboardUp] { return keyboardUp() && screen->commentFlow()->replyModel().has_value(); }))
        return;
    // The count already includes the first comment, so the reply's arrival can be told apart from
    // it.
    const qsizetype withComment = screen->commentFlow()->commentAry().size();
    GalleryInput::tap(box->sendBtn());
    stop(QStringLiteral("14a4-reply-published"), QStringLiteral("The reply published at the top of the comments"), [screen, withComment, keyboard] {
        if (!screen || screen->commentFlow()->commentAry().size() <= withComment || keyboard->isOpen())
            return false;
        // The publishing spinner has faded out.
        const QList<ProgressHUD*> huds = screen->view()->window()->findChildren<ProgressHUD*>();
        // Every progress HUD in the window must be hidden, whatever its mode, so neither the
        // spinner nor a success toast ends up in the picture.
        return std::none_of(huds.cbegin(), huds.cend(), [](ProgressHUD* hud) { return hud->state() != ProgressHUD::State::Hidden; });
    });
    // All the screens this section pushed are popped at once.
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::starMedia()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    // Only visible spinners count here, so a text toast can stay in the picture.
    const auto spinnerGone = [this] {
        const QList<ProgressHUD*> huds = m_delegate->window()->findChildren<ProgressHUD*>();
        return std::none_of(huds.cbegin(), huds.cend(),
            [](ProgressHUD* hud) { return hud->mode() == ProgressHUD::Mode::Spinner && hud->state() != ProgressHUD::State::Hidden; });
    };
    // The highlights of the demo's trail with every section: more than two pages of them.
    const QPointer<StarMediaViewController> grid(
        qobject_cast<StarMediaViewController*>(Router::open(Route::starMedia(QStringLiteral("2043"), 1), stack)));
    // The grid must be the visible screen with at least a full first page of kPageSize resources.
    // If not, the section pops back to the home root and ends.
    if (!stop(QStringLiteral("14m1-media-grid"), QStringLiteral("A trail's highlights, three to a row"), [this, grid, spinnerGone] {
            return grid && visibleScreen() == grid && grid->resourceAry().size() >= StarMediaViewController::kPageSize && spinnerGone();
        })) {
        stack->popToRootViewControllerAnimated(false);
        return;
    }

    // A picture opened from the grid and zoomed to 2 by a double tap.
    const QPointer<ImageDetailViewController> viewer(
        qobject_cast<ImageDetailViewController*>(Router::open(Route::imageDetail(grid->resourceAry(), 1), stack)));
    // Item 1 of the viewer holds resource 1, the one it was opened on. The picture counts as
    // loaded when that cell has decoded an image.
    const auto pictureLoaded = [this, viewer] {
        if (!viewer || visibleScreen() != viewer || !viewer->imgDetailCollectionView())
            return false;
        auto* page = qobject_cast<ImageDetailCollectionViewCell*>(viewer->imgDetailCollectionView()->cellForItemAtIndexPath(IndexPath(0, 1)));
        return page && !page->loadedImage().isNull();
    };
    if (waitFor(pictureLoaded, 8000)) {
        // The short pause lets the viewer finish opening before the zoom.
        GalleryInput::idle(400);
        auto* page = qobject_cast<ImageDetailCollectionViewCell*>(viewer->imgDetailCollectionView()->cellForItemAtIndexPath(IndexPath(0, 1)));
        // Calling the cell's tap handler with no event zooms the picture. The stop waits for scale
        // 2 and for the image view's animation to end.
        page->tapGesture(nullptr);
        const QPointer<ImageDetailCollectionViewCell> zoomed(page);
        stop(QStringLiteral("14m2-picture-zoomed"), QStringLiteral("A picture of the viewer zoomed to 2 on its centre"),
            [zoomed] { return zoomed && zoomed->lastScale() == 2 && !AnimationEngine::isAnimating(zoomed->imgView()); });
    } else {
        // The picture never loaded, so the same predicate goes to stop with a zero timeout. This
        // records the failure under the stop's name without another long wait.
        stop(QStringLiteral("14m2-picture-zoomed"), QStringLiteral("A picture of the viewer zoomed to 2 on its centre"), pictureLoaded, 0);
    }
    // One pop returns to the grid, which the pull-up below needs.
    stack->popViewControllerAnimated(false);

    // The grid paged by a pull-up at its end.
    if (grid && grid->starMediaCollectionView()) {
        CollectionView* collection = grid->starMediaCollectionView();
        // Scrolling to the largest offset brings the footer into reach before it is started.
        collection->setContentOffset(collection->maximumContentOffset(), false);
        collection->refreshFooter()->beginRefreshing();
        // Two pages of resources, a footer back at Idle and no spinner together mean the next page
        // has arrived and the pull-up has finished.
        stop(QStringLiteral("14m3-media-grid-paged"), QStringLiteral("The grid after a pull-up: the next page below"), [grid, spinnerGone] {
            return grid && grid->resourceAry().size() >= 2 * StarMediaViewController::kPageSize
                   && grid->starMediaCollectionView()->refreshFooter()->state() == RefreshComponent::State::Idle && spinnerGone();
        });
    }

    // A video of the grid, tapped to play, after its first frame.
    int videoIndex = -1;
    // The first resource that is not a picture is taken as the video. Without one, the video stop
    // is skipped rather than failed.
    for (int i = 0; grid && i < grid->resourceAry().size() && videoIndex < 0; ++i) {
        if (!grid->resourceAry().at(i).isPicture())
            videoIndex = i;
    }
    if (videoIndex >= 0) {
        const QPointer<ImageDetailViewController> player(
            qobject_cast<ImageDetailViewController*>(Router::open(Route::imageDetail(grid->resourceAry(), videoIndex), stack)));
        // Waits for the viewer to be in front with its player view made, and then pauses before
        // the tap.
        waitFor([this, player] { return player && visibleScreen() == player && player->playerView(); }, 8000);
        GalleryInput::idle(400);
        if (player && player->playerView())
            GalleryInput::tap(player->playerView());
        // Playing alone is not enough: the view must also hold a current image, the first decoded
        // frame. The decoder gets 20 seconds for this.
        stop(
            QStringLiteral("14m4-video-playing"), QStringLiteral("A highlight video tapped: playing after its first frame"),
            [player] {
                StreamPlayer* video = player && player->playerView() ? player->playerView()->player() : nullptr;
                return video && video->playbackState() == StreamPlayer::PlaybackState::Playing && !video->view()->currentImage().isNull();
            },
            20000);
    }
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::liveRooms()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    // Opens a room by id through the router on the home stack. The QPointer it returns notices
    // when a pop destroys the room.
    const auto openRoom = [stack](const QString& id) {
        return QPointer<UserLiveDetailViewController>(qobject_cast<UserLiveDetailViewController*>(Router::open(Route::liveRoom(id), stack)));
    };
    // A room counts as playing when its player is in the Playing state and has put a frame on its
    // view.
    const auto playing = [](const QPointer<UserLiveDetailViewController>& room) {
        StreamPlayer* video = room ? room->player() : nullptr;
        return video && video->playbackState() == StreamPlayer::PlaybackState::Playing && !video->view()->currentImage().isNull();
    };

    // The room live today: its cover and play logo, then its stream after a tap on the logo.
    QPointer<UserLiveDetailViewController> live = openRoom(QStringLiteral("4004"));
    // Before play, the room must have its view, some posts and a visible play logo. Tapping the
    // logo then starts the stream.
    if (stop(QStringLiteral("14l1-live-room-before-play"), QStringLiteral("A live room before play: cover, play logo, posts"),
            [live] { return live && live->liveView() && !live->imgTextAry().isEmpty() && live->starBtn() && !live->starBtn()->isHidden(); })) {
        GalleryInput::tap(live->starBtn());
        stop(
            QStringLiteral("14l2-live-playing"), QStringLiteral("The live stream playing after a tap on the logo"),
            [live, playing] { return playing(live); }, 20000);
    }
    stack->popToRootViewControllerAnimated(false);

    // A replay with more than a page of posts: playing, its control bar shown, then full screen.
    QPointer<UserLiveDetailViewController> replay = openRoom(QStringLiteral("4001"));
    // The replay needs at least ten posts. Without them none of its stops are taken.
    if (waitFor([replay] { return replay && replay->starBtn() && !replay->starBtn()->isHidden() && replay->imgTextAry().size() >= 10; }, 8000)) {
        // The logo's own action when the tap at its centre finds no widget there (the walk warns).
        if (!GalleryInput::tap(replay->starBtn()))
            replay->starBtnClick();
        // The control bar is shown only during playback, so the replay has to be playing first.
        waitFor([replay, playing] { return playing(replay); }, 20000);
        // singleTap shows the control bar. Its total time differs from the placeholder once the
        // replay's length is known.
        if (replay)
            replay->singleTap();
        stop(QStringLiteral("14l3-replay-control-bar"), QStringLiteral("A replay playing with its control bar"), [replay] {
            return replay && replay->bottomView() && !replay->bottomView()->isHidden()
                   && replay->bottomView()->totalTimeLab()->text() != PlayerBottomView::noTimeText();
        });
        // fullBtnClick turns the room to full screen, and calling it again below turns it back.
        if (replay)
            replay->fullBtnClick();
        // Once the turn has run its half second: the header then covers the whole window.
        stop(QStringLiteral("14l4-replay-full-screen"), QStringLiteral("The replay in full screen"), [replay] {
            if (!replay || !replay->isFull() || !replay->headView())
                return false;
            QWidget* header = replay->headView();
            // The header's rectangle in window coordinates must equal the window's own rectangle,
            // which only holds once the turn has ended.
            return QRect(header->mapTo(header->window(), QPoint(0, 0)), header->size()) == header->window()->rect();
        });
        // A room left in full screen is switched back before it is popped.
        if (replay && replay->isFull())
            replay->fullBtnClick();
    }
    stack->popToRootViewControllerAnimated(false);

    QPointer<UserLiveDetailViewController> upcoming = openRoom(QStringLiteral("4008"));
    stop(QStringLiteral("14l5-upcoming-room"), QStringLiteral("An upcoming room: its badge, subscribe button and \"敬请期待~\""),
        [upcoming] { return upcoming && upcoming->liveView() && upcoming->rssBtn() && !upcoming->rssBtn()->isHidden(); });
    stack->popToRootViewControllerAnimated(false);

    // Id 0 names a room the server refuses, so the no-network view is expected.
    QPointer<UserLiveDetailViewController> unknown = openRoom(QStringLiteral("0"));
    stop(QStringLiteral("14l6-live-no-network"), QStringLiteral("A room the server refuses: the no-network view"),
        [unknown] { return unknown && unknown->noNetView() && !unknown->noNetView()->isHidden(); });
    stack->popToRootViewControllerAnimated(false);

    // The list of rooms, as the discover hub's live tile opens it.
    const QPointer<LiveViewController> lives(qobject_cast<LiveViewController*>(Router::open(Route::to(Destination::LiveList), stack)));
    // The list must be in front with at least three rooms.
    stop(QStringLiteral("14l7-live-list"), QStringLiteral("The live list: rooms live now, upcoming with their subscribe buttons, replays"),
        [this, lives] { return lives && visibleScreen() == lives && lives->liveAry().size() >= 3; });
    stack->popToRootViewControllerAnimated(false);

    // The viewers' comments flying over the posts of the room live today.
    QPointer<UserLiveDetailViewController> barrage = openRoom(QStringLiteral("4004"));
    // The barrage never stops moving, so the picture is taken at once as soon as three sprites are
    // flying. Reaching that has up to 15 seconds.
    stop(
        QStringLiteral("14l8-live-barrage"), QStringLiteral("The barrage: the viewers' comments flying over the posts"),
        [barrage] { return barrage && barrage->barrageRenderer() && barrage->barrageRenderer()->sprites().size() >= 3; }, 15000, Picture::AtOnce);
    // A comment written from the toolbar's write button: the room's box rides on the keyboard.
    if (barrage && barrage->liveToolbar() && barrage->inputView()) {
        GalleryInput::tap(barrage->liveToolbar()->editBtn());
        const QPointer<EditBoxView> box = barrage->inputView();
        box->textView()->setText(QStringLiteral("现场气氛太好了，加油！"));
        // textViewDidChange is called by hand after setText, so the room reacts to the text as if
        // it had been typed.
        barrage->textViewDidChange(box->textView());
        // existingForWindow answers only a keyboard that has already been made. If there is none,
        // the stop fails rather than making one.
        const QPointer<Keyboard> keyboard = Keyboard::existingForWindow(box->window());
        stop(QStringLiteral("14l9-live-comment-box"), QStringLiteral("The room's comment box riding on the keyboard"), [box, keyboard] {
            if (!box || !keyboard || !keyboard->isOpen())
                return false;
            keyboard->finishAnimation();
            // Here the box's bottom is compared with the top of the keyboard's end frame as given,
            // within half a pixel.
            return qAbs(box->bottom() - keyboard->endFrame().top()) < 0.5;
        });
        // The mask's click closes the input before the chat list is opened.
        if (barrage)
            barrage->maskBtnClick();
    }
    // The room's chat list, opened from the toolbar's comment button.
    if (barrage && barrage->liveToolbar()) {
        // The pause lets the input finish closing before the comment button is tapped.
        GalleryInput::idle(600);
        GalleryInput::tap(barrage->liveToolbar()->commentBtn());
        // The chat list counts as shown once it is the visible screen and holds at least three
        // messages.
        stop(QStringLiteral("14l10-live-chat-list"), QStringLiteral("The room's chat list with its input bar"), [this] {
            auto* chat = qobject_cast<BarrageViewController*>(visibleScreen());
            return chat && chat->barrageAry().size() >= 3;
        });
    }
    stack->popToRootViewControllerAnimated(false);

    // Room 4005 is the one the demo account anchors, so it has a publisher.
    anchorPublishing(openRoom(QStringLiteral("4005")));
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::anchorPublishing(const QPointer<UserLiveDetailViewController>& room)
{
    // The demo account anchors this room: its publish view, a photo being cut, the post arriving.
    if (!waitFor([room] { return room && room->liveView() && room->publisher(); }, 8000))
        return;
    // Both the room and its publisher exist here, because the wait above required them.
    LivePublisher* publisher = room->publisher();
    // The barrage button flips the room to its publish view. The stop waits for isPush.
    room->barrageBtnClick();
    const QString text = QStringLiteral("新品揭幕，现场的样品墙");
    publisher->pushTextView()->setText(text);
    if (!stop(QStringLiteral("14l9a-publish-view"), QStringLiteral("The anchor's publish view after the flip: the text and the picture button"),
            [room] { return room && room->isPush(); }))
        return;

    // The photo: the camera's test pattern, as stored (turned), from the library.
    const OrientedImage photo = LocalCameraService::testPattern(QDateTime::currentDateTime());
    // The test pattern is handed over with its stored orientation, so the crop view has to turn it
    // upright.
    PhotoPicker::setScriptedResultForTesting(photo.image, photo.orientation);
    publisher->pictureBtnClick();
    waitFor([] { return !ActionSheet::visibleSheets().isEmpty() && ActionSheet::visibleSheets().constLast()->isShown(); }, 3000);
    if (ActionSheet* sheet = ActionSheet::visibleSheets().isEmpty() ? nullptr : ActionSheet::visibleSheets().constLast())
        sheet->clickButtonAtIndex(sheet->firstOtherButtonIndex() + (PhotoPicker::isSourceTypeAvailable(PhotoPicker::SourceType::Camera) ? 1 : 0));
    const bool cropping = stop(QStringLiteral("14l9b-publish-crop"), QStringLiteral("The crop view: the photo upright under the post's wide frame"),
        [publisher] { return publisher->cropView() && ActionSheet::visibleSheets().isEmpty(); });
    // Cleared whether or not the crop view came, so no later picker answers with the pattern.
    PhotoPicker::clearScriptedResultForTesting();
    if (!cropping)
        return;

    // A double tap on the crop view, and then send, publishes the cut photo together with the
    // text.
    publisher->cropView()->doubleTap();
    publisher->sendBtnClick();
    // The post is recognised by a title equal to the typed text, with the room back out of publish
    // mode.
    stop(
        QStringLiteral("14l9c-published-post"), QStringLiteral("The cut photo and its text published: the post on top of the list"),
        [room, text] { return room && !room->isPush() && !room->imgTextAry().isEmpty() && room->imgTextAry().first().title == text; }, 15000);
}

void GalleryWalk::performers()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    // The stars of a demo trail with four performers, as a detail screen holds them when its
    // strip's more button opens the list ("0": the performers of a trail on the demo server).
    QList<StarModel> stars;
    bool answered = false;
    {
        // The request is kept by a scope local to this block. The scope ends after the wait,
        // whether or not the reply came.
        RequestScope requests;
        requests.keep(
            NetworkManager::getRequestForPerformerWithUnionID(QStringLiteral("2049"), QStringLiteral("0"), requests.guard([&](const ApiReply& reply) {
                // Success and failure both set answered. After a failure or a timeout the list
                // stays empty, and the performer stop below fails on its count.
                answered = true;
                stars = reply.records<StarModel>();
            }),
                requests.guardFailure([&answered] { answered = true; })));
        waitFor([&answered] { return answered; }, 8000);
    }
    // The list is opened with the fetched stars, as the detail screen's more button would pass
    // them.
    auto* list = qobject_cast<PerformerViewController*>(Router::open(Route::performers(stars), stack));
    const QPointer<PerformerViewController> shown(list);
    stop(QStringLiteral("14b-performers"), QStringLiteral("The performer list of a trail's stars"),
        [this, shown] { return shown && visibleScreen() == shown && shown->performerAry().size() >= 3; });
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::itinerary()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    // The star of the demo's first trail, with trips this month, around midnight and later on.
    auto* screen
        = qobject_cast<TravelViewController*>(Router::open(Route::starItinerary(QStringLiteral("101"), QStringLiteral("林知夏"), {}), stack));
    const QPointer<TravelViewController> shown(screen);
    // A month counts as shown when the list whose holdTime matches the selected calendar entry has
    // trips.
    const auto monthShown = [shown] {
        if (!shown || !shown->travelView())
            return false;
        for (TravelListViewController* list : shown->monthLists()) {
            if (list && list->holdTime() == shown->selectedCalendar())
                return !list->travelAry().isEmpty();
        }
        return false;
    };
    // The pull-down and the spinner go away before the picture.
    waitFor([shown, monthShown] { return monthShown() && (!shown->hasNewTravel() || shown->lastTravel().has_value()); }, 8000);
    // The pause lets the pull-down and the spinner finish leaving before the stop checks again.
    GalleryInput::idle(900);
    if (!stop(QStringLiteral("14c-itinerary"), QStringLiteral("A star's itinerary: the latest trip, the months and this month's trips"),
            [shown, monthShown] { return monthShown() && (!shown->hasNewTravel() || shown->lastTravel().has_value()); }))
        return;
    // The next month of the strip, when there is one.
    const int next = int(shown->calendarAry().size()) - 2 > 1 ? 2 : 1;
    // The month is selected through the controller's delegate method rather than by a tap.
    shown->didSelectItemAtIndexPath(shown->travelView()->calendarCollectionView(), IndexPath::forItem(next, 0));
    waitFor(monthShown, 8000);
    GalleryInput::idle(900);
    stop(QStringLiteral("14d-itinerary-month"), QStringLiteral("Another month of the itinerary"), monthShown);
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::mapPage()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    // The route starts from the stored position of the start-up location fix (Shanghai when none).
    if (!UserDefaults::standard().contains(QStringLiteral("LATITUDE_KEY"))) {
        UserDefaults::standard().setString(QStringLiteral("31.230400"), QStringLiteral("LATITUDE_KEY"));
        UserDefaults::standard().setString(QStringLiteral("121.473700"), QStringLiteral("LONGITUDE_KEY"));
    }
    auto* page = qobject_cast<MapViewController*>(
        Router::open(Route::map(QStringLiteral("星踪地址"), QStringLiteral("杭州市西湖区龙井路1号"), 30.2426, 120.1487), stack));
    const QPointer<MapViewController> shown(page);
    if (!stop(QStringLiteral("14e-map"), QStringLiteral("The map page: the place's pin at street zoom"), [this, shown] {
            MapView* map = shown && visibleScreen() == shown ? shown->mapView() : nullptr;
            // There must be exactly one annotation, the place's pin.
            if (!map || map->annotations().size() != 1)
                return false;
            // The pin has dropped onto its place, inside the map.
            AnnotationView* pin = map->viewForAnnotation(map->annotations().first());
            // The pin must be visible, done with its drop animation and centred inside the map's
            // rect.
            return pin && pin->isVisible() && !Animation::isAnimating(pin) && map->rect().contains(pin->geometry().center());
        }))
        return;
    // The route is requested directly. An overlay on the map shows it has been drawn.
    shown->getDrivingRoute();
    stop(QStringLiteral("14f-map-route"), QStringLiteral("The driving route, fitted, over the coast and rivers"),
        [shown] { return shown && !shown->mapView()->overlays().isEmpty(); });
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::tips()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    auto* form = qobject_cast<BrokeNewsStarTraceVC*>(Router::open(Route::to(Destination::TipForm), stack));
    const QPointer<BrokeNewsStarTraceVC> shownForm(form);
    if (!stop(
            QStringLiteral("14g-tip-form"), QStringLiteral("The tip form"), [this, shownForm] { return shownForm && visibleScreen() == shownForm; }))
        return;
    // A text, a picture (drawn here, as the photo picker would hand one over) and a place.
    form->textView()->setText(QStringLiteral("刚在西湖边看到林知夏在拍外景！"));
    // textViewDidChange follows setText, so the form takes in the text as if it had been typed.
    form->textViewDidChange(form->textView());
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(120, 170, 210));
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 150, 320, 90), QColor(90, 140, 90));
        painter.setBrush(QColor(250, 220, 120));
        painter.drawEllipse(QPoint(250, 60), 30, 30);
    }
    PhotoPickerResult chosen;
    chosen.originalImage.image = picture;
    // The picker's delegate method is called with the drawn picture as the original image. The
    // PhotoPicker is created with the form as its parent.
    form->photoPickerDidFinishPicking(new PhotoPicker(form), chosen);
    // gotoAddressList pushes the place picker, which then becomes the visible screen.
    form->gotoAddressList();
    auto* picker = qobject_cast<AddressListVC*>(visibleScreen());
    const QPointer<AddressListVC> shownPicker(picker);
    waitFor([shownPicker] { return shownPicker && !shownPicker->nameData().isEmpty(); }, 8000);
    GalleryInput::idle(600);
    if (stop(QStringLiteral("14h-place-picker"), QStringLiteral("The place picker: places around the user"),
            [shownPicker] { return shownPicker && !shownPicker->nameData().isEmpty(); })) {
        // Row 1 of section 0 picks a place and returns to the form.
        picker->didSelectRowAtIndexPath(picker->addressListTabView(), IndexPath(0, 1));
        waitFor([this, shownForm] { return shownForm && visibleScreen() == shownForm; }, 4000);
        GalleryInput::idle(400);
        stop(QStringLiteral("14i-tip-filled"), QStringLiteral("The tip form with its text, picture and place"),
            [shownForm] { return shownForm && shownForm->hasPicture() && !shownForm->adsName().isEmpty(); });
        // Sending the tip closes the form. The wait ends when the QPointer finds the form
        // destroyed.
        form->commitNews();
        waitFor([shownForm] { return !shownForm; }, 8000);
    }
    stack->popToRootViewControllerAnimated(false);
    auto* list = qobject_cast<BrokeListViewController*>(Router::open(Route::to(Destination::TipsList), stack));
    const QPointer<BrokeListViewController> shownList(list);
    // The wait and the pause let the list load and settle before the stop checks it again.
    waitFor([shownList] { return shownList && !shownList->brokeAry().isEmpty(); }, 8000);
    GalleryInput::idle(900);
    stop(QStringLiteral("14j-tips-list"), QStringLiteral("The tips list: the tip just sent first"),
        [shownList] { return shownList && !shownList->brokeAry().isEmpty(); });
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::pushNotice()
{
    // A push about a news item the demo server has.
    const QJsonObject custom{ { QStringLiteral("type"), 2 }, { QStringLiteral("content"), QStringLiteral("5003") } };
    // The custom field carries a compact JSON string with type 2 and the news id, for the delegate
    // to read when the notice arrives.
    const QVariantMap payload{ { QStringLiteral("custom"), QString::fromUtf8(QJsonDocument(custom).toJson(QJsonDocument::Compact)) } };
    // Delivered straight to the delegate, as if the system had received the notice.
    m_delegate->didReceiveRemoteNotification(payload);
    if (!stop(QStringLiteral("15-push-alert"), QStringLiteral("A push notice arrives: its alert"),
            [] { return shownAlert() && shownAlert()->isShown(); }))
        return;
    AlertView* alert = shownAlert();
    // The first other button opens the item. The stop then waits up to 20 seconds for the detail
    // and a web view taller than 200.
    alert->clickButtonAtIndex(alert->firstOtherButtonIndex());
    stop(
        QStringLiteral("16-push-news"), QStringLiteral("\"查看\": the news item of the push"),
        [this] {
            auto* detail = qobject_cast<NewsDetailViewController*>(visibleScreen());
            return detail && detail->detailModel() && detail->newsDetailView() && detail->newsDetailView()->webView()->frameHeight() > 200;
        },
        20000);
    if (NavigationController* stack = homeStack())
        stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::webPage()
{
    NavigationController* stack = homeStack();
    // The page URL is resolved against the demo server's base taken from the environment. With a
    // base ending in a slash, pages/about.html is appended to its path.
    const QUrl apiBase(qEnvironmentVariable("MIRELO_API_BASE"));
    const Route route = Route::webPage(apiBase.resolved(QUrl(QStringLiteral("pages/about.html"))).toString(), QStringLiteral("正文"));
    ViewController* page = Router::open(route, stack);
    // Without a page there is nothing to picture, so the stop is not taken.
    if (!page)
        return;
    // The engine loads in the background; offscreen its picture stays blank, the chrome shows.
    GalleryInput::idle(1500);
    stop(QStringLiteral("17-web-page"), QStringLiteral("The web page with its toolbar"), [this, page] { return visibleScreen() == page; });
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::newsPages()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    // The channels as the home screen's news tab holds them.
    QList<NewsTypeModel> channels;
    bool answered = false;
    {
        RequestScope requests;
        // The channels are fetched the same way as the performers. answered is set on success or
        // failure, and the list stays empty when nothing came.
        requests.keep(NetworkManager::getRequestForNewsTypeWithSucceedCallback(requests.guard([&](const ApiReply& reply) {
            answered = true;
            channels = reply.records<NewsTypeModel>();
        }),
            requests.guardFailure([&answered] { answered = true; })));
        waitFor([&answered] { return answered; }, 8000);
    }
    // The lists are pushed as the home and discover screens push them: without the tab bar; each
    // stop waits for the loading spinner to have faded.
    const auto settled = [this](ViewController* screen) {
        // Settled here means the screen is visible and every HUD in its window is hidden, whatever
        // its mode.
        if (!screen || visibleScreen() != screen)
            return false;
        const QList<ProgressHUD*> huds = screen->view()->window()->findChildren<ProgressHUD*>();
        return std::none_of(huds.cbegin(), huds.cend(), [](ProgressHUD* hud) { return hud->state() != ProgressHUD::State::Hidden; });
    };
    auto* channelList = new NewsCategoryViewController;
    channelList->setNewsCategoryAry(channels);
    // The bottom bar is hidden before the push, as it is for the application's own pushes.
    channelList->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(channelList, false);
    if (!stop(QStringLiteral("14p1-news-channels"), QStringLiteral("Every news channel"),
            [this, channelList] { return visibleScreen() == channelList && channelList->newsCategoryTabView(); }))
        return;
    // The first channel is tapped only when channels arrived. An empty list or a refused tap skips
    // the channel stop.
    if (!channels.isEmpty() && GalleryInput::tapRow(channelList->newsCategoryTabView(), 0)) {
        stop(QStringLiteral("14p2-news-channel"), QStringLiteral("The news of one channel"), [this, settled] {
            auto* list = qobject_cast<NewsViewController*>(visibleScreen());
            return list && !list->newsAry().isEmpty() && settled(list);
        });
    }
    stack->popToRootViewControllerAnimated(false);

    auto* comics = new MireloCartoonVC;
    comics->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(comics, false);
    stop(QStringLiteral("14p3-comics"), QStringLiteral("The comics"), [comics, settled] { return !comics->dataArr().isEmpty() && settled(comics); });
    stack->popToRootViewControllerAnimated(false);

    auto* movieGroup = new StarMovieGroupVC;
    movieGroup->setType(StarMovieGroupVC::kStarMovieGroupType);
    movieGroup->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(movieGroup, false);
    stop(QStringLiteral("14p4-star-movie-group"), QStringLiteral("The star movie group with dates and places"),
        [movieGroup, settled] { return !movieGroup->dataArr().isEmpty() && settled(movieGroup); });
    stack->popToRootViewControllerAnimated(false);

    // A taken article with performers, every relation and its page.
    const QPointer<NewsDetailViewController> detail(
        qobject_cast<NewsDetailViewController*>(Router::open(Route::newsDetail(QStringLiteral("5003")), stack)));
    const auto loaded = [detail] {
        return detail && detail->newsDetailView() && !detail->performerAry().isEmpty() && detail->detailModel()
               && detail->newsDetailView()->webView()->frameHeight() > 200;
    };
    if (!stop(QStringLiteral("14p5-news-detail-head"), QStringLiteral("A news article at its head"), loaded, 20000))
        return;
    NewsDetailView* view = detail->newsDetailView();
    // The comment table is scrolled so the related stars sit 20 points below its top, clamped so
    // the offset is never negative.
    view->commentTabView()->setContentOffset(QPointF(0, std::max(0.0, view->correlationStarCollectionView()->top() - 20)), false);
    stop(QStringLiteral("14p6-news-detail-related"), QStringLiteral("The performers and related rows under the article"),
        [detail] { return detail && detail->newsDetailView()->correlationNewsTabView()->frameHeight() > 0; });
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::applyAndPay()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    // The records as the activity detail screen holds them for three activities of the demo: a
    // money, a points and a sold-out one. The form is opened directly until the detail screen's
    // join button opens it.
    const auto record = [](const QJsonObject& object) { return std::make_shared<ActDetailModel>(ActDetailModel::instanceFromDict(object)); };
    // Each form is opened by route with its record. The QPointer answers null once a pop destroys
    // the form.
    const auto openForm = [this, stack](const std::shared_ptr<ActDetailModel>& model) {
        return QPointer<InfoEditViewController>(qobject_cast<InfoEditViewController*>(Router::open(Route::infoEdit(model), stack)));
    };
    // The picture waits until the spinner of the screen's request has faded away.
    const auto spinnerGone = [this] {
        const QList<ProgressHUD*> huds = m_delegate->window()->findChildren<ProgressHUD*>();
        return std::none_of(huds.cbegin(), huds.cend(),
            [](ProgressHUD* hud) { return hud->mode() == ProgressHUD::Mode::Spinner && hud->state() != ProgressHUD::State::Hidden; });
    };
    // editing builds a predicate for one form: the form is visible, in the Editing state and shows
    // no spinner.
    const auto editing = [this, spinnerGone](const QPointer<InfoEditViewController>& form) {
        return [this, form, spinnerGone] {
            return form && visibleScreen() == form && form->state() == InfoEditViewController::State::Editing && spinnerGone();
        };
    };

    // isFee 2 with a price of 200 points marks the points activity. The sold-out record below
    // differs by having goodsNum 0 and a money price.
    const auto points = record(QJsonObject{ { "actInfoId", "3003" }, { "goods", "入场券" }, { "isFee", 2 }, { "rmb", "0" }, { "point", 200 },
        { "goodsNum", 20 }, { "goodsLimit", 5 }, { "salesStatus", 0 }, { "memo", "观影团" } });
    QPointer<InfoEditViewController> form = openForm(points);
    stop(QStringLiteral("17b-apply-points"), QStringLiteral("The apply form of a points activity"), editing(form));
    stack->popToRootViewControllerAnimated(false);

    const auto soldOut = record(QJsonObject{ { "actInfoId", "3008" }, { "goods", "入场券" }, { "isFee", 1 }, { "rmb", "49" }, { "point", 0 },
        { "goodsNum", 0 }, { "goodsLimit", 5 }, { "salesStatus", 0 }, { "memo", "探班团" } });
    form = openForm(soldOut);
    stop(QStringLiteral("17c-apply-sold-out"), QStringLiteral("The apply form of a sold-out activity"), editing(form));
    stack->popToRootViewControllerAnimated(false);

    const auto money = record(QJsonObject{ { "actInfoId", "3005" }, { "goods", "见面会门票" }, { "isFee", 1 }, { "rmb", "199" }, { "point", 0 },
        { "goodsNum", 20 }, { "goodsLimit", 2 }, { "salesStatus", 0 }, { "memo", "见面会" } });
    form = openForm(money);
    // Only the money form goes on to the keyboard, the payment and the order.
    if (!stop(QStringLiteral("17d-apply-money"), QStringLiteral("The apply form of a paid activity"), editing(form)))
        return;
    InfoEditView* view = form->infoEditView();
    const QList<TextField*> fields = view->tfAry();
    // The last field is made first responder. If that fails, or there is only one field, the
    // keyboard stop is skipped.
    if (fields.size() > 1 && fields.last()->becomeFirstResponder()) {
        if (Keyboard* keyboard = Keyboard::forWindow(m_delegate->window()))
            keyboard->finishAnimation();
        // A scroll offset above zero shows the row was lifted above the keyboard.
        stop(QStringLiteral("17e-apply-keyboard"), QStringLiteral("The last contact row lifted above the keyboard"),
            [view] { return view->applyScrollView()->contentOffset().y() > 0; });
        // Resigning and finishing the keyboard animation leave the form at rest before the details
        // are typed.
        fields.last()->resignFirstResponder();
        if (Keyboard* keyboard = Keyboard::existingForWindow(m_delegate->window()))
            keyboard->finishAnimation();
    }
    if (view->nameTF())
        view->nameTF()->setText(QStringLiteral("星踪体验官"));
    if (view->phoneTF())
        view->phoneTF()->setText(QStringLiteral("13800138000"));
    if (view->addressTF())
        view->addressTF()->setText(QStringLiteral("北京市朝阳区建国路1号"));
    GalleryInput::idle(300);
    // Submitting brings up the local payment client's sheet. Answering Pay completes the order.
    GalleryInput::tap(view->submitBtn());
    auto* payment = qobject_cast<LocalPaymentClient*>(PaymentClient::shared());
    if (stop(QStringLiteral("17f-payment-sheet"), QStringLiteral("The payment sheet with the goods and the amount"),
            [payment, spinnerGone] { return payment && payment->shownSheet() && spinnerGone(); }))
        payment->answer(LocalPaymentClient::Answer::Pay);
    // The wait ends when the form reaches Closed or is destroyed.
    waitFor([form] { return !form || form->state() == InfoEditViewController::State::Closed; }, 8000);
    stack->popToRootViewControllerAnimated(false);

    // The order just paid, as the personal centre's list of joined activities will open it.
    const QPointer<ApplyViewController> order(qobject_cast<ApplyViewController*>(Router::open(Route::actOrderDetail(QStringLiteral("3005")), stack)));
    // The order detail must show its goods block with no spinner.
    stop(QStringLiteral("17g-order-detail"), QStringLiteral("The order detail of the paid activity"),
        [this, order, spinnerGone] { return order && visibleScreen() == order && order->goodsBlock() && spinnerGone(); });
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::activityDetail()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    // Every HUD counts here, toasts included.
    const auto spinnerGone = [this] {
        const QList<ProgressHUD*> huds = m_delegate->window()->findChildren<ProgressHUD*>();
        return std::none_of(huds.cbegin(), huds.cend(), [](ProgressHUD* hud) { return hud->state() != ProgressHUD::State::Hidden; });
    };
    const auto open = [stack](const QString& id) {
        return QPointer<ActivityDetailViewController>(qobject_cast<ActivityDetailViewController*>(Router::open(Route::activityDetail(id), stack)));
    };

    // A points activity still open for joining, at its top.
    QPointer<ActivityDetailViewController> screen = open(QStringLiteral("3003"));
    // The open activity needs performers and join ways, with the spinner gone.
    if (!stop(QStringLiteral("14n1-activity-top"), QStringLiteral("An open points activity at its top"), [screen, spinnerGone] {
            return screen && screen->activityDetailView() && !screen->performerAry().isEmpty() && !screen->joinWayAry().isEmpty() && spinnerGone();
        }))
        return;
    stack->popToRootViewControllerAnimated(false);

    // An activity of two days ago: winners, channels and highlights, and fans' comments.
    screen = open(QStringLiteral("3002"));
    const auto everySection = [screen, spinnerGone] {
        return screen && screen->activityDetailView() && !screen->joinWayAry().isEmpty() && !screen->highlightsAry().isEmpty()
               && !screen->awardsAry().isEmpty() && screen->commentFlow() && !screen->commentFlow()->commentAry().isEmpty() && spinnerGone();
    };
    // The past activity needs join ways, highlights, awards and comments. Without all of them the
    // rest of the section is skipped.
    if (!waitFor(everySection, 8000))
        return;
    ActivityDetailView* view = screen->activityDetailView();
    // The join-way table's top in head view coordinates. Scrolling to 120 points above it leaves
    // what comes just before the channels on screen.
    const double channelsTop = view->joinWayTabView()->mapTo(view->headView(), QPoint(0, 0)).y();
    view->commentTabView()->setContentOffset(QPointF(0, std::max(0.0, channelsTop - 120)), false);
    // Any positive offset means the scroll took effect.
    if (!stop(QStringLiteral("14n2-activity-channels-highlights"), QStringLiteral("The winners, channels, description and highlights"),
            [view] { return view->commentTabView()->contentOffset().y() > 0; }))
        return;

    // A reply to another fan's comment, written with the keyboard up.
    screen->commentBtnClick();
    GalleryInput::idle(600);
    const QList<CommentModel>& comments = screen->commentFlow()->commentAry();
    int other = -1;
    for (int i = 0; i < comments.size() && other < 0; ++i) {
        if (comments.at(i).userID != LoginInfo::sharedInstance().userID())
            other = i;
    }
    // As on the trail page, the first comment by another author is tapped, using its index as the
    // row.
    if (other < 0 || !GalleryInput::tapRow(view->commentTabView(), other))
        return;
    EditBoxView* box = view->editBoxView();
    box->textView()->setText(QStringLiteral("同去同去！"));
    box->updateForText();
    Keyboard* keyboard = Keyboard::forWindow(view->window());
    if (!stop(QStringLiteral("14n3-activity-comment-reply"), QStringLiteral("A reply to another fan's comment with the keyboard up"),
            [screen, keyboard] {
                // The reply target must be set, and the edit box must rest on the keyboard's top
                // within half a pixel, as for the trail's reply.
                if (!screen || !keyboard->isOpen() || !screen->commentFlow()->replyModel())
                    return false;
                keyboard->finishAnimation();
                ActivityDetailView* detail = screen->activityDetailView();
                const double keyboardTop = detail->mapFrom(detail->window(), keyboard->endFrame().topLeft().toPoint()).y();
                return qAbs(detail->editBoxView()->bottom() - keyboardTop) < 0.5;
            }))
        return;
    // The mask closes the input. The keyboard must be gone before the share sheet opens.
    view->maskBtnClick();
    waitFor([keyboard] { return !keyboard->isOpen(); }, 3000);

    // The share sheet over the activity.
    auto* shares = qobject_cast<LocalShareService*>(ShareService::shared());
    screen->shareBtnClick();
    // The local share service holds the sheet, and it is cancelled after the picture, so nothing
    // is shared.
    if (stop(QStringLiteral("14n4-activity-share-sheet"), QStringLiteral("The share sheet of an activity"),
            [shares] { return shares && shares->shownShareSheet(); }))
        shares->cancelShareSheet();
    // A short pause lets the sheet go before the pop.
    GalleryInput::idle(300);
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::settingsPages()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    // The account pages are pushed as the personal centre pushes them: without the tab bar.
    auto* notices = new NotificationSetVC;
    notices->setHidesBottomBarWhenPushed(true);
    // These pages are pushed one on top of another and popped together at the end.
    stack->pushViewController(notices, false);
    stop(QStringLiteral("18a-notification-settings"), QStringLiteral("Whether notices of new messages are on"),
        [this, notices] { return visibleScreen() == notices; });
    auto* about = new AboutUsViewController;
    about->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(about, false);
    stop(QStringLiteral("18b-about"), QStringLiteral("The about page with its version line"), [this, about] { return visibleScreen() == about; });
    // The about page's agreement button opens the agreement on the same stack.
    about->userAgreementBtnClick();
    stop(QStringLiteral("18c-user-agreement"), QStringLiteral("The user agreement"),
        [this] { return qobject_cast<UserAgreementViewController*>(visibleScreen()) != nullptr; });
    auto* cities = new CityListViewController;
    // The picker is given a callback that does nothing, because no city is chosen.
    cities->setReturnCityName([](const QString&) {});
    cities->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(cities, false);
    stop(QStringLiteral("18d-city-picker"), QStringLiteral("The city picker with the hot cities, the index and the current position"),
        [this, cities] { return visibleScreen() == cities && cities->cityTableView() && !cities->localCityName().isEmpty(); });
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::stars()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    // Logs the demo account in again if an earlier section left nobody logged in.
    if (!LoginInfo::isLogin())
        logInDemoAccount();
    const QPointer<AllStarViewController> directory
        = qobject_cast<AllStarViewController*>(Router::open(Route::to(Destination::StarDirectory), stack));
    const auto regionShown = [this, directory](int areaCode) {
        // A region is shown when the directory is visible, its index equals the area code, it has
        // data and its table has cells on screen.
        return directory && visibleScreen() == directory && directory->index() == areaCode && !directory->dataArr().isEmpty()
               && !directory->starView()->starTabView()->visibleCells().isEmpty();
    };
    // Up to 15 seconds for the first region, then a pause before the stop also checks that the
    // followed-stars title comes first.
    waitFor([&] { return regionShown(0); }, 15000);
    GalleryInput::idle(900);
    stop(QStringLiteral("14s1-star-directory"), QStringLiteral("The star directory: every region, the followed stars first, the index"),
        [&] { return regionShown(0) && directory->titleArr().value(0) == QStringLiteral("已关注"); });
    if (!directory)
        return;
    // Tab 2 of the directory, area code 2.
    GalleryInput::tap(directory->starView()->tabs().at(2));
    waitFor([&] { return regionShown(2); }, 15000);
    GalleryInput::idle(900);
    stop(QStringLiteral("14s2-star-directory-region"), QStringLiteral("The stars of 港台"), [&] { return regionShown(2); });

    // A search typed on the keyboard, sent by its search key; the field then taken up again.
    TextField* field = directory->starView()->searchTF();
    field->becomeFirstResponder();
    // A key press with no key code but with text inserts that text into the line edit as typing
    // would. Return then sends the search.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("林"));
    QCoreApplication::sendEvent(field->lineEdit(), &typed);
    QKeyEvent search(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(field->lineEdit(), &search);
    // The search is done when the directory's keyword equals the typed text.
    waitFor([&] { return regionShown(2) && directory->keyword() == QStringLiteral("林"); }, 15000);
    // Taking the field up again brings the keyboard back, and with it the mask over the list.
    field->becomeFirstResponder();
    GalleryInput::idle(900);
    stop(QStringLiteral("14s3-star-directory-search"), QStringLiteral("A search for 林 with the keyboard up and the list masked"),
        [&] { return regionShown(2) && field->isEditing() && !directory->starView()->maskBtn()->isHidden(); });
    // The field is resigned so the keyboard is not up for the screens that follow.
    field->resignFirstResponder();
    stack->popToRootViewControllerAnimated(false);

    const QPointer<MyStarViewController> own = qobject_cast<MyStarViewController*>(Router::open(Route::to(Destination::FollowedStars), stack));
    // Followed stars are shown when the screen is visible and holds at least one star.
    const auto followedShown
        = [this](const QPointer<MyStarViewController>& screen) { return screen && visibleScreen() == screen && !screen->myStarArr().isEmpty(); };
    waitFor([&] { return followedShown(own); }, 8000);
    GalleryInput::idle(600);
    stop(QStringLiteral("14s4-my-stars"), QStringLiteral("我的星星: the stars the user follows, with the panel to find more"),
        [&] { return followedShown(own); });
    stack->popToRootViewControllerAnimated(false);
    const QPointer<MyStarViewController> other
        = qobject_cast<MyStarViewController*>(Router::open(Route::to(Destination::FollowedStars, QStringLiteral("6180002")), stack));
    waitFor([&] { return followedShown(other); }, 8000);
    GalleryInput::idle(600);
    stop(QStringLiteral("14s5-their-stars"), QStringLiteral("TA关注的明星: another user's followed stars, read-only"),
        [&] { return followedShown(other); });
    stack->popToRootViewControllerAnimated(false);

    // No screen opens a star's page: it is pushed with a followed-star record.
    auto* page = new StarDetailViewController;
    // The record carries only the star id.
    page->setConcernedStar(ConcernedStarModel::instanceFromDict(QJsonObject{ { QStringLiteral("starInfoId"), QStringLiteral("101") } }));
    const QPointer<StarDetailViewController> shown(page);
    page->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(page, false);
    // A tab is shown when the page is visible with its views, the selected source type matches and
    // that tab's data is not empty.
    const auto tabShown = [this, shown](int sourceType) {
        return shown && visibleScreen() == shown && shown->starDetailView() && shown->sectionView() && shown->sourceType() == sourceType
               && shown->tabData(sourceType).count() > 0;
    };
    waitFor([&] { return tabShown(StarDetailViewController::News); }, 8000);
    GalleryInput::idle(900);
    stop(QStringLiteral("14s6-star-page"), QStringLiteral("A star's page at its top: the blurred head, the follow button, the news tab"),
        [&] { return tabShown(StarDetailViewController::News) && !shown->starDetailView()->headBgImgView()->image().isNull(); });
    if (!shown || !shown->starDetailView())
        return;
    // A 360 point scroll lets the white bar fade fully in. The stop waits for its alpha to reach
    // 1.
    shown->starDetailView()->starTabView()->setContentOffset(QPointF(0, 360));
    GalleryInput::idle(300);
    stop(QStringLiteral("14s7-star-page-scrolled"), QStringLiteral("The star's page scrolled: the white bar faded in, the tabs pinned under it"),
        [&] { return shown && shown->starDetailView()->replaceNavImgView()->alpha() == 1; });
    // The section view's tab3 button, found by its object name, opens the fans.
    GalleryInput::tap(shown->sectionView()->findChild<Button*>(QStringLiteral("tab3")));
    waitFor([&] { return tabShown(StarDetailViewController::Fans); }, 8000);
    GalleryInput::idle(900);
    stop(QStringLiteral("14s8-star-page-fans"), QStringLiteral("The star's fans with their follow buttons"),
        [&] { return tabShown(StarDetailViewController::Fans); });
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::searchAndDiscover()
{
    MyCustomTabBarController* tabs = tabBar();
    // At least three tabs are needed, because search is index 1 and discover is index 2.
    if (!tabs || tabs->viewControllers().size() < 3)
        return;
    // The search tab: chips, hot trails and a history of two searches.
    tabs->setSelectedIndex(1);
    auto* searchStack = qobject_cast<NavigationController*>(tabs->viewControllers().at(1));
    auto* page = searchStack ? qobject_cast<SearchViewController*>(searchStack->viewControllers().value(0)) : nullptr;
    const QPointer<SearchViewController> shownPage(page);
    if (!page)
        return;
    // Two searches run through the page to build its history. Each opens the results screen, which
    // is then dismissed.
    for (const QString& keyWord : { QStringLiteral("林知夏"), QStringLiteral("演唱会") }) {
        page->searchDataByKeyWord(keyWord);
        waitFor([this] { return visibleScreen() && qobject_cast<SearchResultViewController*>(visibleScreen()); }, 8000);
        dismissPresented();
    }
    // The page must show its hot keywords and three history records.
    waitFor([shownPage] { return shownPage && !shownPage->hotKeyWordAry().isEmpty() && shownPage->searchRecordAry().size() == 3; }, 8000);
    GalleryInput::idle(900);
    stop(QStringLiteral("14t1-search-page"), QStringLiteral("The search page: hot keywords, hot trails and the history"),
        [shownPage] { return shownPage && shownPage->searchRecordAry().size() == 3; });
    if (shownPage && shownPage->searchBar()->searchTF()->becomeFirstResponder()) {
        GalleryInput::idle(400);
        stop(QStringLiteral("14t2-search-bar-editing"), QStringLiteral("The search bar while editing, with its cancel button"),
            [shownPage] { return shownPage && !shownPage->searchBar()->cancelBtn()->isHidden(); });
        // searchBarRest ends the editing before the results are opened.
        shownPage->searchBar()->searchBarRest();
    }

    // The results of one keyword, tab by tab.
    shownPage->searchDataByKeyWord(QStringLiteral("林知夏"));
    const auto results = [this] { return qobject_cast<SearchResultViewController*>(visibleScreen()); };
    const QStringList names{ QStringLiteral("14t3-results-news"), QStringLiteral("14t4-results-trails"), QStringLiteral("14t5-results-activities") };
    // Names are indexed by kind, not by visiting order. Kind 1, visited first, therefore takes the
    // second name in the list.
    for (int kind : { 1, 0, 2 }) {
        SearchResultViewController* screen = results();
        if (!screen)
            break;
        GalleryInput::tap(screen->searchResultView()->tabButton(kind));
        // A tab is loaded when its kind has rows. The stop then checks that the results screen's
        // current kind is that kind.
        waitFor([&] { return results() && results()->rowCount(kind) > 0; }, 8000);
        GalleryInput::idle(900);
        stop(names.at(kind), QStringLiteral("The search results: tab %1").arg(SearchResultView::tabTitles().at(kind)),
            [&] { return results() && results()->currentSearchTypew() == kind; });
    }
    // With the server out of reach, a first page fails: the no-network view behind the list.
    if (SearchResultViewController* screen = results()) {
        const QByteArray base = qgetenv("MIRELO_API_BASE");
        // Loopback port 9 plays the server out of reach. The base changes only for this refresh
        // and is restored once the failure shows, so later requests reach the demo server again.
        qputenv("MIRELO_API_BASE", "http://127.0.0.1:9/");
        screen->refreshPrepare();
        waitFor([&] { return results() && results()->noNetView() && !results()->noNetView()->isHidden(); }, 8000);
        qputenv("MIRELO_API_BASE", base);
        GalleryInput::idle(600);
        stop(QStringLiteral("14t6-results-no-network"), QStringLiteral("The search results without the server: the no-network view"),
            [&] { return results() && results()->noNetView() && !results()->noNetView()->isHidden(); });
    }
    // Dismissing the results returns to the search tab.
    dismissPresented();

    // The discover tab and its merchandise grid.
    tabs->setSelectedIndex(2);
    auto* discoverStack = qobject_cast<NavigationController*>(tabs->viewControllers().at(2));
    const QPointer<FindViewController> hub = discoverStack ? qobject_cast<FindViewController*>(discoverStack->viewControllers().value(0)) : nullptr;
    if (!hub)
        return;
    // The hub is loaded once its task count has come back.
    waitFor([hub] { return hub && !hub->gotTaskCount().isEmpty(); }, 8000);
    GalleryInput::idle(900);
    stop(QStringLiteral("14u1-discover"), QStringLiteral("The discover hub: entries, tasks and the recommended trail"),
        [hub] { return hub && !hub->gotTaskCount().isEmpty(); });
    // headViewClick takes a tile's tag, so this is the tile three places after the base tag.
    hub->headViewClick(FindViewController::kTileTagBase + 3);
    const auto grid = [this] { return qobject_cast<AroundVC*>(visibleScreen()); };
    waitFor([&] { return grid() && !grid()->dataArr().isEmpty(); }, 8000);
    GalleryInput::idle(1200);
    stop(QStringLiteral("14u2-merchandise"), QStringLiteral("The merchandise grid"), [&] { return grid() && !grid()->dataArr().isEmpty(); });
    // The discover stack is popped and the home tab is selected again, so later sections find the
    // home stack in front.
    discoverStack->popToRootViewControllerAnimated(false);
    tabs->setSelectedIndex(0);
}

void GalleryWalk::minePages()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    if (!LoginInfo::isLogin())
        logInDemoAccount();
    // The personal centre as the home bar's head button opens it.
    const QPointer<MyViewController> page = qobject_cast<MyViewController*>(Router::open(Route::to(Destination::Mine), stack));
    // The personal centre is ready once its name and points labels have text, within 15 seconds.
    waitFor([&] { return page && visibleScreen() == page && !page->myName()->text().isEmpty() && !page->scoreLab()->text().isEmpty(); }, 15000);
    GalleryInput::idle(900);
    stop(QStringLiteral("19a-mine-page"), QStringLiteral("The personal centre: head, name, points, counts and the menu"),
        [&] { return page && visibleScreen() == page; });
    if (!page)
        return;

    // The message centre, page by page: notices, conversations, comments.
    auto* centre = new MessageViewController;
    centre->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(centre, false);
    const QPointer<MessageViewController> messages(centre);
    const QStringList names{ QStringLiteral("19b-messages-notices"), QStringLiteral("19c-messages-conversations"),
        QStringLiteral("19d-messages-comments") };
    const QStringList captions{ QStringLiteral("The message centre: the notices"), QStringLiteral("The message centre: the conversations"),
        QStringLiteral("The message centre: the comments on the user's posts") };
    for (int i = 0; i < names.size(); ++i) {
        if (!messages || !messages->titleButton(i))
            break;
        GalleryInput::tap(messages->titleButton(i));
        // Each title button scrolls the pages sideways. Page i is shown when the horizontal offset
        // is i frame widths, within a point; with a width of 375, page 2 sits at 750.
        waitFor([&] { return messages && qAbs(messages->bgScrolView()->contentOffset().x() - i * messages->bgScrolView()->frameWidth()) < 1; }, 8000);
        // The long pause gives the page's data time to arrive, because the stop itself only checks
        // that the centre is the visible screen.
        GalleryInput::idle(1200);
        stop(names.at(i), captions.at(i), [&] { return messages && visibleScreen() == messages; });
    }

    // A private chat with a user, then the feedback chat with the operator.
    const QPointer<FeedbackViewController> chat
        = qobject_cast<FeedbackViewController*>(Router::open(Route::feedback(0, QStringLiteral("10002"), QStringLiteral("林知夏的粉丝")), stack));
    // The chat should have messages. Its stop checks only that the chat is in front, so a chat
    // still empty after the wait is pictured anyway.
    waitFor([&] { return chat && visibleScreen() == chat && !chat->chatArr().isEmpty(); }, 5000);
    GalleryInput::idle(900);
    stop(QStringLiteral("19e-private-chat"), QStringLiteral("A private chat: bubbles on both sides, date headers and the input bar"),
        [&] { return chat && visibleScreen() == chat; });
    const QPointer<FeedbackViewController> feedback = qobject_cast<FeedbackViewController*>(Router::open(Route::feedback(1), stack));
    waitFor([&] { return feedback && visibleScreen() == feedback && !feedback->chatArr().isEmpty(); }, 5000);
    GalleryInput::idle(900);
    stop(QStringLiteral("19f-feedback-chat"), QStringLiteral("Feedback: the user's messages and the operator's answers"),
        [&] { return feedback && visibleScreen() == feedback; });

    // The points tasks with the sign-in, as the discover hub's task row opens them.
    const QPointer<TaskListVC> tasks = qobject_cast<TaskListVC*>(Router::open(Route::to(Destination::TaskList), stack));
    waitFor([&] { return tasks && visibleScreen() == tasks && !tasks->dataArr().isEmpty(); }, 8000);
    GalleryInput::idle(1200);
    stop(QStringLiteral("19g-tasks"), QStringLiteral("The points tasks: total, sign-in and streak, the two groups and the footer"),
        [&] { return tasks && visibleScreen() == tasks; });
    if (tasks) {
        // The detail button opens the points log on the same stack.
        tasks->detailButtonClick();
        const auto log = [this] { return qobject_cast<ScoreDetailVC*>(visibleScreen()); };
        waitFor([&] { return log() && !log()->dataArr().isEmpty(); }, 8000);
        GalleryInput::idle(900);
        stop(QStringLiteral("19h-points-log"), QStringLiteral("The points log: totals over the entries, a section per day across the new year"),
            [&] { return log() && !log()->dataArr().isEmpty(); });
    }

    // Another user's page, as a comment's avatar opens it.
    const QPointer<FriendViewController> friendPage
        = qobject_cast<FriendViewController*>(Router::open(Route::friendPage(QStringLiteral("10002")), stack));
    waitFor([&] { return friendPage && visibleScreen() == friendPage && friendPage->hisModel(); }, 8000);
    GalleryInput::idle(900);
    stop(QStringLiteral("19i-friend-page"), QStringLiteral("Another user's page: head, name, follow and message buttons, counts and rows"),
        [&] { return friendPage && visibleScreen() == friendPage && friendPage->hisModel(); });

    // The user's own follows, then that user's fans, activities and collected trails.
    const QPointer<FocusAndFansVC> follows = qobject_cast<FocusAndFansVC*>(Router::open(Route::focusAndFans(0, 0), stack));
    waitFor([&] { return follows && visibleScreen() == follows && !follows->dataArr().isEmpty(); }, 8000);
    GalleryInput::idle(900);
    stop(QStringLiteral("19j-follows"), QStringLiteral("The users one follows, each with the follow toggle"),
        [&] { return follows && visibleScreen() == follows && !follows->dataArr().isEmpty(); });
    const QPointer<FocusAndFansVC> fans = qobject_cast<FocusAndFansVC*>(Router::open(Route::focusAndFans(1, 1, QStringLiteral("10002")), stack));
    waitFor([&] { return fans && visibleScreen() == fans && !fans->dataArr().isEmpty(); }, 8000);
    GalleryInput::idle(900);
    stop(QStringLiteral("19k-fans"), QStringLiteral("Another user's fans: one's own row has no toggle"),
        [&] { return fans && visibleScreen() == fans && !fans->dataArr().isEmpty(); });
    const QPointer<MyActivityViewController> activities
        = qobject_cast<MyActivityViewController*>(Router::open(Route::myActivity(1, QStringLiteral("10002")), stack));
    waitFor([&] { return activities && visibleScreen() == activities && !activities->joinDataArr().isEmpty(); }, 8000);
    GalleryInput::idle(900);
    stop(QStringLiteral("19l-joined-activities"), QStringLiteral("Another user's activities: the joined ones"),
        [&] { return activities && visibleScreen() == activities && !activities->joinDataArr().isEmpty(); });
    if (activities) {
        GalleryInput::tap(activities->tabButton(MyActivityViewController::Collected));
        // The Collected tab scrolls the pages sideways. An offset past 1 shows they moved off the
        // joined page.
        waitFor([&] { return activities && !activities->collectDataArr().isEmpty() && activities->bgScrollView()->contentOffset().x() > 1; }, 8000);
        GalleryInput::idle(900);
        stop(QStringLiteral("19m-collected-activities"), QStringLiteral("Another user's activities: the collected ones"),
            [&] { return activities && activities->bgScrollView()->contentOffset().x() > 1; });
    }
    const QPointer<MyStarTraceViewController> collectedTrails
        = qobject_cast<MyStarTraceViewController*>(Router::open(Route::myStarTrace(1, QStringLiteral("10002")), stack));
    waitFor([&] { return collectedTrails && visibleScreen() == collectedTrails && !collectedTrails->dataArr().isEmpty(); }, 8000);
    GalleryInput::idle(1200);
    stop(QStringLiteral("19n-collected-trails"), QStringLiteral("The star trails another user collected"),
        [&] { return collectedTrails && visibleScreen() == collectedTrails && !collectedTrails->dataArr().isEmpty(); });
    // One pop to the root removes every screen this section pushed.
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::accountPages()
{
    NavigationController* stack = homeStack();
    if (!stack)
        return;
    auto* editor = new EditViewController;
    editor->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(editor, false);
    stop(QStringLiteral("18e-profile-editor"), QStringLiteral("The profile editor with the session's values"),
        [this, editor] { return visibleScreen() == editor; });
    // The birthday popup is made directly. The stop waits until its appearing animation is over.
    editor->createDatePikerView();
    stop(QStringLiteral("18f-birthday-popup"), QStringLiteral("The birthday popup over the dimmed editor"),
        [editor] { return editor->datePikerView() && !Animation::isAnimating(editor->datePikerView()); });
    editor->datePikerDismiss();
    stack->popToRootViewControllerAnimated(false);

    auto* settings = new SetViewController;
    // The page is given a social account id before it is pushed.
    settings->setWeixinId(QStringLiteral("wx-gallery"));
    settings->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(settings, false);
    stop(QStringLiteral("18g-settings"), QStringLiteral("The settings page: phone, social accounts, rows and the logout button"),
        [this, settings] { return visibleScreen() == settings && settings->setTableView(); });
    // The phone row's button opens account security on the same stack.
    settings->linkPhoneBtnClick();
    stop(QStringLiteral("18h-account-security"), QStringLiteral("The account security: the bound phone and the password change"),
        [this] { return qobject_cast<BindingPhoneViewController*>(visibleScreen()) != nullptr; });
    auto* password = new ModifyPswViewController;
    password->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(password, false);
    stop(QStringLiteral("18i-password-change"), QStringLiteral("The password change"),
        [this] { return qobject_cast<ModifyPswViewController*>(visibleScreen()) != nullptr; });
    stack->popToRootViewControllerAnimated(false);
}

void GalleryWalk::laterRun()
{
    // The previous application is closed before the relaunch, so only one delegate lives at a
    // time.
    closeApplication();
    // Storage is not cleared this time, so this launch skips the guide.
    launch();
    // Taken before the run loop turns: the demo server answers within a moment.
    stop(
        QStringLiteral("18-launch-image"), QStringLiteral("A later run: the launch image while the advertisement loads"),
        [this] { return advertisement() && !advertisement()->skipBtn(); }, 3000, Picture::AtOnce);
    // The advertisement counts as shown once its skip button exists.
    stop(QStringLiteral("19-advertisement"), QStringLiteral("The advertisement with its countdown"),
        [this] { return advertisement() && advertisement()->skipBtn(); });
    // The skip button is tapped only when it exists. Otherwise the last stop can only be reached
    // once the advertisement has gone by itself.
    if (advertisement() && advertisement()->skipBtn())
        GalleryInput::tap(advertisement()->skipBtn());
    // The demo account stays logged in from the first run, so no login screen follows.
    stop(QStringLiteral("20-after-advertisement"), QStringLiteral("The advertisement skipped: the home tab"),
        [this] { return tabBar() && !tabBar()->advertisingImgView() && !m_delegate->window()->topPresentedViewController(); });
}

// ---- Helpers -------------------------------------------------------------------------------

bool GalleryWalk::stop(const QString& name, const QString& caption, const std::function<bool()>& reached, int timeoutMs, Picture when)
{
    // Every shot starts unreached, with no file, problem or cut labels.
    GalleryShot shot{ name, caption, {}, false, {}, {} };
    // The picture waits for what the caption names and for nothing else to be on its way.
    const bool atOnce = when == Picture::AtOnce;
    // Unless the picture is AtOnce, reaching the screen is not enough: unsettled must also report
    // nothing busy.
    const auto shown = [&] { return reached() && (atOnce || unsettled().isEmpty()); };
    // UntilReached waits without limit, so no stop fails in that mode. Otherwise the given timeout
    // applies, stretched by the load in waitFor.
    shot.reached = m_waits == Waits::UntilReached ? waitFor(shown, std::numeric_limits<int>::max()) : waitFor(shown, timeoutMs);
    if (!shot.reached) {
        // If the screen was reached but never settled, the reason from unsettled goes into the
        // problem. The time is given in seconds: a timeout of 8000 reads as 8 s.
        const QString busy = reached() ? unsettled() : QString();
        shot.problem = busy.isEmpty() ? QStringLiteral("the screen did not show within %1 s").arg(timeoutMs / 1000.0)
                                      : QStringLiteral("the screen did not settle within %1 s: %2").arg(timeoutMs / 1000.0).arg(busy);
        // Logs the session, the count of presented screens, the selected tab and the visible
        // screen, to show where the walk stood.
        qWarning() << "gallery: stop" << name << "login" << LoginInfo::isLogin() << "presented"
                   << (m_delegate && m_delegate->window() ? m_delegate->window()->presentedViewControllers().size() : -1) << "selected"
                   << (tabBar() ? tabBar()->selectedIndex() : -1) << "visible"
                   << (visibleScreen() ? visibleScreen()->metaObject()->className() : "none");
    }
    // Lets running animations settle before the picture.
    if (!atOnce)
        GalleryInput::idle(350);
    // Cut labels are checked only for reached stops.
    if (shot.reached)
        shot.cutLabels = LabelFitCheck::cutLabels();
    // A picture needs a folder and a living window. A failed save leaves the stop reached but
    // gives it a problem.
    if (shot.reached && !m_folder.isEmpty() && m_delegate && m_delegate->window()) {
        const QString file = QDir(m_folder).filePath(name + QStringLiteral(".png"));
        if (m_delegate->window()->grab().save(file))
            shot.file = file;
        else
            shot.problem = QStringLiteral("the picture could not be written");
    }
    // Every stop is recorded whatever its outcome, so the index lists failures too.
    m_shots << shot;
    return shot.reached;
}

QString GalleryWalk::unsettled() const
{
    Window* window = m_delegate ? m_delegate->window() : nullptr;
    if (!window)
        return {};
    // HUDs are searched for across all the application's widgets, not only the window. The first
    // visible one is reported, and a toast is reported with its text.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* hud = qobject_cast<ProgressHUD*>(widget); hud && hud->state() != ProgressHUD::State::Hidden)
            return hud->mode() == ProgressHUD::Mode::Text ? QStringLiteral("a toast: ") + hud->labelText() : QStringLiteral("a spinner");
    }
    for (RefreshComponent* refresh : window->findChildren<RefreshComponent*>()) {
        const RefreshComponent::State state = refresh->state();
        // A visible refresh component at rest is in Idle or NoMoreData. Any other state means it
        // is loading.
        if (refresh->isVisible() && state != RefreshComponent::State::Idle && state != RefreshComponent::State::NoMoreData)
            return QStringLiteral("a refresh header or footer at work");
    }
    // The slots image views and buttons load their pictures into.
    for (ImageView* view : window->findChildren<ImageView*>()) {
        // The loader is asked by the property key the view loads into: image, for image views.
        if (view->isVisible() && ImageLoader::isLoading(view, QStringLiteral("image")))
            return QStringLiteral("a picture loading");
    }
    for (Button* button : window->findChildren<Button*>()) {
        if (!button->isVisible())
            continue;
        // For each button state, both the image key and the background image key are asked, each
        // key followed by the state's number.
        for (int state : { Button::Normal, Button::Highlighted, Button::Disabled, Button::Selected }) {
            if (ImageLoader::isLoading(button, QStringLiteral("image.%1").arg(state))
                || ImageLoader::isLoading(button, QStringLiteral("backgroundImage.%1").arg(state)))
                return QStringLiteral("a button's picture loading");
        }
    }
    // An empty answer means nothing is busy.
    return {};
}

void GalleryWalk::launch()
{
    // Replaces any delegate already held and launches it with empty options.
    m_delegate = std::make_unique<AppDelegate>();
    m_delegate->didFinishLaunchingWithOptions({});
}

void GalleryWalk::closeApplication()
{
    // Visible alerts are dismissed by their cancel button, without animation, before the delegate
    // goes.
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    m_delegate.reset();
    // The short idle lets events queued by the teardown run.
    GalleryInput::idle(50);
}

void GalleryWalk::dismissPresented()
{
    Window* window = m_delegate ? m_delegate->window() : nullptr;
    // Bounded: with nobody logged in, the tab bar asks for the login screen again as it reappears.
    for (int round = 0; window && window->topPresentedViewController() && round < 4; ++round) {
        window->topPresentedViewController()->dismissViewController(false);
        GalleryInput::idle(50);
    }
}

void GalleryWalk::logInDemoAccount()
{
    // The demo server's account (README), typed into the login screen.
    if (!LoginPresenter::presentedLoginStack())
        LoginPresenter::presentLoginScreen();
    // The login screen is presented when none is, and its root is then taken.
    auto* stack = qobject_cast<NavigationController*>(LoginPresenter::presentedLoginStack());
    auto* login = stack ? qobject_cast<LoginViewController*>(stack->viewControllers().value(0)) : nullptr;
    // Waits up to eight seconds for the login view to show. If it does not, nothing is typed.
    if (!login || !waitFor([login] { return login->loginView() && login->loginView()->isVisible(); }, 8000))
        return;
    login->loginView()->phoneTF()->setText(QStringLiteral("13800138000"));
    login->loginView()->pswTF()->setText(QStringLiteral("mirelo123"));
    // The picture of the typed details is taken before the tap.
    stop(QStringLiteral("04i-login-demo-account"), QStringLiteral("The demo account typed into the login screen"),
        [login] { return login->loginView()->isVisible(); });
    GalleryInput::tap(login->loginView()->okBtn());
    // The demo account follows stars: the login ends at once.
    if (!waitFor([] { return LoginInfo::isLogin() && !LoginPresenter::presentedLoginStack(); }, 8000))
        qWarning() << "gallery: the demo login did not end";
    // A pause after the login, so the next section starts with the screens at rest.
    GalleryInput::idle(400);
}

MyCustomTabBarController* GalleryWalk::tabBar() const
{
    if (!m_delegate || !m_delegate->window())
        return nullptr;
    // The tab bar is the window's root controller. The guide, the advertisement and the home stack
    // are all reached through it.
    return qobject_cast<MyCustomTabBarController*>(m_delegate->window()->rootViewController());
}

GuideView* GalleryWalk::guide() const { return tabBar() ? tabBar()->guideView() : nullptr; }

LaunchAdvertisementView* GalleryWalk::advertisement() const { return tabBar() ? tabBar()->advertisingImgView() : nullptr; }

NavigationController* GalleryWalk::homeStack() const
{
    MyCustomTabBarController* tabs = tabBar();
    if (!tabs || tabs->viewControllers().isEmpty())
        return nullptr;
    // The first tab's controller is taken as the home stack.
    return qobject_cast<NavigationController*>(tabs->viewControllers().first());
}

ViewController* GalleryWalk::visibleScreen() const
{
    // The delegate's top navigation controller, presented or not, gives the screen in front.
    NavigationController* stack = m_delegate ? m_delegate->getTopNavViewController() : nullptr;
    return stack ? stack->visibleViewController() : nullptr;
}
