#include "core/app/MyCustomTabBarController.h"

#include "core/app/AppDelegate.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/RecommendationRoute.h"
#include "core/navigation/Router.h"
#include "core/navigation/ScreenRegistry.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "platform/foundation/JsonText.h"
#include "core/style/Palette.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/PageControl.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QJsonObject>
#include <cmath>

namespace {

constexpr int kFirstItemTag = 1000;
constexpr double kMiddleItemWidth = 41;
constexpr int kGuidePages = 3;
constexpr int kFirstGuidePageTag = 100;
constexpr qint64 kAdvertSeconds = 5;
const QString kAdvertisementRequest = QStringLiteral("advertisement");

const QColor kOrange = Palette::kAccent;
const QColor kItemTitleColor = Palette::kTabTitle;
const QColor kItemSelectedTitleColor = Palette::kTabSelectedTitle;

// Room under the guide's page control and under its enter button, by the screen's height: the
// pictures of each phone size leave their own.
double pageControlGap(double screenHeight)
{
    const int height = int(std::lround(screenHeight));
    switch (height) {
    case 480: return 20;
    case 568: return 34;
    case 667: return 40;
    case 736: return 45;
    default: return 0;
    }
}

double enterButtonGap(double screenHeight)
{
    const int height = int(std::lround(screenHeight));
    switch (height) {
    case 480: return 40;
    case 568: return 66;
    case 667: return 73;
    case 736: return 82;
    default: return 0;
    }
}

// A tab button: its icon 5 points below the top and its title 5 points above the bottom, both
// centred (insets in the button's side-by-side layout: each takes back the room of the other).
void placeIconAboveTitle(Button* button)
{
    button->setImageEdgeInsets({});
    button->setTitleEdgeInsets({});
    const QSizeF icon = button->imageRect().size();
    const QSizeF title = button->titleRect().size();
    const qreal height = button->frameHeight();
    button->setImageEdgeInsets(EdgeInsets(5, 0, height - 5 - icon.height(), -title.width()));
    if (!title.isEmpty())
        button->setTitleEdgeInsets(EdgeInsets(height - 5 - title.height(), -icon.width(), 5, 0));
}

} // namespace

MyCustomTabBarController::MyCustomTabBarController(QObject* parent)
    : TabBarController(parent)
{
    connect(this, &TabBarController::selectedIndexChanged, this, [this](int index) {
        // Keeps the buttons true to the tab shown, whoever changed it.
        for (const QPointer<Button>& button : std::as_const(m_itemButtons)) {
            if (!button)
                continue;
            const bool selected = button->tag() - kFirstItemTag == index;
            button->setSelected(selected);
            if (selected)
                m_tagBtn = button;
        }
    });
}

MyCustomTabBarController::~MyCustomTabBarController() = default;

const QList<Destination>& MyCustomTabBarController::tabDestinations()
{
    static const QList<Destination> tabs = {Destination::Home, Destination::Search, Destination::Discover};
    return tabs;
}

QString MyCustomTabBarController::firstRunFlagKey()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(MIRELO_VERSION) : version;
}

bool MyCustomTabBarController::hasSeenGuide()
{
    // Its presence, whatever its value, means the guide of this version was seen.
    return UserDefaults::standard().contains(firstRunFlagKey());
}

QString MyCustomTabBarController::guideImageName(int page)
{
    return QString::asprintf("MireloGuide_0%d_%.0fx%.0f.png", page, Screen::width(), Screen::height());
}

QString MyCustomTabBarController::launchImageName()
{
    return QString::asprintf("%.0fx%.0f", Screen::width() * Screen::scale(), Screen::height() * Screen::scale());
}

void MyCustomTabBarController::setTimeScale(double scale)
{
    m_timeScale = std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

BaseNavigationController* MyCustomTabBarController::viewControllerWithName(Destination destination,
                                                                           const QString& tabBarItemTitle,
                                                                           const QString& tabBarItemImgName,
                                                                           const QString& tabBarItemSelectedImgName)
{
    Q_UNUSED(tabBarItemImgName)
    Q_UNUSED(tabBarItemSelectedImgName)
    ViewController* root = ScreenRegistry::makeScreen(Route::to(destination));
    if (!root) {
        // Logged by the registry; the tab stays usable, empty.
        root = new ViewController;
        root->setObjectName(destinationName(destination));
    }
    if (!tabBarItemTitle.isEmpty())
        root->setTitle(tabBarItemTitle);
    auto* navigation = new BaseNavigationController(root);
    navigation->navigationBar()->setTranslucent(false);
    navigation->navigationBar()->setShadowHidden(true);
    return navigation;
}

void MyCustomTabBarController::setNavBarBackground()
{
    NavigationBar::setDefaultBackgroundImage(ImageLibrary::imageNamed(QStringLiteral("NavBar.png")));
}

void MyCustomTabBarController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    view()->setBackgroundColor(Palette::kPageBackground);

    auto* barBackground = new ImageView(tabBar()->bounds(), tabBar());
    barBackground->setObjectName(QStringLiteral("tabBarBackground"));
    barBackground->setImage(ImageLibrary::named(QStringLiteral("tabbar_bg.png")));
    barBackground->lower();
    tabBar()->setBackgroundColor(Qt::transparent);
    tabBar()->installEventFilter(this);

    QList<ViewController*> tabs;
    for (Destination destination : tabDestinations())
        tabs << viewControllerWithName(destination, QString(), QString(), QString());
    setViewControllers(tabs);

    setNavBarBackground();

    struct ItemLook
    {
        const char* image;
        const char* selectedImage;
        const char* title;
    };
    static const ItemLook looks[] = {
        {"tabbar_icon_home.png", "tabbar_icon_home_selected.png", "首页"},
        {"tabbar_icon_search_selected.png", "tabbar_icon_search_selected.png", ""},
        {"tabbar_icon_find.png", "tabbar_icon_find_selected.png", "发现"},
    };
    for (int i = 0; i < 3; ++i) {
        auto* button = new Button(tabBar());
        button->setObjectName(QStringLiteral("tabItemButton%1").arg(i));
        button->setTag(kFirstItemTag + i);
        button->setBackgroundColor(Qt::transparent);
        button->setImage(ImageLibrary::named(QString::fromLatin1(looks[i].image)), Button::Normal);
        button->setImage(ImageLibrary::named(QString::fromLatin1(looks[i].selectedImage)), Button::Selected);
        if (*looks[i].title) {
            button->setTitle(QString::fromUtf8(looks[i].title));
            button->setTitleFontSize(12);
            button->setTitleColor(kItemTitleColor, Button::Normal);
            button->setTitleColor(kItemSelectedTitleColor, Button::Selected);
        }
        button->setAdjustsImageWhenHighlighted(false);
        button->onTouchUpInside([this](Button* tapped) { itemBtnClick(tapped); });
        m_itemButtons << button;
    }
    layoutItemButtons();
    itemBtnClick(m_itemButtons.value(0));

    loadGuideView();
    loadAdvertisingView();
}

void MyCustomTabBarController::viewDidAppear(bool animated)
{
    TabBarController::viewDidAppear(animated);
    if (hasSeenGuide())
        LoginInfo::isNeedLogin();
}

bool MyCustomTabBarController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == tabBar())
        layoutItemButtons();
    return TabBarController::eventFilter(watched, event);
}

void MyCustomTabBarController::layoutItemButtons()
{
    View* bar = tabBar();
    if (auto* background = bar->findChild<ImageView*>(QStringLiteral("tabBarBackground"), Qt::FindDirectChildrenOnly))
        background->setFrame(bar->bounds());
    const qreal width = bar->frameWidth();
    const qreal height = tabBarHeight;
    const qreal outer = (width - kMiddleItemWidth) / 2;
    qreal x = 0;
    for (int i = 0; i < m_itemButtons.size(); ++i) {
        Button* button = m_itemButtons.at(i);
        if (!button)
            continue;
        const qreal buttonWidth = i == 1 ? kMiddleItemWidth : outer;
        button->setFrame(QRectF(x, 0, buttonWidth, height));
        if (!button->title().isEmpty())
            placeIconAboveTitle(button);
        x += buttonWidth;
    }
}

QList<Button*> MyCustomTabBarController::itemButtons() const
{
    QList<Button*> buttons;
    for (const QPointer<Button>& button : m_itemButtons) {
        if (button)
            buttons << button.data();
    }
    return buttons;
}

void MyCustomTabBarController::itemBtnClick(Button* button)
{
    if (!button || button == m_tagBtn)
        return;
    setSelectedIndex(button->tag() - kFirstItemTag);
    if (m_tagBtn)
        m_tagBtn->setSelected(false);
    button->setSelected(true);
    m_tagBtn = button;
}

// Guide pages

void MyCustomTabBarController::loadGuideView()
{
    if (hasSeenGuide() || m_guideScrollView)
        return;
    const double width = Screen::width();
    const double height = Screen::height();

    auto* scrollView = new ScrollView(QRectF(0, 0, width, height), view());
    scrollView->setObjectName(QStringLiteral("guideScrollView"));
    scrollView->setBackgroundColor(Qt::transparent);
    scrollView->setPagingEnabled(true);
    scrollView->setBounces(false);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setContentSize(QSizeF(kGuidePages * width, height));
    scrollView->setDelegate(this);
    m_guideScrollView = scrollView;

    ImageView* lastPage = nullptr;
    for (int page = 0; page < kGuidePages; ++page) {
        auto* imageView = new ImageView(QRectF(page * width, 0, width, height));
        imageView->setImage(ImageLibrary::named(guideImageName(page + 1)));
        imageView->setTag(kFirstGuidePageTag + page);
        imageView->setUserInteractionEnabled(true);
        imageView->setBackgroundColor(Qt::transparent);
        scrollView->addSubview(imageView);
        lastPage = imageView;
    }

    auto* control = new PageControl(QRectF(width / 2 - 50, height - 10 - pageControlGap(height), 100, 10), view());
    control->setObjectName(QStringLiteral("guidePageControl"));
    control->setPageIndicatorTintColor(Palette::kAccentLight);
    control->setCurrentPageIndicatorTintColor(kOrange);
    control->setNumberOfPages(kGuidePages);
    control->setCurrentPage(0);
    control->onValueChanged([this](PageControl* changed) { pageChanged(changed); });
    m_pageControl = control;

    auto* enter = new Button(QRectF((width - 133) / 2, lastPage->frameHeight() - 39 - enterButtonGap(height), 133, 36), lastPage);
    enter->setObjectName(QStringLiteral("guideEnterButton"));
    enter->setBackgroundColor(kOrange);
    enter->setCornerRadius(18);
    enter->setClipsToBounds(true);
    enter->setTitle(QStringLiteral("开启2.0全新体验"));
    enter->setTitleColor(Palette::kTextOnAccent);
    enter->setTitleFontSize(14);
    enter->onTouchUpInside([this](Button* tapped) { pressEnterButton(tapped); });
    m_enterButton = enter;

    scrollView->show();
    control->show();
    scrollView->raise();
    control->raise();
}

void MyCustomTabBarController::pageChanged(PageControl* control)
{
    if (!control || !m_guideScrollView)
        return;
    m_guideScrollView->setContentOffset(QPointF(control->currentPage() * m_guideScrollView->frameWidth(), 0), true);
}

void MyCustomTabBarController::scrollViewDidScroll(ScrollView* scrollView)
{
    if (scrollView != m_guideScrollView || !m_pageControl)
        return;
    const double width = scrollView->frameWidth();
    if (width <= 0)
        return;
    const double offset = std::trunc(scrollView->contentOffset().x() + width / 2);
    m_pageControl->setCurrentPage(int(std::trunc(offset / width)));
}

void MyCustomTabBarController::pressEnterButton(Button* button)
{
    Q_UNUSED(button)
    if (m_guideLeaving || !m_guideScrollView)
        return;
    m_guideLeaving = true;
    UserDefaults::standard().setBool(true, firstRunFlagKey());
    UserDefaults::standard().synchronize();

    auto* lastPage = qobject_cast<View*>(m_guideScrollView->contentView()->viewWithTag(kFirstGuidePageTag + kGuidePages - 1));
    QPointer<MyCustomTabBarController> self(this);
    auto leave = [self](bool finished) {
        Q_UNUSED(finished)
        // Whether or not the animation ran to its end: a guide left in place, even transparent,
        // would sit over the whole window and take every touch.
        if (!self)
            return;
        self->removeGuideView();
        LoginInfo::isNeedLogin();
    };
    if (!lastPage) {
        leave(true);
        return;
    }
    Animation::animate(
        seconds(1.0),
        [lastPage] {
            lastPage->setAlpha(0);
            lastPage->setTransform(QTransform::fromScale(2, 2));
        },
        leave);
}

void MyCustomTabBarController::removeGuideView()
{
    if (m_pageControl)
        m_pageControl->removeFromSuperview();
    if (m_guideScrollView)
        m_guideScrollView->removeFromSuperview();
    m_pageControl = nullptr;
    m_guideScrollView = nullptr;
    m_enterButton = nullptr;
}

// Launch advertisement

void MyCustomTabBarController::loadAdvertisingView()
{
    if (!hasSeenGuide() || m_advertisingImgView)
        return;
    m_advertisementClosing = false;
    auto* imageView = new ImageView(QRectF(QPointF(0, 0), Screen::size()), view());
    imageView->setObjectName(QStringLiteral("advertisingImgView"));
    imageView->setBackgroundColor(Qt::transparent);
    imageView->setUserInteractionEnabled(true);
    imageView->setImage(ImageLibrary::named(launchImageName()));
    m_advertisingImgView = imageView;

    auto* tapArea = new Button(imageView->bounds(), imageView);
    tapArea->setObjectName(QStringLiteral("advertisingButton"));
    tapArea->setBackgroundColor(Qt::transparent);
    tapArea->onTouchUpInside([this](Button* tapped) { advertisingBtnClick(tapped); });
    imageView->show();
    imageView->raise();

    m_advertDuration = kAdvertSeconds;
    startAdvertTimer();

    const RequestTicket advertisement = m_requests.renew(kAdvertisementRequest);
    advertisement.keep(NetworkManager::getRequestForRecommendPositionWithPositionID(
        QStringLiteral("0"),
        advertisement.guard([this](const ApiReply& reply) { recommendationArrived(reply); }),
        // A cancelled request belongs to an advertisement that is going already.
        advertisement.guardFailure([this](const HttpError&) { removeAdvertisingView(); })));
}

void MyCustomTabBarController::recommendationArrived(const ApiReply& reply)
{
    // No reply at all (an ended session) is no answer: the countdown closes the advertisement.
    if (reply.isSessionExpired() || !m_advertisingImgView || m_advertisementClosing)
        return;
    if (reply.code() != 0) {
        removeAdvertisingView();
        return;
    }
    m_adImgModel = RecommendModel::instanceFromDict(reply.data());
    const QString address = m_adImgModel->currentAdImgModel ? m_adImgModel->currentAdImgModel->imgURL : QString();
    if (address.isEmpty()) {
        removeAdvertisingView();
        return;
    }
    QPointer<MyCustomTabBarController> self(this);
    m_advertisingImgView->setImageWithURL(address, ImageLibrary::imageNamed(launchImageName()),
                                          [self](const QImage& image, bool, const QString&) {
                                              if (self && !image.isNull() && self->m_advertisingImgView
                                                  && !self->m_advertisementClosing)
                                                  self->createSkipBtn();
                                          });
}

void MyCustomTabBarController::startAdvertTimer()
{
    stopAdvertTimer();
    m_advertTimer = Timer::scheduledTimer(this, seconds(1.0), true, [this](Timer* timer) { advertisingTimerFire(timer); });
}

void MyCustomTabBarController::stopAdvertTimer()
{
    if (m_advertTimer)
        m_advertTimer->invalidate();
    m_advertTimer = nullptr;
}

void MyCustomTabBarController::createSkipBtn()
{
    if (!m_advertisingImgView || m_skipBtn)
        return;
    stopAdvertTimer();
    auto* skip = new Button(QRectF(m_advertisingImgView->frameWidth() - 90, 20, 80, 30), m_advertisingImgView);
    skip->setObjectName(QStringLiteral("skipButton"));
    skip->setBackgroundColor(Palette::kButtonOnPicture);
    skip->setAlpha(0.8);
    skip->setCornerRadius(6);
    skip->setClipsToBounds(true);
    skip->setTitle(QStringLiteral("5s跳过广告"));
    skip->setTitleFontSize(12);
    skip->setTitleColor(kOrange);
    skip->onTouchUpInside([this](Button* tapped) { skipBtnClick(tapped); });
    skip->show();
    m_skipBtn = skip;
    m_advertDuration = kAdvertSeconds;
    startAdvertTimer();
}

void MyCustomTabBarController::advertisingTimerFire(Timer* timer)
{
    Q_UNUSED(timer)
    --m_advertDuration;
    if (m_skipBtn)
        m_skipBtn->setTitle(QString::asprintf("%llds跳过广告", static_cast<long long>(m_advertDuration)));
    if (m_advertDuration <= 0)
        removeAdvertisingView();
}

void MyCustomTabBarController::skipBtnClick(Button* button)
{
    Q_UNUSED(button)
    removeAdvertisingView();
}

void MyCustomTabBarController::removeAdvertisingView()
{
    stopAdvertTimer();
    if (!m_advertisingImgView || m_advertisementClosing)
        return;
    m_advertisementClosing = true;
    m_requests.cancel(kAdvertisementRequest);
    // A picture still on its way is no longer wanted.
    ImageLoader::cancel(m_advertisingImgView, QStringLiteral("image"));

    QPointer<MyCustomTabBarController> self(this);
    QPointer<ImageView> advert = m_advertisingImgView;
    auto gone = [self, advert](bool finished) {
        Q_UNUSED(finished)
        // Interrupted or not, the advertisement goes: left in place, even transparent, it would
        // cover the window and take every touch.
        if (advert)
            advert->removeFromSuperview();
        if (!self)
            return;
        if (self->m_advertisingImgView == advert)
            self->m_advertisingImgView = nullptr;
        self->m_skipBtn = nullptr;
        self->m_advertisementClosing = false;
        LoginInfo::isNeedLogin();
    };
    Animation::animate(
        seconds(0.5),
        [advert] {
            advert->setTransform(QTransform::fromScale(2, 2));
            advert->setAlpha(0);
        },
        gone);
}

void MyCustomTabBarController::advertisingBtnClick(Button* button)
{
    Q_UNUSED(button)
    if (!m_adImgModel || m_adImgModel->relevanceType.isEmpty())
        return;
    const RecommendModel model = *m_adImgModel;
    removeAdvertisingView();
    openAdvertisementTarget(model);
}

void MyCustomTabBarController::openAdvertisementTarget(const RecommendModel& model)
{
    if (const std::optional<Route> route = RecommendationRoute::of(model, RecommendationRoute::Place::LaunchAdvertisement))
        Router::open(*route);
}
