#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "core/app/AppDelegate.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Router.h"
#include "core/navigation/ScreenRegistry.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/images/ImageLibrary.h"
#include "support/ApiTestFixture.h"
#include "support/RoutePrinter.h"
#include "support/RowName.h"
#include "support/ScopedMissingFactoryHandler.h"
#include "support/ScopedScreenFactory.h"
#include "support/WaitUntil.h"

namespace {

// Stand-ins for the screens of other areas: each records the routes it was made for.
class RouterTest : public ApiTestFixture
{
protected:
    ScreenRegistry::Factory standIn(const char* name)
    {
        return [this, name](const Route& route) {
            made << route;
            auto* screen = new ViewController;
            screen->setObjectName(QString::fromLatin1(name));
            screens << screen;
            return screen;
        };
    }

    QList<Route> made;
    // QPointer turns null once its screen is deleted; the refused-presentation test reads that.
    QList<QPointer<ViewController>> screens;
    // These three registrations are held for the fixture's lifetime. Tests that need another
    // destination scope their own, as the LiveRoom and NewsDetail tests do.
    ScopedScreenFactory trail{ Destination::TrailDetail, standIn("trail") };
    ScopedScreenFactory results{ Destination::SearchResults, standIn("results") };
    ScopedScreenFactory page{ Destination::WebPage, standIn("page") };
};

// Polls until the stack holds count controllers and no push or pop is still running.
bool waitForStack(NavigationController* stack, int count)
{
    return waitUntil([&] { return stack->viewControllers().size() == count && !stack->isTransitioning(); });
}

} // namespace

TEST_F(RouterTest, APushedRouteGoesOntoTheStackTheUserSeesWithTheTabBarHidden)
{
    AppFrame frame;
    frame.tabs()->setSelectedIndex(1);
    const Route route = Route::trailDetail(QStringLiteral("t-1"));
    ViewController* opened = Router::open(route);

    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(made, QList<Route>{ route });
    EXPECT_EQ(frame.stack(1)->topViewController(), opened);
    // Checked right after open and before any wait, so it shows the push was animated.
    EXPECT_TRUE(frame.stack(1)->isTransitioning()) << "pushed with animation";
    EXPECT_TRUE(opened->hidesBottomBarWhenPushed());
    ASSERT_TRUE(waitForStack(frame.stack(1), 2));
    EXPECT_TRUE(frame.tabs()->isTabBarHidden());
    // The unselected tab's stack keeps only its root.
    EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1);
}

TEST_F(RouterTest, APresentedRouteGetsAStackOfItsOwnOverTheTopStack)
{
    AppFrame frame;
    const Route route = Route::searchResults(QStringLiteral("演唱会"), 1);
    ViewController* opened = Router::open(route, frame.stack(0));

    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(made, QList<Route>{ route });
    // qobject_cast gives null unless the presented controller is a BaseNavigationController, which
    // the next assertion catches.
    auto* presented = qobject_cast<BaseNavigationController*>(frame.stack(0)->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(presented->viewControllers(), QList<ViewController*>{ opened });
    EXPECT_TRUE(presented->isNavigationBarHidden());
    EXPECT_FALSE(presented->navigationBar()->isTranslucent());
    EXPECT_EQ(presented->navigationBar()->backgroundImage(), ImageLibrary::imageNamed(QStringLiteral("NavBar.png")));
    EXPECT_FALSE(opened->hidesBottomBarWhenPushed());
    EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1);
    EXPECT_FALSE(frame.tabs()->isTabBarHidden());
}

// A second presentation while the first still slides up (Return pressed twice, a chip tapped
// meanwhile) is refused: what it built goes, and the first stays the only one presented.
TEST_F(RouterTest, APresentationRefusedWhileAnotherIsPresentedOpensNothingAndLeavesNothing)
{
    AppFrame frame;
    ViewController* first = Router::open(Route::searchResults(QStringLiteral("a"), 1), frame.stack(0));
    ASSERT_NE(first, nullptr);
    ViewController* presented = frame.stack(0)->presentedViewController();
    EXPECT_EQ(Router::open(Route::searchResults(QStringLiteral("b"), 1), frame.stack(0)), nullptr);
    // The factory ran for the refused route too: two screens were made, one per call.
    ASSERT_EQ(screens.size(), 2);
    EXPECT_TRUE(screens.at(0));
    EXPECT_FALSE(screens.at(1)) << "the refused screen is deleted with its stack";
    EXPECT_EQ(frame.stack(0)->presentedViewController(), presented);
    EXPECT_EQ(qobject_cast<NavigationController*>(presented)->viewControllers(), QList<ViewController*>{ first });
}

TEST_F(RouterTest, WithoutAStackNothingIsMade)
{
    AppFrame frame;
    // A plain controller presented over the top makes getTopNavViewController return null, so
    // neither form of open has a stack to use.
    frame.stack(0)->topViewController()->presentViewController(new ViewController, false);
    ASSERT_EQ(frame.delegate()->getTopNavViewController(), nullptr);
    EXPECT_EQ(Router::open(Route::trailDetail(QStringLiteral("t-1"))), nullptr);
    // Passing nullptr as the stack opens nothing as well.
    EXPECT_EQ(Router::open(Route::searchResults(QStringLiteral("k"), std::nullopt), nullptr), nullptr);
    EXPECT_TRUE(made.isEmpty());
}

TEST_F(RouterTest, ADestinationWithoutAFactoryIsReportedAndOpensNothing)
{
    AppFrame frame;
    // An empty factory counts as no factory for LiveRoom.
    ScopedScreenFactory none(Destination::LiveRoom, {});
    QList<Destination> reported;
    ScopedMissingFactoryHandler handler([&](Destination destination) { reported << destination; });

    EXPECT_EQ(Router::open(Route::liveRoom(QStringLiteral("l-1")), frame.stack(0)), nullptr);
    EXPECT_EQ(reported, QList<Destination>{ Destination::LiveRoom });
    EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1);
    EXPECT_TRUE(ScreenRegistry::destinationsWithoutFactory().contains(Destination::LiveRoom));
}

TEST_F(RouterTest, AScreenWithoutANameIsNamedAfterItsClass)
{
    // This factory leaves the object name empty, and makeScreen fills in the class name.
    ScopedScreenFactory unnamed(Destination::NewsDetail, [](const Route&) { return new ViewController; });
    std::unique_ptr<ViewController> screen(ScreenRegistry::makeScreen(Route::newsDetail(QStringLiteral("n-1"))));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->objectName(), QStringLiteral("ViewController"));

    // A factory that returns null makes open return null, and nothing is pushed.
    ScopedScreenFactory nothing(Destination::NewsDetail, [](const Route&) { return nullptr; });
    AppFrame frame;
    EXPECT_EQ(Router::open(Route::newsDetail(QStringLiteral("n-1")), frame.stack(0)), nullptr);
    EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1);
}

// ---- Web pages -----------------------------------------------------------------------------

namespace {

struct PageRow
{
    const char* name;
    const char* address;
    bool opened;
};

class RouterWebPageTest : public RouterTest, public testing::WithParamInterface<PageRow>
{
};

// Only http or https, in any letter case, with a non-empty host opens. Every other row is refused
// before the factory runs, including the empty address.
const PageRow kPageRows[] = {
    { "http", "http://www.example.com/a", true },
    { "https in capitals", "HTTPS://www.example.com/a?b=1", true },
    { "http without a host", "http://", false },
    { "https with an empty host and a path", "https:///path", false },
    { "script", "javascript:alert(1)", false },
    { "local file", "file:///etc/passwd", false },
    { "another application", "VevaraVur://safepay/?resultStatus=9000", false },
    { "no scheme", "www.example.com/a", false },
    { "empty", "", false },
};

} // namespace

TEST_P(RouterWebPageTest, OpensOnlyAWebAddress)
{
    AppFrame frame;
    const Route route = Route::webPage(QString::fromUtf8(GetParam().address), QStringLiteral("正文"));
    ViewController* opened = Router::open(route, frame.stack(0));
    EXPECT_EQ(opened != nullptr, GetParam().opened);
    EXPECT_EQ(made.size(), GetParam().opened ? 1 : 0) << "the screen is made only for a web address";
    // An opened page is pushed onto stack(0), which then holds its root and the page.
    EXPECT_EQ(frame.stack(0)->viewControllers().size(), GetParam().opened ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Addresses, RouterWebPageTest, testing::ValuesIn(kPageRows), rowName<PageRow>);
