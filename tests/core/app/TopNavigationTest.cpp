/*
 * Checks which navigation controller AppDelegate::getTopNavViewController reports as screens
 * change. It returns the selected tab's stack, or a navigation controller presented over it. It
 * returns nullptr when a plain screen is on top, or when there is no window or no stack.
 */
#include <gtest/gtest.h>

#include "core/app/AppDelegate.h"
#include "core/navigation/BaseNavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "support/ApiTestFixture.h"

TEST(TopNavigationTest, WalksFromTheRootThroughTabsStacksAndPresentations)
{
    AppFrame frame;
    EXPECT_EQ(frame.delegate()->getTopNavViewController(), frame.stack(0));

    frame.tabs()->setSelectedIndex(1);
    frame.stack(1)->pushViewController(new ViewController, false);
    // Selecting tab 1 moves the answer to that tab's stack; a push changes only that stack's top
    // screen, so the same stack is returned.
    EXPECT_EQ(frame.delegate()->getTopNavViewController(), frame.stack(1));

    auto* presented = new BaseNavigationController(new ViewController);
    frame.stack(1)->topViewController()->presentViewController(presented, false);
    EXPECT_EQ(frame.delegate()->getTopNavViewController(), presented);

    // A plain screen presented over the stack has no navigation controller of its own.
    presented->topViewController()->presentViewController(new ViewController, false);
    EXPECT_EQ(frame.delegate()->getTopNavViewController(), nullptr);
}

TEST(TopNavigationTest, AStackPresentedByAPlainPresentedScreenIsTheTop)
{
    AppFrame frame;
    auto* plain = new ViewController;
    frame.stack(0)->topViewController()->presentViewController(plain, false);
    ASSERT_EQ(frame.delegate()->getTopNavViewController(), nullptr);

    auto* inner = new BaseNavigationController(new ViewController);
    plain->presentViewController(inner, false);
    // A plain screen on top gives nullptr, but a stack it presents becomes the answer again, and
    // pushing onto that stack keeps it there.
    EXPECT_EQ(frame.delegate()->getTopNavViewController(), inner);
    inner->pushViewController(new ViewController, false);
    EXPECT_EQ(frame.delegate()->getTopNavViewController(), inner);
}

TEST(TopNavigationTest, NoWindowOrNoStackGivesNone)
{
    AppDelegate delegate;
    EXPECT_EQ(delegate.getTopNavViewController(), nullptr);

    Window window;
    ViewController root;
    window.setRootViewController(&root);
    delegate.setWindow(&window);
    // A window whose root is a plain screen rather than a stack still gives nullptr.
    EXPECT_EQ(delegate.getTopNavViewController(), nullptr);
    window.setRootViewController(nullptr);
}
