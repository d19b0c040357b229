#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include "account/AccountScreens.h"
#include "core/app/AppDelegate.h"
#include "core/app/CoreScreens.h"
#include "core/app/MyCustomTabBarController.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/session/LoginPresenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/images/ImageLibrary.h"
#include "core/navigation/ScreenRegistry.h"
#include "support/ApiTestFixture.h"
#include "support/RoutePrinter.h"
#include "support/RowName.h"
#include "support/ScopedScreenFactory.h"

namespace {

// One second of the advertisement lasts this long in the tests: five seconds are 200 ms.
constexpr double kTimeScale = 0.04;
constexpr int kTickMs = 40;

QByteArray pngBytes()
{
    QImage image(64, 112, QImage::Format_RGB32);
    image.fill(QColor(255, 78, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A stand-in for a screen of another area, named after its destination; it keeps the routes it
// was made for.
ScreenRegistry::Factory standIn(Destination destination, QList<Route>* made = nullptr)
{
    return [destination, made](const Route& route) {
        if (made)
            *made << route;
        auto* screen = new ViewController;
        screen->setObjectName(destinationName(destination));
        return screen;
    };
}

bool recommendationRequestInFlight()
{
    const auto replies = NetworkManager::sharedHttpManager()->networkAccessManager()->findChildren<QNetworkReply*>();
    return std::any_of(replies.cbegin(), replies.cend(), [](QNetworkReply* reply) {
        return reply->url().path().contains(QLatin1String("/QueryRecToApp/")) && reply->isRunning();
    });
}

// The root tab bar in the application's window, as the start-up sequence installs it. The tab
// roots are stand-ins: their areas are not part of this program.
class TabBarTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        registerAccountScreens();
        registerCoreScreens();
        Screen::setSize(Screen::defaultWidth, Screen::defaultHeight);
    }

    void TearDown() override
    {
        close();
        Screen::setSize(Screen::defaultWidth, Screen::defaultHeight);
        ApiTestFixture::TearDown();
    }

    // Starts the application: a first run of this version, or a later one.
    MyCustomTabBarController* launch(bool seenGuide)
    {
        close();
        if (seenGuide)
            UserDefaults::standard().setBool(true, MyCustomTabBarController::firstRunFlagKey());
        delegate = std::make_unique<AppDelegate>();
        window = new Window;
        delegate->setWindow(window);
        tabs = new MyCustomTabBarController;
        tabs->setTimeScale(timeScale);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        return tabs;
    }

    void close()
    {
        delete window.data();
        delegate.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An advertisement record whose picture (for a 667-point screen) is at `imagePath`.
    void scriptAdvertisement(const QString& imagePath, const QString& relevanceType = QStringLiteral("5"),
                             const QString& relevanceUrl = {})
    {
        const QJsonObject picture{{"url", server.baseUrl() + imagePath}, {"type", 1}, {"width", 640}, {"height", 1136}};
        const QJsonObject record{{"id", "9"},           {"title", "Summer tour"},       {"image", ""},
                                 {"relevanceType", relevanceType}, {"relevanceId", "77"}, {"relevanceUrl", relevanceUrl},
                                 {"adImageList", QJsonArray{picture}}};
        server.setEnvelope(QStringLiteral("QueryRecToApp"), 0, record);
    }

    // A picture path no earlier test has loaded (the image caches would answer it at once).
    QString freshImagePath()
    {
        static int serial = 0;
        return QStringLiteral("img/advert-%1-%2.png").arg(QCoreApplication::applicationPid()).arg(++serial);
    }

    bool waitUntilAdvertisementGone(int timeoutMs = 3000)
    {
        return QTest::qWaitFor([&] { return tabs && !tabs->advertisingImgView(); }, timeoutMs);
    }
    bool loginShown() const { return LoginPresenter::presentedLoginStack() != nullptr; }

    // The widget a finger at `point` of the window lands on.
    QWidget* touched(const QPointF& point) const { return window->childAt(point.toPoint()); }

    double timeScale = kTimeScale;
    ScopedScreenFactory home{Destination::Home, standIn(Destination::Home)};
    ScopedScreenFactory search{Destination::Search, standIn(Destination::Search)};
    ScopedScreenFactory discover{Destination::Discover, standIn(Destination::Discover)};
    std::unique_ptr<AppDelegate> delegate;
    QPointer<Window> window;
    QPointer<MyCustomTabBarController> tabs;
};

void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

} // namespace

TEST_F(TabBarTest, ThreeTabsEachInItsOwnStackUnderOurOwnButtons)
{
    launch(true);
    ASSERT_EQ(tabs->viewControllers().size(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* stack = qobject_cast<BaseNavigationController*>(tabs->viewControllers().at(i));
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->viewControllers().value(0)->objectName(), destinationName(MyCustomTabBarController::tabDestinations().at(i)));
        EXPECT_FALSE(stack->navigationBar()->isTranslucent());
        EXPECT_TRUE(stack->navigationBar()->isShadowHidden());
    }
    // Every bar of the application, those of stacks made later included, shows the brand's bar.
    EXPECT_EQ(NavigationBar::defaultBackgroundImage(), ImageLibrary::imageNamed(QStringLiteral("NavBar.png")));

    const QList<Button*> buttons = tabs->itemButtons();
    ASSERT_EQ(buttons.size(), 3);
    const QRectF frames[] = {{0, 0, 167, 49}, {167, 0, 41, 49}, {208, 0, 167, 49}};
    const char* titles[] = {"首页", "", "发现"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->frame(), frames[i]);
        EXPECT_EQ(buttons[i]->tag(), 1000 + i);
        EXPECT_EQ(buttons[i]->title(), QString::fromUtf8(titles[i]));
        EXPECT_FALSE(buttons[i]->image(Button::Normal).isNull());
        EXPECT_FALSE(buttons[i]->image(Button::Selected).isNull());
    }
    for (Button* titled : {buttons[0], buttons[2]}) {
        const QRectF image = titled->imageRect();
        const QRectF title = titled->titleRect();
        EXPECT_DOUBLE_EQ(image.top(), 5);
        EXPECT_DOUBLE_EQ(image.center().x(), titled->frameWidth() / 2);
        EXPECT_DOUBLE_EQ(title.bottom(), 49 - 5);
        EXPECT_DOUBLE_EQ(title.center().x(), titled->frameWidth() / 2);
        EXPECT_EQ(titled->titleColor(Button::Normal), QColor(156, 156, 156));
        EXPECT_EQ(titled->titleColor(Button::Selected), QColor(253, 179, 0));
    }
}

TEST_F(TabBarTest, TabButtonsSelectTheirTabAndTheSelectedOneAgainChangesNothing)
{
    launch(true);
    ASSERT_TRUE(waitUntilAdvertisementGone());
    const QList<Button*> buttons = tabs->itemButtons();
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(tabs->tagBtn(), buttons[0]);
    EXPECT_TRUE(buttons[0]->isSelected());

    QSignalSpy changes(tabs.data(), &TabBarController::selectedIndexChanged);
    tap(buttons[2]);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_TRUE(buttons[2]->isSelected());
    EXPECT_FALSE(buttons[0]->isSelected());
    EXPECT_EQ(tabs->tagBtn(), buttons[2]);

    tap(buttons[2]);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_TRUE(buttons[2]->isSelected());
    EXPECT_EQ(changes.count(), 1);

    // The search button shows the same icon whether selected or not.
    const qint64 searchIcon = buttons[1]->currentImage().cacheKey();
    tap(buttons[1]);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_TRUE(buttons[1]->isSelected());
    EXPECT_FALSE(buttons[2]->isSelected());
    EXPECT_EQ(buttons[1]->currentImage().cacheKey(), searchIcon);
}

TEST_F(TabBarTest, FirstRunShowsTheGuideAndNoAdvertisement)
{
    launch(false);
    ASSERT_NE(tabs->guideScrollView(), nullptr);
    EXPECT_EQ(tabs->advertisingImgView(), nullptr);
    EXPECT_EQ(tabs->guideScrollView()->contentSize(), QSizeF(3 * 375, 667));
    for (int page = 0; page < 3; ++page) {
        auto* image = qobject_cast<ImageView*>(tabs->guideScrollView()->contentView()->viewWithTag(100 + page));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->frame(), QRectF(page * 375, 0, 375, 667));
        EXPECT_FALSE(image->image().isNull()) << MyCustomTabBarController::guideImageName(page + 1).toStdString();
    }
    // The guide lies over everything, the tab bar included.
    EXPECT_TRUE(tabs->guideScrollView()->isAncestorOf(touched(QPointF(187, 640))));
    // The advertisement would have asked for its record as the screen loaded.
    EXPECT_FALSE(recommendationRequestInFlight());
    EXPECT_EQ(server.requestCount(QStringLiteral("QueryRecToApp")), 0);
    EXPECT_FALSE(loginShown()) << "no login before the guide is left";
}

TEST_F(TabBarTest, GuideControlsSitByTheScreenHeight)
{
    const struct
    {
        double width;
        double height;
        double pageControlTop;
        double enterTop;
    } cases[] = {
        {375, 667, 617, 555}, {320, 480, 450, 401}, {320, 568, 524, 463}, {414, 736, 681, 615}, {375, 812, 802, 773},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        close();
        UserDefaults::standard().clearForTesting();
        Screen::setSize(c.width, c.height);
        launch(false);
        ASSERT_NE(tabs->pageControl(), nullptr);
        EXPECT_EQ(tabs->pageControl()->frame(), QRectF(c.width / 2 - 50, c.pageControlTop, 100, 10));
        EXPECT_EQ(tabs->enterButton()->frame(), QRectF((c.width - 133) / 2, c.enterTop, 133, 36));
        EXPECT_EQ(tabs->enterButton()->title(), QStringLiteral("开启2.0全新体验"));
        // Every phone size has its guide pictures.
        EXPECT_TRUE(ImageLibrary::exists(MyCustomTabBarController::guideImageName(3)));
    }
}

TEST_F(TabBarTest, PageControlAndScrollingFollowEachOther)
{
    launch(false);
    ScrollView* scroll = tabs->guideScrollView();
    PageControl* dots = tabs->pageControl();
    scroll->setContentOffset(QPointF(375 * 1.6, 0));
    EXPECT_EQ(dots->currentPage(), 2);
    scroll->setContentOffset(QPointF(375 * 1.4, 0));
    EXPECT_EQ(dots->currentPage(), 1);

    // A tap left of the current dot goes a page back, and the guide scrolls there.
    QTest::mouseClick(dots, Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->contentOffset() == QPointF(0, 0); }, 3000));
    EXPECT_EQ(dots->currentPage(), 0);
}

TEST_F(TabBarTest, EnteringStoresTheFlagAndAsksForALoginWhenTheGuideHasGone)
{
    launch(false);
    tabs->guideScrollView()->setContentOffset(QPointF(2 * 375, 0));
    tap(tabs->enterButton());
    EXPECT_TRUE(UserDefaults::standard().contains(MyCustomTabBarController::firstRunFlagKey()));
    UserDefaults::reloadForTesting();
    EXPECT_TRUE(UserDefaults::standard().boolForKey(MyCustomTabBarController::firstRunFlagKey())) << "written through";
    EXPECT_NE(tabs->guideScrollView(), nullptr) << "the page zooms away first";
    EXPECT_FALSE(loginShown());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !tabs->guideScrollView(); }, 3000));
    EXPECT_EQ(tabs->pageControl(), nullptr);
    EXPECT_TRUE(loginShown());

    // The next launch of the same version shows the advertisement instead; a new version shows
    // its guide again.
    launch(false);
    EXPECT_EQ(tabs->guideScrollView(), nullptr);
    EXPECT_NE(tabs->advertisingImgView(), nullptr);
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.0"));
    launch(false);
    QCoreApplication::setApplicationVersion(version);
    EXPECT_NE(tabs->guideScrollView(), nullptr);
    EXPECT_EQ(tabs->advertisingImgView(), nullptr);
}

TEST_F(TabBarTest, AnInterruptedExitLeavesNothingOverTheWindow)
{
    // Cut short by stopping the animation, or by the page going while it runs.
    const struct
    {
        const char* name;
        bool advertisement;
        std::function<void(View*)> interrupt;
    } cases[] = {
        {"guide, stopped", false, [](View* v) { Animation::stopAnimations(v); }},
        {"guide, page destroyed", false, [](View* v) { delete v; }},
        {"advertisement, stopped", true, [](View* v) { Animation::stopAnimations(v); }},
        {"advertisement, hidden", true, [](View* v) { v->hide(); Animation::stopAnimations(v); }},
        {"advertisement, destroyed", true, [](View* v) { delete v; }},
    };
    timeScale = 10; // exits that would take far longer than the test
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::standard().clearForTesting();
        // Logged in at launch, so that no login screen shows yet; logged out while leaving.
        logIn();
        launch(c.advertisement);
        LoginInfo::exitLogin();
        ASSERT_FALSE(loginShown());
        QPointer<View> leaving;
        if (c.advertisement) {
            server.setEnvelope(QStringLiteral("QueryRecToApp"), 0, QJsonObject{});
            leaving = tabs->advertisingImgView();
            tabs->removeAdvertisingView();
        } else {
            leaving = qobject_cast<View*>(tabs->guideScrollView()->contentView()->viewWithTag(102));
            tabs->pressEnterButton(tabs->enterButton());
        }
        ASSERT_TRUE(leaving);
        ASSERT_TRUE(Animation::isAnimating(leaving));
        c.interrupt(leaving);
        ASSERT_TRUE(QTest::qWaitFor([&] { return loginShown(); }, 2000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(tabs->guideScrollView(), nullptr);
        EXPECT_EQ(tabs->advertisingImgView(), nullptr);
        // Below the login screen, the tab bar takes touches again.
        logIn();
        LoginPresenter::presentedLoginStack()->dismissViewController(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loginShown(); }, 2000));
        EXPECT_EQ(touched(QPointF(40, 640)), tabs->itemButtons().value(0));
    }
}

TEST_F(TabBarTest, LaterRunShowsTheLaunchImageAtOnceAndAsksForTheAdvertisement)
{
    scriptAdvertisement(freshImagePath());
    launch(true);
    ImageView* advert = tabs->advertisingImgView();
    ASSERT_NE(advert, nullptr);
    EXPECT_EQ(tabs->guideScrollView(), nullptr);
    EXPECT_EQ(advert->frame(), QRectF(0, 0, 375, 667));
    EXPECT_EQ(MyCustomTabBarController::launchImageName(), QStringLiteral("750x1334"));
    EXPECT_FALSE(advert->image().isNull());
    EXPECT_EQ(advert->image().cacheKey(), ImageLibrary::named(QStringLiteral("750x1334")).cacheKey());
    EXPECT_EQ(tabs->skipBtn(), nullptr);
    // Nobody is logged in: the login screen comes at once, over the advertisement.
    EXPECT_TRUE(loginShown());

    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryRecToApp"), 1));
    EXPECT_EQ(server.lastRequest(QStringLiteral("QueryRecToApp")).params,
              (QMap<QString, QString>{{QStringLiteral("positionId"), QStringLiteral("0")}}));
}

TEST_F(TabBarTest, APictureThatNeverArrivesClosesTheAdvertisementAfterFiveSeconds)
{
    const QString path = freshImagePath();
    server.setReply(path, ScriptedReply{pngBytes(), "image/png", 200, 60000});
    scriptAdvertisement(path);
    logIn();
    QElapsedTimer clock;
    clock.start();
    launch(true);
    ASSERT_TRUE(server.waitForRequests(path, 1));
    EXPECT_NE(tabs->advertisingImgView(), nullptr);
    ASSERT_TRUE(waitUntilAdvertisementGone());
    EXPECT_GE(clock.elapsed(), 5 * kTickMs);
    EXPECT_LT(clock.elapsed(), 5 * kTickMs + 1000);
    EXPECT_EQ(tabs->skipBtn(), nullptr);
}

TEST_F(TabBarTest, APictureThatArrivesCountsDownOnTheSkipButton)
{
    const QString path = freshImagePath();
    server.setReply(path, ScriptedReply{pngBytes(), "image/png", 200, 100});
    scriptAdvertisement(path);
    logIn();
    timeScale = 0.1; // a second of 100 ms: room for the picture to come before the first five
    launch(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->skipBtn() != nullptr; }, 3000));
    Button* skip = tabs->skipBtn();
    EXPECT_EQ(skip->frame(), QRectF(375 - 90, 20, 80, 30));
    EXPECT_DOUBLE_EQ(skip->alpha(), 0.8);
    EXPECT_EQ(skip->titleColor(), QColor(255, 78, 0));
    EXPECT_EQ(tabs->advertisingImgView()->image().size(), QSize(64, 112)) << "the picture replaced the launch image";

    QStringList titles{skip->title()};
    QPointer<Button> watched(skip);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (watched && watched->title() != titles.last())
                titles << watched->title();
            return !watched || !tabs->advertisingImgView();
        },
        3000));
    // The last tick may show "0s" for the moment the advertisement takes to go.
    if (titles.last() == QStringLiteral("0s跳过广告"))
        titles.removeLast();
    EXPECT_EQ(titles, (QStringList{"5s跳过广告", "4s跳过广告", "3s跳过广告", "2s跳过广告", "1s跳过广告"}));
    EXPECT_TRUE(waitUntilAdvertisementGone());
}

TEST_F(TabBarTest, SkippingClosesTheAdvertisementAndPromptsForALogin)
{
    const QString path = freshImagePath();
    server.setFile(QLatin1Char('/') + path, pngBytes(), "image/png");
    scriptAdvertisement(path);
    timeScale = 1;
    logIn();
    launch(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->skipBtn() != nullptr; }, 3000));
    LoginInfo::exitLogin();
    tap(tabs->skipBtn());
    EXPECT_FALSE(loginShown());
    ASSERT_TRUE(waitUntilAdvertisementGone());
    EXPECT_TRUE(loginShown());
}

TEST_F(TabBarTest, AFailedOrEmptyAnswerClosesTheAdvertisementAtOnce)
{
    const struct
    {
        const char* name;
        std::function<void(TestServer&)> script;
    } cases[] = {
        {"server error", [](TestServer& s) { s.setEnvelope(QStringLiteral("QueryRecToApp"), 2, QJsonObject{}, "busy"); }},
        {"dropped connection",
         [](TestServer& s) { s.setReply(QStringLiteral("QueryRecToApp"), ScriptedReply{{}, "text/html", 200, 0, ScriptedReply::Drop::BeforeReply}); }},
        {"no picture for this screen",
         [](TestServer& s) {
             const QJsonObject small{{"url", s.baseUrl() + "img/small.png"}, {"type", 1}, {"width", 640}, {"height", 960}};
             s.setEnvelope(QStringLiteral("QueryRecToApp"), 0, QJsonObject{{"relevanceType", "2"}, {"adImageList", QJsonArray{small}}});
         }},
    };
    timeScale = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(server);
        logIn();
        QElapsedTimer clock;
        clock.start();
        launch(true);
        EXPECT_TRUE(waitUntilAdvertisementGone());
        EXPECT_LT(clock.elapsed(), 2500) << "well before the countdown's five seconds";
    }
}

namespace {

struct AdvertisementTapRow
{
    const char* name;
    QString type;
    QString url;
    std::optional<Route> opened;
    bool closes;
};

class AdvertisementTapTest : public TabBarTest, public testing::WithParamInterface<AdvertisementTapRow>
{
};

const QString kTourPage = QStringLiteral("http://127.0.0.1:9/tour.html");

const AdvertisementTapRow kTapRows[] = {
    {"activity", "0", {}, Route::activityDetail("77"), true},
    {"trail", "1", {}, Route::trailDetail("77"), true},
    {"news", "2", {}, Route::newsDetail("77"), true},
    {"web page 3", "3", kTourPage, Route::webPage(kTourPage, "Summer tour"), true},
    {"web page 4", "4", kTourPage, Route::webPage(kTourPage, "Summer tour"), true},
    {"live room", "6", {}, Route::liveRoom("77"), true},
    {"type 5 only closes", "5", kTourPage, std::nullopt, true},
    {"no type does nothing", "", kTourPage, std::nullopt, false},
    {"web page of a local file", "4", "file:///etc/passwd", std::nullopt, true},
    {"web page of a script", "3", "javascript:alert(1)", std::nullopt, true},
    {"web page without a host", "4", "http://", std::nullopt, true},
};

} // namespace

TEST_P(AdvertisementTapTest, OpensWhatItsTypeNames)
{
    const AdvertisementTapRow& row = GetParam();
    QList<Route> made;
    const Destination targets[] = {Destination::ActivityDetail, Destination::TrailDetail, Destination::NewsDetail,
                                   Destination::WebPage, Destination::LiveRoom};
    std::vector<std::unique_ptr<ScopedScreenFactory>> standIns;
    for (Destination target : targets)
        standIns.push_back(std::make_unique<ScopedScreenFactory>(target, standIn(target, &made)));
    timeScale = 1; // the countdown must not close the advertisement before the tap

    const QString path = freshImagePath();
    server.setFile(QLatin1Char('/') + path, pngBytes(), "image/png");
    scriptAdvertisement(path, row.type, row.url);
    logIn();
    launch(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->adImgModel().has_value(); }, 3000));
    BaseNavigationController* homeStack = qobject_cast<BaseNavigationController*>(tabs->viewControllers().value(0));

    QPointer<ImageView> advert = tabs->advertisingImgView();
    tap(advert->findChild<Button*>(QStringLiteral("advertisingButton")));
    EXPECT_EQ(advert && Animation::isAnimating(advert), row.closes);
    if (!row.opened) {
        EXPECT_TRUE(made.isEmpty());
        EXPECT_EQ(homeStack->viewControllers().size(), 1);
        return;
    }
    EXPECT_EQ(made, QList<Route>{*row.opened});
    ASSERT_EQ(homeStack->viewControllers().size(), 2);
    ViewController* opened = homeStack->topViewController();
    EXPECT_EQ(opened->objectName(), destinationName(row.opened->destination));
    EXPECT_TRUE(opened->hidesBottomBarWhenPushed());
}

INSTANTIATE_TEST_SUITE_P(RelevanceTypes, AdvertisementTapTest, testing::ValuesIn(kTapRows), rowName<AdvertisementTapRow>);
