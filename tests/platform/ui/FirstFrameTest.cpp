// Work put off until the first frame: it waits for a window on its way to the screen, never runs
// inside the call that puts it off, and is dropped with its context.
#include "platform/ui/FirstFrame.h"
#include "support/WaitUntil.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class FirstFrameTest : public ::testing::Test
{
protected:
    void SetUp() override { FirstFrame::resetForTesting(); }
    void TearDown() override { FirstFrame::resetForTesting(); }
};

} // namespace

TEST_F(FirstFrameTest, WorkWaitsUntilTheWindowIsOnScreen)
{
    QWidget window;
    window.resize(375, 667);
    window.show();
    bool ran = false;
    bool exposedWhenRun = false;
    FirstFrame::whenShown(&window, [&] {
        ran = true;
        exposedWhenRun = window.windowHandle() && window.windowHandle()->isExposed();
    });
    EXPECT_FALSE(ran);
    EXPECT_FALSE(FirstFrame::isShown());
    ASSERT_TRUE(waitUntil([&] { return ran; }));
    EXPECT_TRUE(exposedWhenRun);
    EXPECT_TRUE(FirstFrame::isShown());

    // Once the frame is out, later work runs from the run loop straight away.
    bool later = false;
    FirstFrame::whenShown(&window, [&] { later = true; });
    EXPECT_FALSE(later);
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_TRUE(later);
}

TEST_F(FirstFrameTest, AtOnceOrWhenShownWaitsOnlyBeforeTheFrame)
{
    QWidget window;
    window.resize(375, 667);
    window.show();
    bool before = false;
    FirstFrame::atOnceOrWhenShown(&window, [&] { before = true; });
    EXPECT_FALSE(before);
    ASSERT_TRUE(waitUntil([&] { return before; }));
    EXPECT_TRUE(FirstFrame::isShown());

    bool after = false;
    FirstFrame::atOnceOrWhenShown(&window, [&] { after = true; });
    EXPECT_TRUE(after) << "the frame is out: the work runs within the call";
}

TEST_F(FirstFrameTest, WithoutAWindowTheWorkRunsFromTheRunLoop)
{
    QObject context;
    bool ran = false;
    FirstFrame::whenShown(&context, [&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(waitUntil([&] { return ran; }));
    EXPECT_FALSE(FirstFrame::isShown());
}

TEST_F(FirstFrameTest, WorkOfAContextGoneIsDropped)
{
    QWidget window;
    window.resize(375, 667);
    window.show();
    auto* context = new QObject;
    bool ran = false;
    bool keptRan = false;
    FirstFrame::whenShown(context, [&] { ran = true; });
    FirstFrame::whenShown(&window, [&] { keptRan = true; });
    delete context;
    ASSERT_TRUE(waitUntil([&] { return keptRan; }));
    EXPECT_FALSE(ran);
}
