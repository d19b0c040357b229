#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "account/AccountScreens.h"
#include "core/app/AppDelegate.h"
#include "core/app/CoreScreens.h"
#include "core/app/GuideView.h"
#include "core/app/LaunchAdvertisementView.h"
#include "core/app/MyCustomTabBarController.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/ScreenRegistry.h"
#include "core/network/NetworkManager.h"
#include "support/NetworkManagerTestDoor.h"
#include "core/session/LoginInfo.h"
#include "core/session/LoginPresenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/image/ImageCache.h"
#include "platform/ui/FirstFrame.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/widgets/PageControl.h"
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/RootLaunch.h"
#include "support/RoutePrinter.h"
#include "support/RowName.h"
#include "support/ScopedScreenFactory.h"
#include "support/WaitUntil.h"

namespace {

QByteArray pngBytes(const QSize& size = QSize(64, 112))
{
    QImage image(size, QImage::Format_RGB32);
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
    const auto replies = NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager()->findChildren<QNetworkReply*>();
    return std::any_of(replies.cbegin(), replies.cend(),
        [](QNetworkReply* reply) { return reply->url().path().contains(QLatin1String("/QueryRecToApp/")) && reply->isRunning(); });
}

// An advertisement record whose picture for a 667-point screen is at `picture` (an address).
QJsonObject advertisementRecord(const QString& picture, const QString& relevanceType = QStringLiteral("5"), const QString& relevanceUrl = {})
{
    const QJsonObject image{ { "url", picture }, { "type", 1 }, { "width", 640 }, { "height", 1136 } };
    return { { "id", "9" }, { "title", "Summer tour" }, { "image", "" }, { "relevanceType", relevanceType }, { "relevanceId", "77" },
        { "relevanceUrl", relevanceUrl }, { "adImageList", QJsonArray{ image } } };
}

// The root tab bar in the application's window, as the start-up sequence installs it, on manual
// time: the advertisement's seconds and every animation move only when the test advances the
// clock, while the scripted server answers in real time. The tab roots are stand-ins: their areas
// are not part of this program.
class TabBarTest : public ApiTestFixture, protected RootLaunch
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
            UserDefaults::standard().setBool(true, GuideView::firstRunFlagKey());
        return launchRoot();
    }

    void close() { closeRoot(); }

    void scriptAdvertisement(const QString& imagePath, const QString& relevanceType = QStringLiteral("5"), const QString& relevanceUrl = {})
    {
        server.setEnvelope(QStringLiteral("QueryRecToApp"), 0, advertisementRecord(server.baseUrl() + imagePath, relevanceType, relevanceUrl));
    }

    // A picture path no earlier test has loaded (the image caches would answer it at once).
    static QString freshImagePath()
    {
        static int serial = 0;
        return QStringLiteral("img/advert-%1-%2.png").arg(QCoreApplication::applicationPid()).arg(++serial);
    }

    GuideView* guide() const { return tabs ? tabs->guideView() : nullptr; }
    LaunchAdvertisementView* advert() const { return tabs ? tabs->advertisingImgView() : nullptr; }
    bool advertLeaving() const { return !advert() || advert()->isLeaving(); }

    // Waits for the answer that makes the advertisement leave (real time), then lets it leave.
    bool closeAdvertisement()
    {
        return waitUntil([this] { return advertLeaving(); }) && clock.advanceUntil([this] { return !advert(); }, 500);
    }
    bool loginShown() const { return LoginPresenter::presentedLoginStack() != nullptr; }

    // The widget a finger at `point` of the window lands on, and a tap there through the window's
    // own hit testing.
    QWidget* touched(const QPointF& point) const { return window->childAt(point.toPoint()); }
    static bool isWithin(const QWidget* widget, const QWidget* view) { return widget && (widget == view || view->isAncestorOf(widget)); }
    void tapAt(const QPointF& point) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point.toPoint()); }
    void tapAt(QWidget* view) { tapAt(view->mapTo(window.data(), view->rect().center())); }

    ManualClock clock;
    ScopedScreenFactory home{ Destination::Home, standIn(Destination::Home) };
    ScopedScreenFactory search{ Destination::Search, standIn(Destination::Search) };
    ScopedScreenFactory discover{ Destination::Discover, standIn(Destination::Discover) };
};

void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

} // namespace

namespace {

// Whether the tab bar or the tabs' content area painted before the tabs were built, and whether
// the tabs were built when the cover (the advertisement or the guide) first painted, in the
// launch's first frame.
class FirstFramePaints : public QObject
{
public:
    FirstFramePaints(MyCustomTabBarController* tabs, QWidget* cover)
        : m_tabs(tabs)
        , m_cover(cover)
    {
        m_content = tabs->view()->findChild<QWidget*>(QStringLiteral("tabBarContent"));
        for (QWidget* watched : { static_cast<QWidget*>(tabs->tabBar()), m_content.data(), cover })
            watched->installEventFilter(this);
    }
    bool barsPaintedBeforeTheTabs = false;
    std::optional<bool> tabsBuiltAtTheCoversFirstPaint;
    bool contentFound() const { return m_content; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_tabs) {
            const bool built = !m_tabs->viewControllers().isEmpty();
            if (watched == m_cover) {
                if (!tabsBuiltAtTheCoversFirstPaint)
                    tabsBuiltAtTheCoversFirstPaint = built;
            } else if (!built) {
                barsPaintedBeforeTheTabs = true;
            }
        }
        return false;
    }

private:
    QPointer<MyCustomTabBarController> m_tabs;
    QPointer<QWidget> m_cover;
    QPointer<QWidget> m_content;
};

} // namespace

TEST_F(TabBarTest, TheFirstFrameShowsTheCoverAloneAndTheTabsComeOnceItIsOut)
{
    // The first run first: the guide, once seen, is not shown again.
    for (const bool seenGuide : { false, true }) {
        SCOPED_TRACE(seenGuide ? "a later run, under the advertisement" : "a first run, under the guide");
        launch(seenGuide);
        QWidget* cover = seenGuide ? static_cast<QWidget*>(advert()) : static_cast<QWidget*>(guide());
        ASSERT_NE(cover, nullptr);
        FirstFramePaints paints(tabs, cover);
        ASSERT_TRUE(paints.contentFound());
        EXPECT_FALSE(FirstFrame::isShown());
        EXPECT_TRUE(tabs->viewControllers().isEmpty());
        EXPECT_TRUE(tabs->itemButtons().isEmpty());

        ASSERT_TRUE(waitUntil([&] { return tabs->itemButtons().size() == 3; }));
        EXPECT_TRUE(FirstFrame::isShown());
        ASSERT_TRUE(paints.tabsBuiltAtTheCoversFirstPaint.has_value());
        EXPECT_FALSE(*paints.tabsBuiltAtTheCoversFirstPaint) << "the tabs were built before the first frame";
        EXPECT_FALSE(paints.barsPaintedBeforeTheTabs) << "the bar or the content area painted under the cover";
        EXPECT_EQ(tabs->viewControllers().size(), 3);
        EXPECT_FALSE(tabs->itemButtons().value(0)->image(Button::Normal).isNull());
        // Built beneath the cover, which still takes the touches.
        EXPECT_TRUE(isWithin(touched(QPointF(40, 640)), cover));
    }
}

TEST_F(TabBarTest, ThreeTabsEachInItsOwnStackUnderOurOwnButtons)
{
    launch(true);
    // The advertisement covers the tabs in the launch's first frame: they come once it is out.
    ASSERT_TRUE(waitUntil([&] { return tabs->itemButtons().size() == 3; }));
    EXPECT_TRUE(FirstFrame::isShown());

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
    const QRectF frames[] = { { 0, 0, 167, 49 }, { 167, 0, 41, 49 }, { 208, 0, 167, 49 } };
    const char* titles[] = { "首页", "", "发现" };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->frame(), frames[i]);
        EXPECT_EQ(buttons[i]->tag(), 1000 + i);
        EXPECT_EQ(buttons[i]->title(), QString::fromUtf8(titles[i]));
        EXPECT_FALSE(buttons[i]->image(Button::Normal).isNull());
        EXPECT_FALSE(buttons[i]->image(Button::Selected).isNull());
    }
    for (Button* titled : { buttons[0], buttons[2] }) {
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
    ASSERT_TRUE(closeAdvertisement());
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
    ASSERT_NE(guide(), nullptr);
    EXPECT_EQ(advert(), nullptr);
    EXPECT_EQ(guide()->guideScrollView()->contentSize(), QSizeF(3 * 375, 667));
    for (int page = 0; page < 3; ++page) {
        auto* image = qobject_cast<ImageView*>(guide()->guideScrollView()->contentView()->viewWithTag(100 + page));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->frame(), QRectF(page * 375, 0, 375, 667));
        EXPECT_FALSE(image->image().isNull()) << GuideView::guideImageName(page + 1).toStdString();
    }
    // The guide lies over everything, the tab bar included.
    EXPECT_TRUE(guide()->guideScrollView()->isAncestorOf(touched(QPointF(187, 640))));
    // The advertisement would have asked for its record as the screen loaded.
    EXPECT_FALSE(recommendationRequestInFlight());
    EXPECT_EQ(server.requestCount(QStringLiteral("QueryRecToApp")), 0);
    EXPECT_FALSE(loginShown()) << "no login before the guide is left";
}

namespace {

struct GuideLayoutRow
{
    const char* name;
    double width;
    double height;
    double pageControlTop;
    double enterTop;
};

void PrintTo(const GuideLayoutRow& row, std::ostream* out) { *out << row.name; }

class GuideLayoutTest : public TabBarTest, public testing::WithParamInterface<GuideLayoutRow>
{
};

const GuideLayoutRow kGuideLayoutRows[] = {
    { "h667", 375, 667, 617, 555 },
    { "h480", 320, 480, 450, 401 },
    { "h568", 320, 568, 524, 463 },
    { "h736", 414, 736, 681, 615 },
    { "h812 other", 375, 812, 802, 773 },
};

} // namespace

TEST_P(GuideLayoutTest, GuideControlsSitByTheScreenHeight)
{
    const GuideLayoutRow& row = GetParam();
    Screen::setSize(row.width, row.height);
    launch(false);
    ASSERT_NE(guide(), nullptr);
    EXPECT_EQ(guide()->frame(), QRectF(0, 0, row.width, row.height));
    EXPECT_EQ(guide()->pageControl()->frame(), QRectF(row.width / 2 - 50, row.pageControlTop, 100, 10));
    EXPECT_EQ(guide()->enterButton()->frame(), QRectF((row.width - 133) / 2, row.enterTop, 133, 36));
    EXPECT_EQ(guide()->enterButton()->title(), QStringLiteral("开启2.0全新体验"));
    // Every phone size has its guide pictures.
    EXPECT_TRUE(ImageLibrary::exists(GuideView::guideImageName(3)));
}

INSTANTIATE_TEST_SUITE_P(ScreenHeights, GuideLayoutTest, testing::ValuesIn(kGuideLayoutRows), rowName<GuideLayoutRow>);

TEST_F(TabBarTest, PageControlAndScrollingFollowEachOther)
{
    launch(false);
    ScrollView* scroll = guide()->guideScrollView();
    PageControl* dots = guide()->pageControl();
    scroll->setContentOffset(QPointF(375 * 1.6, 0));
    EXPECT_EQ(dots->currentPage(), 2);
    scroll->setContentOffset(QPointF(375 * 1.4, 0));
    EXPECT_EQ(dots->currentPage(), 1);

    // A tap left of the current dot goes a page back, and the guide scrolls there.
    QTest::mouseClick(dots, Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_TRUE(clock.advanceUntil([&] { return scroll->contentOffset() == QPointF(0, 0); }, 1000));
    EXPECT_EQ(dots->currentPage(), 0);
}

TEST_F(TabBarTest, EnteringStoresTheFlagAndAsksForALoginWhenTheGuideHasGone)
{
    launch(false);
    guide()->guideScrollView()->setContentOffset(QPointF(2 * 375, 0));
    tapAt(guide()->enterButton());
    EXPECT_TRUE(UserDefaults::standard().contains(GuideView::firstRunFlagKey()));
    UserDefaults::reloadForTesting();
    EXPECT_TRUE(UserDefaults::standard().boolForKey(GuideView::firstRunFlagKey())) << "written through";

    // The last page zooms away for a second; the login comes when it has gone.
    clock.advance(999);
    EXPECT_NE(guide(), nullptr);
    EXPECT_FALSE(loginShown());
    clock.advance(1);
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(loginShown());

    // The next launch of the same version shows the advertisement instead; a new version shows
    // its guide again.
    launch(false);
    EXPECT_EQ(guide(), nullptr);
    EXPECT_NE(advert(), nullptr);
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.0"));
    launch(false);
    QCoreApplication::setApplicationVersion(version);
    EXPECT_NE(guide(), nullptr);
    EXPECT_EQ(advert(), nullptr);
}

TEST_F(TabBarTest, ALeavingGuideTakesNoTouches)
{
    logIn();
    launch(false);
    QPointer<GuideView> leaving = guide();
    guide()->guideScrollView()->setContentOffset(QPointF(2 * 375, 0));
    const QPointF enter = guide()->enterButton()->mapTo(window.data(), guide()->enterButton()->rect().center());
    tapAt(enter);
    ASSERT_TRUE(leaving->isLeaving());

    clock.advance(100);
    // Halfway out, a finger reaches what lies beneath: the tab bar, and no second press.
    EXPECT_EQ(touched(QPointF(40, 640)), tabs->itemButtons().value(0));
    EXPECT_FALSE(isWithin(touched(enter), leaving));
    tapAt(QPointF(354, 640));
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_TRUE(clock.advanceUntil([&] { return !leaving; }, 900));
}

TEST_F(TabBarTest, LaterRunShowsTheLaunchImageAtOnceAndAsksForTheAdvertisement)
{
    scriptAdvertisement(freshImagePath());
    launch(true);
    ASSERT_NE(advert(), nullptr);
    EXPECT_EQ(guide(), nullptr);
    EXPECT_EQ(advert()->objectName(), QStringLiteral("advertisingImgView"));
    EXPECT_EQ(advert()->frame(), QRectF(0, 0, 375, 667));
    EXPECT_EQ(LaunchAdvertisementView::launchImageName(), QStringLiteral("750x1334"));
    // The launch image shows until the advertisement's picture comes: painted where it shows, not
    // held as a picture.
    EXPECT_TRUE(advert()->image().isNull());
    const Drawing launchImage = advert()->drawing();
    ASSERT_FALSE(launchImage.isNull());
    EXPECT_EQ(launchImage.size(), QSizeF(750, 1334));
    EXPECT_TRUE(launchImage.covers());
    EXPECT_EQ(advert()->skipBtn(), nullptr);
    // Nobody is logged in: the login screen comes over the advertisement, built once the first
    // frame is out (it slides up from below the window, so that frame shows nothing of it).
    EXPECT_FALSE(loginShown());
    ASSERT_TRUE(waitUntil([this] { return loginShown(); }));
    EXPECT_TRUE(FirstFrame::isShown());

    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryRecToApp"), 1));
    EXPECT_EQ(server.lastRequest(QStringLiteral("QueryRecToApp")).params,
        (QMap<QString, QString>{ { QStringLiteral("positionId"), QStringLiteral("0") } }));
}

TEST_F(TabBarTest, APictureThatNeverArrivesClosesTheAdvertisementAfterFiveSeconds)
{
    const QString path = freshImagePath();
    server.setReply(path, ScriptedReply{ pngBytes(), "image/png", 200, 60000 });
    scriptAdvertisement(path);
    logIn();
    launch(true);
    ASSERT_TRUE(server.waitForRequests(path, 1));
    clock.advance(4999);
    ASSERT_NE(advert(), nullptr);
    EXPECT_FALSE(advert()->isLeaving());
    clock.advance(1);
    ASSERT_NE(advert(), nullptr);
    EXPECT_TRUE(advert()->isLeaving());
    EXPECT_EQ(advert()->skipBtn(), nullptr);
    clock.advance(499);
    EXPECT_NE(advert(), nullptr);
    clock.advance(1);
    EXPECT_EQ(advert(), nullptr);
}

TEST_F(TabBarTest, APictureThatArrivesLateCountsFiveSecondsDownOnTheSkipButton)
{
    const QString path = freshImagePath();
    server.setReply(path, ScriptedReply{ pngBytes(), "image/png", 200, 1500 });
    scriptAdvertisement(path);
    logIn();
    launch(true);
    ASSERT_TRUE(server.waitForRequests(path, 1));
    // Two seconds of the first countdown pass while the picture is on its way.
    clock.advance(2000);
    ASSERT_EQ(advert()->skipBtn(), nullptr) << "the picture came before the test could move the clock";
    ASSERT_TRUE(waitUntil([&] { return advert()->skipBtn() != nullptr; }));
    Button* skip = advert()->skipBtn();
    EXPECT_EQ(skip->frame(), QRectF(375 - 90, 20, 80, 30));
    EXPECT_DOUBLE_EQ(skip->alpha(), 0.8);
    EXPECT_EQ(skip->titleColor(), QColor(255, 78, 0));
    EXPECT_EQ(advert()->image().size(), QSize(64, 112)) << "the picture replaced the launch image";

    // The countdown starts again with the button: five more seconds, seven in all.
    for (const char* title : { "5s跳过广告", "4s跳过广告", "3s跳过广告", "2s跳过广告", "1s跳过广告" }) {
        EXPECT_EQ(skip->title(), QString::fromUtf8(title));
        EXPECT_FALSE(advert()->isLeaving()) << title;
        clock.advance(1000);
    }
    ASSERT_NE(advert(), nullptr);
    EXPECT_TRUE(advert()->isLeaving());
    clock.advance(500);
    EXPECT_EQ(advert(), nullptr);
}

TEST_F(TabBarTest, APictureMadeForALargerScreenIsKeptAtTheSizeOfOurs)
{
    const QString path = freshImagePath();
    server.setReply(path, ScriptedReply{ pngBytes(QSize(750, 1136)), "image/png" });
    scriptAdvertisement(path);
    logIn();
    launch(true);
    ASSERT_TRUE(waitUntil([&] { return advert()->skipBtn() != nullptr; }));
    // 375 x 667 points at one pixel each: the advertisement stretches its picture over the
    // screen, so it is decoded to exactly the screen's pixels and drawn one to one.
    EXPECT_EQ(advert()->image().size(), QSize(375, 667));
    EXPECT_EQ(advert()->imageRect(), QRectF(0, 0, 375, 667));
    EXPECT_TRUE(ImageCache::shared()->imageFromMemory(ImageCache::keyForUrl(QUrl(server.baseUrl() + path))).isNull())
        << "the whole picture is kept in memory";
}

TEST_F(TabBarTest, SkippingClosesTheAdvertisementAndPromptsForALogin)
{
    const QString path = freshImagePath();
    server.setFile(QLatin1Char('/') + path, pngBytes(), "image/png");
    scriptAdvertisement(path);
    logIn();
    launch(true);
    ASSERT_TRUE(waitUntil([&] { return advert()->skipBtn() != nullptr; }));
    LoginInfo::exitLogin();
    tapAt(advert()->skipBtn());
    EXPECT_TRUE(advert()->isLeaving());
    clock.advance(499);
    EXPECT_NE(advert(), nullptr);
    EXPECT_FALSE(loginShown());
    clock.advance(1);
    EXPECT_EQ(advert(), nullptr);
    EXPECT_TRUE(loginShown());
}

namespace {

struct InterruptedExitRow
{
    const char* name;
    bool advertisement;
    std::function<void(View*)> interrupt;
};

void PrintTo(const InterruptedExitRow& row, std::ostream* out) { *out << row.name; }

class InterruptedExitTest : public TabBarTest, public testing::WithParamInterface<InterruptedExitRow>
{
};

// Cut short by stopping the animation, or by the page going while it runs.
const InterruptedExitRow kInterruptedExitRows[] = {
    { "guide stopped", false, [](View* v) { Animation::stopAnimations(v); } },
    { "guide page destroyed", false, [](View* v) { delete v; } },
    { "advertisement stopped", true, [](View* v) { Animation::stopAnimations(v); } },
    { "advertisement hidden", true,
        [](View* v) {
            v->hide();
            Animation::stopAnimations(v);
        } },
    { "advertisement destroyed", true, [](View* v) { delete v; } },
};

} // namespace

TEST_P(InterruptedExitTest, LeavesNothingOverTheWindow)
{
    const InterruptedExitRow& row = GetParam();
    // Logged in at launch, so that no login screen shows yet; logged out while leaving.
    logIn();
    launch(row.advertisement);
    // The tabs come once the first frame is out, which the manual clock does not bring.
    ASSERT_TRUE(waitUntil([&] { return tabs->itemButtons().size() == 3; }));
    LoginInfo::exitLogin();
    ASSERT_FALSE(loginShown());
    QPointer<View> leaving;
    if (row.advertisement) {
        server.setEnvelope(QStringLiteral("QueryRecToApp"), 0, QJsonObject{});
        leaving = advert();
        advert()->removeAdvertisingView();
    } else {
        leaving = guide()->page(2);
        guide()->pressEnterButton(guide()->enterButton());
    }
    ASSERT_TRUE(leaving);
    ASSERT_TRUE(Animation::isAnimating(leaving));
    row.interrupt(leaving);
    // Well before the exit would have ended by itself.
    ASSERT_TRUE(clock.advanceUntil([&] { return loginShown(); }, 100));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(guide(), nullptr);
    EXPECT_EQ(advert(), nullptr);
    // Below the login screen, the tab bar takes touches again.
    logIn();
    LoginPresenter::presentedLoginStack()->dismissViewController(false);
    ASSERT_TRUE(clock.advanceUntil([&] { return !loginShown(); }, 1000));
    EXPECT_EQ(touched(QPointF(40, 640)), tabs->itemButtons().value(0));
}

INSTANTIATE_TEST_SUITE_P(Exits, InterruptedExitTest, testing::ValuesIn(kInterruptedExitRows), rowName<InterruptedExitRow>);

namespace {

struct FailedAnswerRow
{
    const char* name;
    // Scripts the reply; the record, where there is one, names the picture at the address.
    std::function<void(TestServer&, const QString& picture)> script;
};

void PrintTo(const FailedAnswerRow& row, std::ostream* out) { *out << row.name; }

class FailedAnswerTest : public TabBarTest, public testing::WithParamInterface<FailedAnswerRow>
{
};

const FailedAnswerRow kFailedAnswerRows[] = {
    { "refused with a full record",
        [](TestServer& s, const QString& picture) { s.setEnvelope(QStringLiteral("QueryRecToApp"), 2, advertisementRecord(picture, "2"), "busy"); } },
    { "refused without a record", [](TestServer& s, const QString&) { s.setEnvelope(QStringLiteral("QueryRecToApp"), 2, QJsonObject{}, "busy"); } },
    { "dropped connection",
        [](TestServer& s, const QString&) {
            s.setReply(QStringLiteral("QueryRecToApp"), ScriptedReply{ {}, "text/html", 200, 0, ScriptedReply::Drop::BeforeReply });
        } },
    { "no picture for this screen",
        [](TestServer& s, const QString& picture) {
            const QJsonObject small{ { "url", picture }, { "type", 1 }, { "width", 640 }, { "height", 960 } };
            s.setEnvelope(QStringLiteral("QueryRecToApp"), 0, QJsonObject{ { "relevanceType", "2" }, { "adImageList", QJsonArray{ small } } });
        } },
};

} // namespace

TEST_P(FailedAnswerTest, ClosesTheAdvertisementAtOnceAndAsksForNoPicture)
{
    const QString path = freshImagePath();
    server.setFile(QLatin1Char('/') + path, pngBytes(), "image/png");
    GetParam().script(server, server.baseUrl() + path);
    logIn();
    launch(true);
    const qint64 launched = clock.now();
    ASSERT_TRUE(waitUntil([&] { return advertLeaving(); }));
    EXPECT_EQ(clock.now(), launched) << "no second of the countdown has passed";
    EXPECT_TRUE(clock.advanceUntil([&] { return !advert(); }, 500));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(path), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, FailedAnswerTest, testing::ValuesIn(kFailedAnswerRows), rowName<FailedAnswerRow>);

TEST_F(TabBarTest, AnExpiredSessionLeavesTheAdvertisementToItsCountdown)
{
    const QString path = freshImagePath();
    server.setFile(QLatin1Char('/') + path, pngBytes(), "image/png");
    // Error code 1: the session has expired. The record it carries is no answer.
    server.setEnvelope(QStringLiteral("QueryRecToApp"), 1, advertisementRecord(server.baseUrl() + path, "2"));
    logIn();
    launch(true);
    const qint64 launched = clock.now();
    // The application ends the session and asks for a login over the advertisement.
    ASSERT_TRUE(waitUntil([&] { return !LoginInfo::isLogin() && loginShown(); }));
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_EQ(clock.now(), launched);

    clock.advance(4999);
    ASSERT_NE(advert(), nullptr);
    EXPECT_FALSE(advert()->isLeaving());
    EXPECT_EQ(advert()->skipBtn(), nullptr);
    clock.advance(1);
    ASSERT_NE(advert(), nullptr);
    EXPECT_TRUE(advert()->isLeaving());
    clock.advance(500);
    EXPECT_EQ(advert(), nullptr);
    EXPECT_EQ(server.requestCount(path), 0);
}

TEST_F(TabBarTest, ALeavingAdvertisementTakesNoTouches)
{
    QList<Route> made;
    ScopedScreenFactory news{ Destination::NewsDetail, standIn(Destination::NewsDetail, &made) };
    const QPointF middle(187, 400);

    // Skipped, then tapped while it zooms away: the tap opens nothing.
    const QString path = freshImagePath();
    server.setFile(QLatin1Char('/') + path, pngBytes(), "image/png");
    scriptAdvertisement(path, QStringLiteral("2"));
    logIn();
    launch(true);
    ASSERT_TRUE(waitUntil([&] { return advert()->skipBtn() != nullptr; }));
    tapAt(advert()->skipBtn());
    ASSERT_TRUE(advert()->isLeaving());
    clock.advance(100);
    // A finger reaches what lies beneath.
    EXPECT_FALSE(isWithin(touched(middle), advert()));
    tapAt(middle);
    clock.advance(400);
    EXPECT_EQ(advert(), nullptr);
    EXPECT_TRUE(made.isEmpty());
    auto* homeStack = qobject_cast<BaseNavigationController*>(tabs->viewControllers().value(0));
    EXPECT_EQ(homeStack->viewControllers().size(), 1);

    // Tapped, then tapped again while it zooms away: its target opens once.
    launch(true);
    ASSERT_TRUE(waitUntil([&] { return advert()->adImgModel().has_value(); }));
    tapAt(middle);
    ASSERT_TRUE(advert()->isLeaving());
    EXPECT_EQ(made, QList<Route>{ Route::newsDetail("77") });
    clock.advance(100);
    tapAt(middle);
    EXPECT_EQ(made.size(), 1);
    ASSERT_TRUE(clock.advanceUntil([&] { return !advert(); }, 400));
    homeStack = qobject_cast<BaseNavigationController*>(tabs->viewControllers().value(0));
    EXPECT_EQ(homeStack->viewControllers().size(), 2);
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

void PrintTo(const AdvertisementTapRow& row, std::ostream* out) { *out << row.name; }

class AdvertisementTapTest : public TabBarTest, public testing::WithParamInterface<AdvertisementTapRow>
{
};

const QString kTourPage = QStringLiteral("http://127.0.0.1:9/tour.html");

const AdvertisementTapRow kTapRows[] = {
    { "activity", "0", {}, Route::activityDetail("77"), true },
    { "trail", "1", {}, Route::trailDetail("77"), true },
    { "news", "2", {}, Route::newsDetail("77"), true },
    { "web page 3", "3", kTourPage, Route::webPage(kTourPage, "Summer tour"), true },
    { "web page 4", "4", kTourPage, Route::webPage(kTourPage, "Summer tour"), true },
    { "live room", "6", {}, Route::liveRoom("77"), true },
    { "type 5 only closes", "5", kTourPage, std::nullopt, true },
    { "no type does nothing", "", kTourPage, std::nullopt, false },
    { "web page of a local file", "4", "file:///etc/passwd", std::nullopt, true },
    { "web page of a script", "3", "javascript:alert(1)", std::nullopt, true },
    { "web page without a host", "4", "http://", std::nullopt, true },
};

} // namespace

TEST_P(AdvertisementTapTest, OpensWhatItsTypeNames)
{
    const AdvertisementTapRow& row = GetParam();
    QList<Route> made;
    const Destination targets[]
        = { Destination::ActivityDetail, Destination::TrailDetail, Destination::NewsDetail, Destination::WebPage, Destination::LiveRoom };
    std::vector<std::unique_ptr<ScopedScreenFactory>> standIns;
    for (Destination target : targets)
        standIns.push_back(std::make_unique<ScopedScreenFactory>(target, standIn(target, &made)));

    const QString path = freshImagePath();
    server.setFile(QLatin1Char('/') + path, pngBytes(), "image/png");
    scriptAdvertisement(path, row.type, row.url);
    logIn();
    launch(true);
    ASSERT_TRUE(waitUntil([&] { return advert()->adImgModel().has_value(); }));
    BaseNavigationController* homeStack = qobject_cast<BaseNavigationController*>(tabs->viewControllers().value(0));

    QPointer<LaunchAdvertisementView> shown = advert();
    tapAt(shown->advertisingButton());
    EXPECT_EQ(shown->isLeaving(), row.closes);
    EXPECT_EQ(Animation::isAnimating(shown), row.closes);
    if (!row.opened) {
        EXPECT_TRUE(made.isEmpty());
        EXPECT_EQ(homeStack->viewControllers().size(), 1);
        return;
    }
    EXPECT_EQ(made, QList<Route>{ *row.opened });
    ASSERT_EQ(homeStack->viewControllers().size(), 2);
    ViewController* opened = homeStack->topViewController();
    EXPECT_EQ(opened->objectName(), destinationName(row.opened->destination));
    EXPECT_TRUE(opened->hidesBottomBarWhenPushed());
}

INSTANTIATE_TEST_SUITE_P(RelevanceTypes, AdvertisementTapTest, testing::ValuesIn(kTapRows), rowName<AdvertisementTapRow>);
