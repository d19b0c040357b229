/*
 * Tests of the tab bar controller with two tabs: a navigation stack rooted at "home" and a plain
 * "other" screen, held in a subclass that can refuse tabs by name. The tests check the layout of
 * the bar and of the selected screen, the appearance calls and index signal when switching,
 * selections that are refused or out of range, hiding the bar for pushed screens, replacing the
 * tab list, and a controller with no tabs. Screens log their lifecycle calls into the fixture's
 * log, which is cleared once the window is shown.
 */
#include "RecordingController.h"
#include "support/RowName.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Refuses the tabs named in `refused`, as a tab bar does that asks for a login first.
class GuardedTabBarController : public TabBarController
{
public:
    QStringList refused;

protected:
    // Answering false keeps the current selection, with no calls logged and no signal sent, as the
    // refused-selection rows check.
    bool shouldSelectViewController(ViewController* controller) override { return !refused.contains(controller->objectName()); }
};

// Two tabs on screen: a navigation stack with "home" at its root, and a plain "other" screen.
class TabBarControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = new RecordingViewController("home", &log);
        navigation = new NavigationController(home);
        other = new RecordingViewController("other", &log);
        tabs = new GuardedTabBarController;
        tabs->setViewControllers({ navigation, other });
        window = shownWindow(tabs);
        log.clear();
    }

    // Gives the position relative to the window plus the size, so views nested in stacks and tabs
    // compare in window coordinates.
    QRect frameInWindow(QWidget* view) const { return QRect(view->mapTo(window.get(), QPoint(0, 0)), view->size()); }

    QStringList log;
    RecordingViewController* home = nullptr;
    RecordingViewController* other = nullptr;
    NavigationController* navigation = nullptr;
    GuardedTabBarController* tabs = nullptr;
    std::unique_ptr<Window> window;
};

TEST_F(TabBarControllerTest, TabBarAlongTheBottomAndTheSelectedScreenAboveIt)
{
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // The bar takes the bottom 49 of the 667 high window, leaving 667 - 49 = 618. Home then sits
    // below the 64 high navigation bar: 618 - 64 = 554.
    EXPECT_EQ(frameInWindow(tabs->tabBar()), QRect(0, 618, 375, 49));
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    EXPECT_EQ(frameInWindow(navigation->view()), QRect(0, 0, 375, 618));
    EXPECT_EQ(frameInWindow(home->view()), QRect(0, 64, 375, 554));
    EXPECT_EQ(home->tabBarController(), tabs);
    EXPECT_FALSE(other->isViewLoaded()) << "a tab loads when first selected";
}

TEST_F(TabBarControllerTest, SwitchingTabsSendsAppearanceCallsAndAnnouncesTheIndex)
{
    QSignalSpy changed(tabs, &TabBarController::selectedIndexChanged);
    tabs->setSelectedIndex(1);

    // other loads on its first selection, before home's willDisappear; after that, the will and
    // did calls interleave.
    EXPECT_EQ(log, (QStringList{ "other:load", "home:willDisappear", "other:willAppear", "home:didDisappear", "other:didAppear" }));
    ASSERT_EQ(changed.count(), 1);
    // The signal's first argument is the new index.
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(tabs->selectedViewController(), other);
    EXPECT_TRUE(other->view()->isVisible());
    EXPECT_FALSE(navigation->view()->isVisible());
    EXPECT_EQ(frameInWindow(other->view()), QRect(0, 0, 375, 618));

    log.clear();
    tabs->setSelectedIndex(0);
    EXPECT_EQ(log, (QStringList{ "other:willDisappear", "home:willAppear", "other:didDisappear", "home:didAppear" }));
}

struct RefusedSelectionCase
{
    const char* name;
    int index;
};

class TabBarRefusedSelectionTest : public TabBarControllerTest, public ::testing::WithParamInterface<RefusedSelectionCase>
{
};

// Each row keeps index 0: a refused tab, an index past the last tab, a negative index, and
// reselecting the current tab. None of them sends the signal or logs a call.
TEST_P(TabBarRefusedSelectionTest, RefusedSelectionsLeaveTheSelectionAlone)
{
    tabs->refused = QStringList{ "other" };
    QSignalSpy changed(tabs, &TabBarController::selectedIndexChanged);
    tabs->setSelectedIndex(GetParam().index);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(log.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Indices, TabBarRefusedSelectionTest,
    ::testing::Values(RefusedSelectionCase{ "refused tab", 1 }, RefusedSelectionCase{ "past the last tab", 2 },
        RefusedSelectionCase{ "negative", -1 }, RefusedSelectionCase{ "the selected tab again", 0 }),
    RowNamed());

struct PushedScreenCase
{
    const char* name;
    bool hides;
};

class TabBarPushedScreenTest : public TabBarControllerTest, public ::testing::WithParamInterface<PushedScreenCase>
{
};

TEST_P(TabBarPushedScreenTest, TabBarHidesWhileAPushedScreenAsksForIt)
{
    const bool hides = GetParam().hides;
    auto* detail = new RecordingViewController("detail", &log);
    detail->setHidesBottomBarWhenPushed(hides);
    navigation->pushViewController(detail, false);
    // more does not ask to hide the bar, yet the bar still follows detail's setting: the stack is
    // 667 high when the bar is hidden and 618 otherwise.
    navigation->pushViewController(new RecordingViewController("more", &log), false);

    EXPECT_EQ(tabs->isTabBarHidden(), hides) << "any screen above the root counts";
    EXPECT_EQ(tabs->tabBar()->isVisible(), !hides);
    EXPECT_EQ(frameInWindow(navigation->view()).height(), hides ? 667 : 618);

    // Back at the root, the bar returns and the stack gets its 618 high frame again.
    navigation->popToRootViewControllerAnimated(false);
    EXPECT_FALSE(tabs->isTabBarHidden());
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    EXPECT_EQ(frameInWindow(navigation->view()), QRect(0, 0, 375, 618));
}

INSTANTIATE_TEST_SUITE_P(PushedScreens, TabBarPushedScreenTest,
    ::testing::Values(PushedScreenCase{ "keeps the bar", false }, PushedScreenCase{ "hides the bar", true }), RowNamed());

TEST_F(TabBarControllerTest, RootOfItsOwnStackDoesNotHideTheBar)
{
    auto* lonely = new RecordingViewController("lonely", &log);
    lonely->setHidesBottomBarWhenPushed(true);
    // A lone screen that asks to hide the bar is its stack's root, so the bar stays.
    navigation->setViewControllers({ lonely });
    EXPECT_FALSE(tabs->isTabBarHidden());
}

TEST_F(TabBarControllerTest, ReplacedTabsAreReleased)
{
    // The old stack is guarded, so its release shows once deferred deletes run.
    QPointer<ViewController> oldNavigation = navigation;
    auto* fresh = new RecordingViewController("fresh", &log);
    tabs->setViewControllers({ other, fresh });

    EXPECT_EQ(tabs->selectedViewController(), other);
    // The selected tab was dropped, so other, the first of the new tabs, is selected and loads
    // while home gets its disappear calls.
    EXPECT_EQ(log, (QStringList{ "other:load", "home:willDisappear", "other:willAppear", "home:didDisappear", "other:didAppear" }));
    processDeferredDeletes();
    EXPECT_TRUE(oldNavigation.isNull());
    EXPECT_EQ(objectNames(tabs->viewControllers()), (QStringList{ "other", "fresh" }));
}

} // namespace

// A tab bar controller without tabs has nothing to show: neither its bar nor its content area is
// painted until the tabs come (the launch builds them under the launch advertisement).
TEST_F(TabBarControllerTest, WithoutTabsNeitherTheBarNorTheContentShows)
{
    // tabBarContent is looked up by object name in both controllers, and the test stops if either
    // one lacks it.
    QWidget* content = tabs->view()->findChild<QWidget*>(QStringLiteral("tabBarContent"));
    ASSERT_NE(content, nullptr);
    auto* empty = new TabBarController;
    auto emptyWindow = shownWindow(empty);
    QWidget* emptyContent = empty->view()->findChild<QWidget*>(QStringLiteral("tabBarContent"));
    ASSERT_NE(emptyContent, nullptr);
    EXPECT_FALSE(empty->tabBar()->isVisible());
    EXPECT_FALSE(emptyContent->isVisible());

    // The first tab shows both the bar and the content, with the content at 0, 0, 375 by 618 above
    // the bar.
    empty->setViewControllers({ new RecordingViewController("late", &log) });
    EXPECT_TRUE(empty->tabBar()->isVisible());
    EXPECT_TRUE(emptyContent->isVisible());
    EXPECT_EQ(emptyContent->geometry(), QRect(0, 0, 375, 618));

    // Emptying the tab list of a filled controller hides both again.
    tabs->setViewControllers({});
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_FALSE(content->isVisible());
}
